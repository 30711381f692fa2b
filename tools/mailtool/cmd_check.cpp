// mailtool check: what is wrong with a mail file.
#include "pc/bytes.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {
namespace {

// parse_args has already made sure that there is exactly one word, so words[0] exists.
int run_check(const Args& a) {
  std::string image, err;
  if (!mailbuild::read_input(a.words[0], image, err)) return fail(err);
  std::vector<std::string> warnings;
  // Warnings come back apart from problems because only problems decide the exit status; a file
  // with warnings alone is still reported as sound.
  std::vector<std::string> problems = mailbuild::check_mail(image, &warnings);
  for (const std::string& w : warnings)
    std::printf("%s: warning: %s\n", a.words[0].c_str(), w.c_str());
  for (const std::string& p : problems) std::printf("%s: %s\n", a.words[0].c_str(), p.c_str());
  if (problems.empty()) {
    // The header counts one more than the records reported: 101 means 100 records. The test for 0
    // keeps the unsigned subtraction from wrapping to a huge number.
    unsigned count = mailbuild::header_of(image).record_count;
    std::printf("%s: sound, %s\n", a.words[0].c_str(),
                counted(count ? count - 1 : 0, "record", "records").c_str());
  }
  return problems.empty() ? done : failed;
}

}  // namespace

const Command cmd_check = {
    "check",
    "MAILFILE",
    "what is wrong with a mail file",
    "Reports every problem of the mail file, one line each (exit status 1 when there\n"
    "is any), or that it is sound and how many records it holds. A text field whose\n"
    "length byte is below 40 is a warning, not a problem: the suite reads it as up\n"
    "to 80 characters.\n",
    "",
    1,
    1,
    run_check};

}  // namespace mailtool

// mailtool demo and big: the demo folder and the benchmark folder.
#include <cstdlib>

#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {
namespace {

// Accepts a whole decimal number from 1 to 65534 and leaves n alone otherwise. Text after the
// digits, as in 30x, is refused, and a number too big for long is clamped by strtol and fails the
// upper limit.
bool record_count(const std::string& text, int& n) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < 1 || v > 65534) return false;
  n = static_cast<int>(v);
  return true;
}

int run_demo(const Args& a) {
  int n = 3000;
  // has is tested first because get returns null for a missing option; n then stays 3000.
  if (a.has("records") && !record_count(*a.get("records"), n))
    return bad_value(a, "records", "1 to 65534");
  std::string err;
  // The files are all built before write_folder is called, and --force is handed on for it to
  // judge.
  if (!mailbuild::write_folder(a.words[0], mailbuild::demo_files(n), a.has("force"), err))
    return fail(err);
  std::printf("%s: demo list DEMO.DAT with %s; DEMO.TXT says what is planted in it\n",
              a.words[0].c_str(), counted(static_cast<size_t>(n), "record", "records").c_str());
  return done;
}

int run_big(const Args& a) {
  int n = 0;
  // N is a required word, not an option, so a bad one goes to usage and not to bad_value.
  if (!record_count(a.words[0], n)) return usage(a, "N is 1 to 65534");
  std::string err;
  if (!mailbuild::write_folder(a.words[1], mailbuild::big_files(n), a.has("force"), err))
    return fail(err);
  return done;
}

}  // namespace

const Command cmd_demo = {
    "demo",
    "FOLDER [--records N] [--force]",
    "a demo folder with planted duplicates",
    "Makes FOLDER (it must be missing or empty unless --force) with PROFILE1.DAT,\n"
    "TSMAIL.DAT, the demo list DEMO.DAT (3000 records unless --records N, 1 to 65534)\n"
    "with planted duplicates, its key files DEMO.KYL, DEMO.KYC, DEMO.KYA, DEMO.KYZ and\n"
    "DEMO.KXL, and DEMO.TXT, which says what is planted and what finds it.\n",
    "records= force",
    1,
    1,
    run_demo};

// Two words are required, so run_big can use words[0] for N and words[1] for the folder.
const Command cmd_big = {
    "big",
    "N FOLDER [--force]",
    "a benchmark folder of N records",
    "Makes FOLDER (missing or empty unless --force) with PROFILE1.DAT, TSMAIL.DAT and\n"
    "BIG.DAT of N records (at most 65534) with some exact twins, and BIG.KYL.\n",
    "force",
    2,
    2,
    run_big};

}  // namespace mailtool

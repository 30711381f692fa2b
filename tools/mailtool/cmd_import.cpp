// mailtool import: a CSV file becomes a new mail file.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/mail/undo_journal.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {

int read_list(const Args& a, const std::string& csv_path, std::string& image, size_t& count) {
  mailbuild::CsvImport how;
  if (const std::string* e = a.get("encoding")) {
    if (*e == "windows-1252") how.encoding = mailbuild::Encoding::windows1252;
    else if (*e == "cp437") how.encoding = mailbuild::Encoding::cp437;
    else if (*e != "auto") return bad_value(a, "encoding", "auto, windows-1252 or cp437");
  }
  if (const std::string* z = a.get("zip-style")) {
    if (*z == "foreign") how.zip_style = 2;
    else if (*z != "us") return bad_value(a, "zip-style", "us or foreign");
  }
  mailbuild::Header h;
  if (!date_option(a, h.last_update)) return bad_value(a, "date", "a day number, YYYY-MM-DD or 15 JAN 88");
  how.skip_bad_rows = a.has("skip-bad-rows");
  std::string err;
  int fd = mailbuild::open_input(csv_path, err);
  if (fd < 0) return fail(err);
  mailbuild::CsvReader reader(mailbuild::csv_fd_source(fd));
  std::vector<std::string> records, warnings;
  bool ok = mailbuild::csv_to_records(reader, how, records, warnings, err);
  if (fd != 0) ::close(fd);
  std::string name = csv_path == "-" ? "standard input" : csv_path;
  for (const std::string& w : warnings) warn(name + ": " + w);
  if (!ok) return fail(name + ": " + err);
  count = records.size();
  image = mailbuild::mail_file_from_records(records, how.zip_style, h);
  return done;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

namespace {

void set_aside(const std::string& journal) {
  for (int n = 1; n < 100; ++n) {
    std::string aside = journal + ".old" + (n > 1 ? std::to_string(n) : "");
    if (::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      warn(journal + ": the undo journal of the list replaced is now " + aside);
      return;
    }
    if (errno != EEXIST) break;
  }
  warn(mailbuild::system_error(journal, errno) + " (the undo journal of the list replaced is left as it is)");
}

}  // namespace

void set_journal_aside(const std::string& mail_path) {
  std::vector<char> name(mail_path.size() + 8);
  if (!undo_journal_name(mail_path.c_str(), name.data(), name.size())) return;
  // Under whatever case the host has it (undo finds it so).
  for (const std::string& journal : mailbuild::case_variants(name.data())) set_aside(journal);
}

namespace {

int run_import(const Args& a) {
  std::string image, err;
  size_t count = 0;
  if (int status = read_list(a, a.words[0], image, count)) return status;
  bool replacing = a.words[1] != "-" && exists(a.words[1]);
  if (!mailbuild::write_output(a.words[1], image, a.has("force"), err)) return fail(err);
  if (replacing) set_journal_aside(a.words[1]);
  std::fprintf(report_stream(a.words[1]), "%s: %s\n", a.words[1].c_str(), counted(count, "record", "records").c_str());
  return done;
}

}  // namespace

const Command cmd_import = {
    "import", "CSV MAILFILE [--zip-style us|foreign] [--date DATE] [--encoding E] [--skip-bad-rows] [--force]",
    "a CSV file becomes a new mail file",
    "The CSV's first line names the columns (case, blanks and punctuation ignored):\n"
    "  Last First Company Address1 Address2 City State Zip Phone Fax Gender Country\n"
    "  Title Select Memo1 Memo2 Memo3 Memo4 Date Deleted\n"
    "(also Last Name, First Name, Address, Zip Code, Postal Code, Company Name, Memo).\n"
    "Columns it does not know are left out and named once. Fields are separated by\n"
    "commas; a header separated by semicolons or tabs is detected. Text fields hold 34\n"
    "characters (City 18) and all ten share 200 bytes: what does not fit is cut (memos\n"
    "first) and each cut row is named by its line. Deleted (D, Y, X, 1, yes, true) marks\n"
    "a record deleted.\n"
    "\n"
    "Refused, with nothing written: an empty file, a header with no known column, rows\n"
    "with another number of fields than the header (their lines are named), a quote\n"
    "that is never closed, an unreadable date, more than 65534 rows.\n"
    "\n"
    "  --zip-style us|foreign  us (default): 10027-1234 is stored as 100271234;\n"
    "                          foreign: postal codes are kept as written (9 bytes)\n"
    "  --date DATE             the mail file's date of last update\n"
    "  --encoding E            auto (default): UTF-8, and a line that is not UTF-8\n"
    "                          is read as Windows-1252 (with a warning);\n"
    "                          windows-1252; or cp437 (PC bytes as they are).\n"
    "                          Characters the PC character set lacks become ?\n"
    "                          (with a warning)\n"
    "  --skip-bad-rows         import the other rows and name each row left out\n"
    "  --force                 replace an existing MAILFILE; its undo journal\n"
    "                          NAME.UND is set aside as NAME.UND.old\n"
    "CSV may be - for standard input, MAILFILE - for standard output.\n",
    "zip-style= date= encoding= skip-bad-rows force", 2, 2, run_import};

}  // namespace mailtool

// mailtool import: a CSV file becomes a new mail file, with the columns file that export reads
// to give the columns back under their own names; also the reading of a list that init shares.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "pc/bytes.h"

#include "lib/format/profile_layout.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// The import settings of the options, or the status of the message said.
int import_settings(const Args& a, mailbuild::CsvImport& how) {
  // Leaving the option out and giving auto come to the same: how.encoding keeps the value
  // CsvImport starts with. Only the two named encodings assign it, and an unknown value ends the
  // command before the CSV is opened.
  if (const std::string* e = a.get("encoding")) {
    if (*e == "windows-1252")
      how.encoding = mailbuild::Encoding::windows1252;
    else if (*e == "cp437")
      how.encoding = mailbuild::Encoding::cp437;
    else if (*e != "auto")
      return bad_value(a, "encoding", "auto, windows-1252 or cp437");
  }
  // Here too the default needs no assignment: us passes through and leaves zip_style as CsvImport
  // has it. read_list hands the value on to mail_file_from_records, so it takes effect when the
  // records are packed, not while the CSV is read.
  if (const std::string* z = a.get("zip-style")) {
    if (*z == "foreign")
      how.zip_style = 2;
    else if (*z != "us")
      return bad_value(a, "zip-style", "us or foreign");
  }
  // --map may be given several times, and the choices are kept in the order all() returns them.
  // Only the form and the field are checked here. Whether the CSV has such a column cannot be
  // known yet, because read_list opens the file after this function has returned.
  for (const std::string& m : a.all("map")) {
    mailbuild::ColumnChoice c;
    if (!mailbuild::column_choice(m, c)) return usage(a, "--map=" + m + ": COLUMN=FIELD expected");
    // field_named answers with a negative number for a name it does not know. The message spells
    // out the known names by hand, so a field added elsewhere has to be added to this text as
    // well.
    if (mailbuild::field_named(c.field) < 0)
      return usage(a, "--map=" + m + ": no field " + c.field +
                          " (fields: Last, First, Company, Address1, Address2, "
                          "City, State, Zip, Phone, Fax, Gender, Country, Title, Select, Memo1 to "
                          "Memo4, Date, Deleted)");
    how.choices.push_back(c);
  }
  how.skip_bad_rows = a.has("skip-bad-rows");
  return done;
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone. A stat here
// would report such a link as a free name.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether path names a plain file or nothing yet (not standard output, a device or a pipe):
// only a list in such a file has a columns file beside it.
bool plain_or_new(const std::string& path) {
  // The dash is tested before the file system is asked, so a file that is really called "-" does
  // not matter. stat follows links: a link to a regular file counts as plain, and one whose target
  // is missing counts as new. When stat fails, only ENOENT means "nothing there yet"; with another
  // error, such as a folder that may not be searched, the answer is false and run_import makes no
  // columns file.
  struct stat st;
  if (path == "-") return false;
  return ::stat(path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

// A path as the file system names it, so that two spellings of one file compare equal; a file
// not there yet by its folder's real path.
std::string real_path(const std::string& path) {
  // With a null buffer realpath allocates the result itself, so it is copied into a string and
  // then freed. It succeeds only for a path that exists.
  if (char* r = ::realpath(path.c_str(), nullptr)) {
    std::string out = r;
    std::free(r);
    return out;
  }
  // The file is not there, so its folder is resolved and the bare name put back behind it. With
  // /data/lists as the current folder, ../lists/new.txt becomes /data/lists/new.txt, the same text
  // another spelling of that file gives.
  if (char* r = ::realpath(mailbuild::folder_of(path).c_str(), nullptr)) {
    std::string out = std::string(r) + "/" + mailbuild::name_of(path);
    std::free(r);
    return out;
  }
  // Not even the folder can be resolved, so the path stays as it was typed and compares equal only
  // to the same spelling.
  return path;
}

// The date of the profile in folder (PROFILE1.DAT, any case), or 0.
uint16_t profile_date(const std::string& folder) {
  std::vector<std::string> found = mailbuild::case_variants(folder + "/PROFILE1.DAT");
  std::string bytes, err;
  // The number of bytes a profile needs for its date to be present: the offset of system_date plus
  // its two bytes. A shorter file yields 0, like a missing or unreadable one, so the caller has
  // one value to test for "no date".
  constexpr size_t date_end = offsetof(Profile, system_date) + sizeof(uint16_t);
  if (found.empty() || !mailbuild::read_input(found[0], bytes, err, 4096) ||
      bytes.size() < date_end)
    return 0;
  return profile_from_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
      .system_date;
}

}  // namespace

// The steps run from cheap to costly: options, date, opening, parsing, and then building the
// images in memory. No output file is written here; run_import and run_init do that with what list
// holds. On failure the message has already been given, the status comes back, and list has not
// been touched, since it is filled only after csv_to_records succeeds.
int read_list(const Args& a, const std::string& csv_path, uint16_t made_on, ImportedList& list) {
  mailbuild::CsvImport how;
  if (int status = import_settings(a, how)) return status;
  mailbuild::Header h;
  // The caller's date goes in first, so that it stands unless --date puts another in its place.
  h.last_update = made_on;
  if (!date_option(a, h.last_update))
    return bad_value(a, "date", "a day number, YYYY-MM-DD or 15 JAN 88");
  std::string err;
  int fd = mailbuild::open_input(csv_path, err);
  if (fd < 0) return fail(err);
  // The reader draws on the descriptor while csv_to_records runs, so fd must stay open until that
  // call has returned.
  mailbuild::CsvReader reader(mailbuild::csv_fd_source(fd));
  std::vector<std::string> records, warnings;
  mailbuild::ImportOutcome outcome;
  bool ok = mailbuild::csv_to_records(reader, how, records, warnings, err, &outcome);
  // Descriptor 0 is standard input, which this function did not open for itself, so it is left
  // open.
  if (fd != 0) ::close(fd);
  std::string name = csv_path == "-" ? "standard input" : csv_path;
  // The warnings come out before ok is looked at, so a failed import still shows what was noticed
  // up to the error.
  for (const std::string& w : warnings) warn(name + ": " + w);
  if (!ok) return fail(name + ": " + err);
  list.count = records.size();
  list.image = mailbuild::mail_file_from_records(records, how.zip_style, h);
  list.columns = mailbuild::columns_file_text(outcome.plan, records.size());
  list.report = outcome.report;
  return done;
}

// Both commands call this before they read the CSV, so a bad --report costs nothing and leaves no
// output behind. others holds the paths the command reads or writes. output is where the mail file
// goes: "-" there rules out --report -, while init passes an empty string because its mail file
// goes into a folder.
int check_report(const Args& a, const std::string& output, const std::vector<std::string>& others) {
  const std::string* report = a.get("report");
  if (!report) return done;
  if (*report == "-" && output == "-")
    return usage(a, "--report -: standard output carries the mail file");
  if (*report == "-") return done;
  // Two comparisons are needed. Device and inode catch a second hard link to one file, which real
  // paths would show as two files. The real path catches a file that does not exist yet, such as
  // the MAILFILE about to be made, which has no inode to compare.
  std::string target = real_path(*report);
  struct stat rs, os;
  bool report_there = ::stat(report->c_str(), &rs) == 0;
  for (const std::string& o : others) {
    // A dash is a standard stream, and an empty entry is the columns file run_import leaves out;
    // neither is a file the report could replace.
    if (o == "-" || o.empty()) continue;
    bool same_inode = report_there && ::stat(o.c_str(), &os) == 0 && os.st_dev == rs.st_dev &&
                      os.st_ino == rs.st_ino;
    if (same_inode || real_path(o) == target)
      return fail(*report + ": the report would be written over " + o);
  }
  // Comes after the loop, so --force allows an old report to be replaced but never lifts the ban
  // on the command's own files.
  if (!a.has("force") && exists(*report))
    return fail(*report + ": already exists (--force replaces it)");
  return done;
}

namespace {

// Tries up to 99 names and takes the first free one: for MAIL.UND that is MAIL.UND.old, then
// MAIL.UND.old2, up to MAIL.UND.old99. The first carries no number, hence the test on n.
void set_aside(const std::string& journal) {
  for (int n = 1; n < 100; ++n) {
    std::string aside = journal + ".old" + (n > 1 ? std::to_string(n) : "");
    // RENAME_NOREPLACE makes the test for a free name and the rename one step, so a journal set
    // aside earlier is not overwritten, even if the name is taken by another process in between.
    if (::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      warn(journal + ": the undo journal of the list replaced is now " + aside);
      return;
    }
    // EEXIST only means this name is taken, so the next is tried. Another error would come back
    // for the other names too, so the loop ends, and errno still holds the cause for the warning
    // below.
    if (errno != EEXIST) break;
  }
  warn(mailbuild::system_error(journal, errno) +
       " (the undo journal of the list replaced is left as it is)");
}

}  // namespace

// Call this only after the new mail file is in place: the journal belongs to the list that was
// replaced, and its entries do not fit the new records. It is renamed rather than deleted. Nothing
// is returned, so a rename that fails gives a warning and leaves the command's status alone.
void set_journal_aside(const std::string& mail_path) {
  // Under whatever case the host has it (undo finds it so).
  for (const std::string& journal :
       mailbuild::case_variants(mailbuild::undo_journal_path(mail_path)))
    set_aside(journal);
}

namespace {

int run_import(const Args& a) {
  const std::string &csv = a.words[0], &mail = a.words[1];
  // An empty name means "no columns file" from here on: check_report skips it, and so does the
  // writing below.
  std::string columns = plain_or_new(mail) ? mailbuild::columns_file_name(mail) : "";
  if (int status = check_report(a, mail, {csv, mail, columns})) return status;
  ImportedList list;
  // Standard output has no folder to look for a profile in, so it counts as 0, and 0 becomes today
  // in the next line.
  uint16_t made_on = mail == "-" ? 0 : profile_date(mailbuild::folder_of(mail));
  if (int status = read_list(a, csv, made_on ? made_on : mailbuild::today(), list)) return status;
  // Has to be asked before the commit; afterwards the mail file exists in either case.
  bool replacing = mail != "-" && exists(mail);
  std::string err;
  // The mail file, the columns file and the report share one OutputSet. The first add that fails
  // leaves ok false, the later ones are not tried, and commit is not reached.
  mailbuild::OutputSet out(a.has("force"));
  bool ok =
      out.add(mail, list.image, err) && (columns.empty() || out.add(columns, list.columns, err));
  if (const std::string* report = a.get("report")) ok = ok && out.add(*report, list.report, err);
  if (!ok || !out.commit(err)) return fail(err);
  // Only after a successful commit: had the import failed, the old list would still be there and
  // would need its journal for undo.
  if (replacing) set_journal_aside(mail);
  std::fprintf(report_stream(mail), "%s: %s\n", mail.c_str(),
               counted(list.count, "record", "records").c_str());
  return done;
}

}  // namespace

// In the option list a trailing = marks an option that takes a value, * one that may be repeated,
// and a bare name a plain switch. The two numbers are the least and most words accepted, and
// run_import relies on them when it takes words[0] and words[1] without a check.
const Command cmd_import = {
    "import",
    "CSV MAILFILE [--map COLUMN=FIELD]... [--report FILE] [--zip-style us|foreign] [--date DATE] "
    "[--encoding E] [--skip-bad-rows] [--force]",
    "a CSV file becomes a new mail file",
    "The CSV's first line names the columns (case, blanks and punctuation ignored):\n"
    "  Last First Company Address1 Address2 City State Zip Phone Fax Gender Country\n"
    "  Title Select Memo1 Memo2 Memo3 Memo4 Date Deleted\n"
    "and the names exports commonly use for them:\n"
    "  Last Name, Surname, Family Name; First Name, Given Name, Forename;\n"
    "  Company Name, Organisation, Organization; Address, Street, Street Address,\n"
    "  Address Line 1 (and 2); Town, Locality; Province, Region, County; Zip Code,\n"
    "  Postal Code, Postcode; Tel, Telephone, Phone Number, Mobile, Cell, Home\n"
    "  Phone, Work Phone; Fax Number; Sex; Salutation, Prefix; Selection Code; Memo.\n"
    "Email (E-mail, Email Address) and Notes (Note, Comments, Remarks) columns go into\n"
    "the Memo fields no column fills, in order. A column of house numbers (Street\n"
    "Number, House Number, Street No) goes in front of the street in Address1, and\n"
    "export gives it back in its own column. Other columns are left out and named\n"
    "once; --map COLUMN=FIELD (repeatable) puts any column into any field, e.g. --map\n"
    "Email=Memo2 --map Cell=Fax.\n"
    "\n"
    "Every value is trimmed as a spreadsheet's TRIM does: no blanks at the ends, single\n"
    "blanks inside. Rows with nothing in any column are skipped. A phone or fax number\n"
    "of ten digits (after +1 or 1) or seven, written with blanks, dots, dashes, slashes\n"
    "or brackets, fills the area code, exchange and number; one with an extension (x123,\n"
    "ext. 123) or of another kind (a foreign number) is also kept whole in a free Memo\n"
    "field, never cut. Text fields hold 34 characters (City 18) and all ten share 200\n"
    "bytes: what does not fit is cut, memos first. Deleted (D, Y, X, 1, yes, true)\n"
    "marks a record deleted.\n"
    "\n"
    "What was cut or changed is said once per kind and column, with the count and the\n"
    "first line (\"Street Address: 312 values cut to 34 characters, first at line 18\");\n"
    "--report FILE lists every case by its line. MAILFILE.COL (MAIL.DAT: MAIL.COL)\n"
    "keeps the CSV's column names, so that export gives the columns back under them.\n"
    "The mail file is dated as its folder's PROFILE1.DAT, or today.\n"
    "\n"
    "Refused, with nothing written: an empty file, a header with no known column, a\n"
    "--map naming no column or field, rows with another number of fields than the\n"
    "header (their lines are named), a quote that is never closed, an unreadable date,\n"
    "more than 65534 rows.\n"
    "\n"
    "  --map COLUMN=FIELD      put the column COLUMN into FIELD (a name above)\n"
    "  --report FILE           every cut and change by CSV line (never over the\n"
    "                          CSV or the mail file; - for standard output)\n"
    "  --zip-style us|foreign  us (default): 10027-1234 is stored as 100271234;\n"
    "                          foreign: postal codes are kept as written (9 bytes)\n"
    "  --date DATE             the mail file's date of last update\n"
    "  --encoding E            auto (default): UTF-8, and a line that is not UTF-8\n"
    "                          is read as Windows-1252 (with a warning);\n"
    "                          windows-1252; or cp437 (PC bytes as they are).\n"
    "                          Characters the PC character set lacks become ?\n"
    "                          (with a warning)\n"
    "  --skip-bad-rows         import the other rows and name the rows left out\n"
    "  --force                 replace an existing MAILFILE (and its .COL, the\n"
    "                          report); its undo journal NAME.UND is set aside as\n"
    "                          NAME.UND.old\n"
    "CSV may be - for standard input, MAILFILE - for standard output (then no .COL).\n",
    "zip-style= date= encoding= skip-bad-rows force map=* report=",
    2,
    2,
    run_import};

}  // namespace mailtool

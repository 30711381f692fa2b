// mailtool export: a mail file back to CSV, in the columns of the CSV it was imported from
// when its columns file is beside it.
#include <sys/stat.h>

#include "pc/bytes.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// The plan of the columns file beside the mail file, when there is one that fits the list; a
// columns file that does not is said and passed over.
bool imported_columns(const std::string& mail_path, const std::string& image,
                      mailbuild::ColumnPlan& plan) {
  // Standard input has no name from which a columns file could be derived, so the path stays empty
  // and the standard columns are used.
  std::string path = mail_path == "-" ? "" : mailbuild::columns_file_name(mail_path);
  struct stat st;
  // A missing columns file is an ordinary case and passes without a warning.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  std::string text, err;
  size_t records = 0;
  if (!mailbuild::read_input(path, text, err, 1 << 20)) {
    warn(err + " (the standard columns are written)");
    return false;
  }
  // The header's count is one above the number of records, so a columns file for 100 records fits
  // a count of 101. Any other count means that it belongs to another state of the list.
  if (!mailbuild::read_columns_file(text, plan, records) ||
      records + 1 != mailbuild::header_of(image).record_count) {
    warn(path + ": not the columns file of this list (the standard columns are written)");
    return false;
  }
  return true;
}

// Converts the whole file in memory and writes only at the end, so a failed conversion leaves an
// existing CSV as it was.
int run_export(const Args& a) {
  const std::string* e = a.get("encoding");
  // The encoding is checked before any file is read; a null e means utf8.
  if (e && *e != "utf8" && *e != "cp437") return bad_value(a, "encoding", "utf8 or cp437");
  std::string image, csv, err;
  if (!mailbuild::read_input(a.words[0], image, err)) return fail(err);
  mailbuild::ColumnPlan plan;
  // The order counts: imported_columns reads the header of image, so is_mail_image has to agree
  // first. With --standard-columns the columns file is not even looked for.
  bool planned = !a.has("standard-columns") && mailbuild::is_mail_image(image) &&
                 imported_columns(a.words[0], image, plan);
  // plan is passed on only when imported_columns accepted it; a null pointer asks for the standard
  // columns.
  if (!mailbuild::csv_from_mail(image, csv, err, !e || *e == "utf8", !a.has("no-deleted"),
                                planned ? &plan : nullptr))
    return fail(a.words[0] + ": " + err);
  if (!mailbuild::write_output(a.words[1], csv, a.has("force"), err)) return fail(err);
  // The CSV is already written here; this call only decides the exit status.
  return warn_empty_records(a.words[0], image);
}

}  // namespace

// The option names near the end must match those run_export asks for: parse_args refuses a name
// that is not listed, and has and get simply find nothing for a misspelled one.
const Command cmd_export = {
    "export",
    "MAILFILE CSV [--no-deleted] [--standard-columns] [--encoding utf8|cp437] [--force]",
    "a mail file back to CSV",
    "Writes a header line and one row per record. With the columns file that import\n"
    "wrote beside the mail file (MAIL.DAT: MAIL.COL), the columns come back under the\n"
    "CSV's own names and in its order (a phone number kept whole in a Memo as it was\n"
    "written), then any other field that holds a value; without one, every field in\n"
    "the columns import reads. Deleted records carry D in the Deleted column (their\n"
    "Selection Code is ####). An empty record inside the list (its first bytes\n"
    "Ctrl-Z) is passed over with a warning and the exit status is 1: mailtool repair\n"
    "mends the list.\n"
    "\n"
    "  --no-deleted            leave the deleted records out\n"
    "  --standard-columns      every field under its own name, whatever the\n"
    "                          columns file says\n"
    "  --encoding utf8|cp437   utf8 (default), or the PC's own bytes\n"
    "  --force                 replace an existing CSV\n"
    "MAILFILE may be - for standard input, CSV - for standard output.\n",
    "no-deleted standard-columns encoding= force",
    2,
    2,
    run_export};

}  // namespace mailtool

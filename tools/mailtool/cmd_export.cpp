// mailtool export: a mail file back to CSV.
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

int run_export(const Args& a) {
  const std::string* e = a.get("encoding");
  if (e && *e != "utf8" && *e != "cp437") return bad_value(a, "encoding", "utf8 or cp437");
  std::string image, csv, err;
  if (!mailbuild::read_input(a.words[0], image, err)) return fail(err);
  if (!mailbuild::csv_from_mail(image, csv, err, !e || *e == "utf8", !a.has("no-deleted")))
    return fail(a.words[0] + ": " + err);
  if (!mailbuild::write_output(a.words[1], csv, a.has("force"), err)) return fail(err);
  return warn_empty_records(a.words[0], image);
}

}  // namespace

const Command cmd_export = {
    "export", "MAILFILE CSV [--no-deleted] [--encoding utf8|cp437] [--force]",
    "a mail file back to CSV",
    "Writes a header line and one row per record, in the columns import reads. Deleted\n"
    "records carry D in the Deleted column (their Selection Code is ####). An empty\n"
    "record inside the list (its first bytes Ctrl-Z) is passed over with a warning and\n"
    "the exit status is 1: mailtool repair mends the list.\n"
    "\n"
    "  --no-deleted            leave the deleted records out\n"
    "  --encoding utf8|cp437   utf8 (default), or the PC's own bytes\n"
    "  --force                 replace an existing CSV\n"
    "MAILFILE may be - for standard input, CSV - for standard output.\n",
    "no-deleted encoding= force", 2, 2, run_export};

}  // namespace mailtool

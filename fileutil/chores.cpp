// The chores that COMMAND.COM carries out: directory listing, copy, erase, rename and running
// a program. Each asks for its names in the chore window and builds the command line.
#include <cstdarg>
#include <cstring>

#include "fileutil/fileutil.h"
#include "fileutil/windows/windows.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/text_format.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "pc/bytes.h"

namespace {

// A lone drive letter gets its colon.
void drive_colon(char* name) {
  if (std::strlen(name) == 1) std::strcat(name, ":");
}

// A copy's destination: a drive letter (given its colon), or a path that names its drive
// with a letter and colon where it holds one; other text with a colon (".:", "1:", "\\:")
// would be taken for a file name on the host.
bool names_drive(char* name) {
  drive_colon(name);
  const char* colon = std::strchr(name, ':');
  return !colon || (colon == name + 1 && pc::ascii_is_letter(name[0]));
}

// Reads a first and, unless the first was left, a second name; leaving the second goes back
// to the first. A second name that accept refuses is shown "Invalid drive specification"
// and asked for again.
void ask_two_names(const char* first, const char* second, bool (*accept)(char*) = nullptr) {
  for (;;) {
    if (!fu_ask_name(3, first, fu.name1)) return;
    while (fu_ask_name(5, second, fu.name2)) {
      if (!accept || accept(fu.name2)) return;
      fu_message("Invalid drive specification");
    }
  }
}

// The command line from the format; entries are at most 32 characters, so it always fits.
__attribute__((format(printf, 1, 2))) void build_command(const char* format, ...) {
  va_list args;
  va_start(args, format);
  text_vformat(fu.command, sizeof fu.command, format, args);
  va_end(args);
}

}  // namespace

void fu_dir() {
  char* const drive = fu.drive;
  drive[0] = '\0';
  if (!fu_open_dialog()) return;
  wn_puts(fu.dialog, 1, 1, "List of files on selected drive or");
  wn_puts(fu.dialog, 2, 1, "directory. ENTER for default drive");
  wn_puts(fu.dialog, 4, 1, "Enter drive: ");
  (void)fld_line_marked(drive, fu_entry_width);
  if (!fu_close_with_buttons()) return;
  drive_colon(drive);
  fu.save_screen = 0;
  if (!fu_save()) return;
  con_clear();
  if (drive[0] == '\0') {
    build_command("/cdir/w/p");
  } else {
    build_command("/cdir/w %s", drive);
  }
  fu_run("\\command.com", fu.command);
  ask_any_key();
  fu_restore();
}

void fu_copy() {
  if (!fu_name_window(" COPY FILE ")) return;
  // "." or "1" alone would become ".:" or "1:", a file of that name.
  ask_two_names("File to copy: ", "Copy to drive: ", names_drive);
  build_command("/ccopy %s %s", fu.name1, fu.name2);
  fu_confirm(fu.command, 1);
}

void fu_erase() {
  if (!fu_name_window(" DELETE FILE ")) return;
  (void)fu_ask_name(3, "File to delete: ", fu.name1);
  build_command("/cdel %s", fu.name1);
  fu_confirm(fu.command, 1);
}

void fu_rename() {
  if (!fu_name_window(" RENAME FILE ")) return;
  ask_two_names("Old filename: ", "New filename: ");
  build_command("/crename %s %s", fu.name1, fu.name2);
  fu_confirm(fu.command, 1);
}

void fu_program() {
  char* const program = fu.program;
  program[0] = '\0';
  if (!fu_open_dialog()) return;
  wn_title(fu.dialog, " RUN DOS PROGRAM ");
  wn_puts(fu.dialog, 1, 1, "Program to run: ");
  (void)fld_line_marked(program, fu_entry_width);  // blanks belong in a command
  build_command("/c%s", program);
  fu_confirm(fu.command, 1);
}

// Running a chore's command line: the OK / CANCEL step before it, starting COMMAND.COM, and what
// is shown when it will not start. Built on the chore windows and the screen save of dialogs.cpp.
#include "fileutil/fileutil.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "pc/dos.h"

namespace {

// The start failed: a missing interpreter is told apart from one that would not run.
void report_failed_start() {
  const int handle = pc::dos_open("\\COMMAND.COM", pc::open_read);
  if (handle < 0) {
    con_puts("\n\nCan't find COMMAND.COM - ");
    return;
  }
  (void)pc::dos_close(handle);
  con_puts("\nERROR function aborted");
  ask_any_key();
}

}  // namespace

void fu_run(const char* program, const char* command) {
  if (fu.save_screen) {
    if (!fu_save()) return;
    con_clear();
    con_printf("%s\n", command + 2);  // the command as the user would have typed it
  }
  // A child gets all memory above the program, as on DOS.
  (void)kbd_give_memory_to_dos();
  if (pc::dos_exec(program, command) != 0) {
    fu_chore_failed("%s: could not be started", command + 2);
    report_failed_start();
  } else if (const int code = pc::dos_return_code(); code != 0) {
    fu_chore_failed("%s: ended with code %d", command + 2, code);
  }
  if (fu.save_screen) {
    // A shell command in a terminal has had its own "Press any key to return to the program":
    // a second wait would take the next menu letter.
    if (!pc::dos_child_took_key()) ask_any_key();
    fu_restore();
  }
}

void fu_confirm(const char* command, int save_screen) {
  if (!fu_close_with_buttons()) return;
  fu.save_screen = save_screen;
  fu_run("\\command.com", command);
}

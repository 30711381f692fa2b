// The profile's load at start and its save, with the messages their failures show.
#include "lib/dialogue/profile_start.h"

#include <string>

#include "lib/dialogue/prompts.h"
#include "lib/io/print.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

// Ends the program for a profile that could not be opened or read; why, when there is a
// reason, goes to standard error with the message ("PROFILE1.DAT: Input/output error").
[[noreturn]] void no_profile(const std::string& why) {
  constexpr const char* text = "Can't open PROFILE1.DAT";
  if (!why.empty()) pc::note_failure(why);
  // With no profile read there is no terminal kind: the message goes to the PC's own screen,
  // so that it stands on line 24 rather than wherever the cursor happens to be.
  prof.profile.terminal[0] = 'I';
  // The window programs show it in a message box, the terminal programs through
  // fatal_message; either way the start failed (status 1, the text on standard error).
  if (con_clear_form() == ClearForm::window) {
    pc::note_failure(text);
    msg_box(text);
    pc::dos_terminate(1);
  }
  fatal_message(text);
}

}  // namespace

void prof_load() {
  use_prompts_for_io();
  std::string why;
  if (prof_read(why) < 0) no_profile(why);
  prn.line_no = 1;
}

int prof_save() {
  if (prof_write() == 0) return 0;
  // The settings were not saved: the run fails, with the host's reason when it gave one.
  pc::note_failure("Can't write PROFILE1.DAT");
  note_host_reason(prof_file_name());
  con_puts_at(1, 24, "Can't write PROFILE1.DAT ");
  ask_any_key();
  return -1;
}

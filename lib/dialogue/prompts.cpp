// The prompts beside the field editor: the y/n question on the message bar, "Hit any key to
// continue ", setup's option prompt, the report of a failed transfer and the fatal message; and
// the routines they give the I/O layer for a failed transfer and the printer's page-end pause.
#include "lib/dialogue/prompts.h"

#include <cstdio>
#include <string>

#include "lib/io/keyboard.h"
#include "lib/io/operator.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/machine.h"

int ask_yes_no(const char* question) {
  // Room for a question that names a file (up to 60 characters), the answer's echo and the
  // bar's margin on the 80 columns.
  char text[72];
  std::snprintf(text, sizeof text, "%s (y/n) - ", question);
  msg_bar(text);
  vid_cursor_on();
  // Read with echo through DOS, so the answer shows and DOS itself checks for Ctrl-C.
  fld.last_key = pc::ascii_upper(pc::dos_getch_echo());
  if (fld.last_key == 'Y') return 1;
  if (fld.last_key == keyv::esc) return -1;
  return 0;
}

int ask_any_key() {
  con_puts("Hit any key to continue ");
  fld.last_key = kbd_getkey();
  return fld.last_key == keyv::esc ? -1 : fld.last_key;
}

int ask_option(const char* choices) {
  con_clreol(1, 23);
  con_printf("Select Option (%s) - ", choices);
  return pc::ascii_upper(kbd_getkey());
}

void report_disk_error(const char* text, const std::string& file) {
  note_file_failure(text, file);
  con_puts("\n\n\007");
  con_puts(text);
  ask_any_key();
}

void fatal_message(const char* message) {
  pc::note_failure(message);
  con_locate(1, 24);
  con_puts(message);
  con_puts(" ");
  ask_any_key();
  pc::dos_terminate(1);
}

namespace {

void page_pause() {
  con_puts("\nEnd of page pause. ");
  ask_any_key();
}

}  // namespace

void use_prompts_for_io() { io_set_operator({report_disk_error, page_pause}); }

// The chore windows and their parts: the 50 x 10 name window, a name entry that refuses
// blanks, the message window, the OK / CANCEL buttons, the error line, and the save of the
// whole screen.
#include <cstdarg>
#include <cstring>

#include "fileutil/fileutil.h"
#include "fileutil/windows/windows.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/io/text_format.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "pc/bytes.h"
#include "pc/keys.h"

namespace {

constexpr char no_memory[] = "Not enough memory. ";

}  // namespace

bool fu_open_dialog() {
  // The frame adds a cell on each side: rows 5 to 16 and columns 14 to 65, within the 25 by 80
  // screen that wn_open demands.
  fu.dialog = wn_open(0, 5, 14, 50, 10, fu_normal, fu_highlight);
  if (!fu.dialog) {
    fu_error_line(no_memory);
    return false;
  }
  wn_sync(fu.dialog, 1);
  return true;
}

bool fu_name_window(const char* title) {
  if (!fu_open_dialog()) return false;
  wn_title(fu.dialog, title);
  wn_puts(fu.dialog, 1, 1, "Sample filename a:myfile.ext");
  fu.name1[0] = fu.name2[0] = '\0';
  return true;
}

char* fu_ask_name(int row, const char* prompt, char* buffer) {
  for (;;) {
    wn_puts(fu.dialog, row, 1, prompt);
    if (fld_line_marked(buffer, fu_entry_width) == -1) return nullptr;
    if (!std::strchr(buffer, ' ')) return buffer;
    fu_message("No spaces allowed in filenames");
  }
}

void fu_message(const char* text) {
  wn_window* w = wn_open(0, 7, 10, 60, 7, fu_normal, fu_highlight);
  if (!w) {
    fu_error_line(no_memory);
    return;
  }
  con_putc(7);
  wn_puts(w, 1, 1, text);
  wn_putsa(w, 5, 45, "   OK   ", fu_highlight);
  (void)kbd_getword();
  wn_close(w);
}

// Each pass redraws both buttons from ok, so a key that moves the choice only flips it. The scan
// code in the high byte is tried before the character in the low byte; a key matching neither goes
// round again.
int fu_buttons(int row, int col) {
  int ok = 1;
  for (;;) {
    wn_putsa(fu.dialog, row, col, "  OK   ", ok ? fu_highlight : fu_normal);
    wn_putsa(fu.dialog, row, col + 16, " CANCEL ", ok ? fu_normal : fu_highlight);
    const uint16_t word = kbd_getword();
    fld.last_key = word;
    switch (word >> 8) {
      case pc::scan::enter: return ok;
      case pc::scan::esc: return 0;
      case pc::scan::space:
      case pc::scan::up:
      case pc::scan::down:
      case pc::scan::left:
      case pc::scan::right: ok = !ok; continue;
      default: break;
    }
    switch (pc::ascii_upper(word & 0xFF)) {
      case 'C':
      case 'X': return 0;
      case 'O':
      case 'Y': return 1;
      default: break;
    }
  }
}

int fu_close_with_buttons() {
  wn_sync(fu.dialog, 0);
  const int ok = fu_buttons(8, 13);
  wn_close(fu.dialog);
  // A successful wn_close frees the window's record, so the pointer must not outlive it.
  fu.dialog = nullptr;
  return ok;
}

void fu_chore_failed(const char* format, ...) {
  if (fu.failure[0] != '\0') return;
  va_list args;
  va_start(args, format);
  // n is the length from which the closing characters are trimmed: "Not enough memory. " loses its
  // blank, then its full stop.
  int n = text_vformat(fu.failure, sizeof fu.failure, format, args);
  va_end(args);
  while (n > 0 && (fu.failure[n - 1] == ' ' || fu.failure[n - 1] == '.')) fu.failure[--n] = '\0';
}

int fu_error_line(const char* text) {
  // Passed through "%s" so that a percent sign in the text is not read as a format.
  fu_chore_failed("%s", text);
  con_clreol(1, 24);
  con_putc(7);
  con_puts(text);
  ask_any_key();
  con_clreol(1, 24);
  return -1;
}

bool fu_save() {
  if (scr_save(0)) return true;
  fu_error_line(no_memory);
  return false;
}

void fu_restore() {
  vid_park_cursor();
  scr_restore(0);
}

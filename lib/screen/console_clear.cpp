// The screen and line clears in their two builds (terminal form by terminal kind, window form
// through the BIOS window service in the screen attribute), and the bottom-line message.
#include <cstdint>
#include <cstring>

#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "lib/screen/video.h"
#include "pc/video.h"

namespace {

ClearForm clear_form = ClearForm::terminal;
constexpr char esc = 27;

// A NUL-terminated copy of a profile sequence field, in case the installed bytes lack the NUL.
template <size_t N>
void copy_sequence(const char (&field)[N], char (&out)[N + 1]) {
  std::memcpy(out, field, N);
  out[N] = '\0';
}

void clear_terminal() {
  switch (prof_terminal_kind()) {
    case 'I':
      pc::bios_scroll_up(0, 0, 0, 24, 79, 7);
      con_locate(1, 1);
      break;
    case 'H': con_printf("%cH%cJ", esc, esc); break;
    case 'A': con_printf("%c[;H%c[2J", esc, esc); break;
    case 'W': con_printf("%c[2J", esc); break;
    default: {
      char sequence[sizeof prof.profile.clear_screen + 1];
      copy_sequence(prof.profile.clear_screen, sequence);
      con_puts(sequence);
      break;
    }
  }
}

// The IBM screen: spaces in the video-state attribute from the cursor to the right edge.
void clreol_bios() {
  uint8_t row, col;
  pc::bios_get_cursor(vid.page, row, col);
  int count = static_cast<int>(vid.columns) - col;
  if (count > 0) pc::bios_write_cell(vid.page, ' ', vid.attribute, static_cast<uint16_t>(count));
}

// A terminal without a clear-line sequence: spaces up to the column before its last, the
// column compared as 8 bits.
void clreol_spaces(int col) {
  int limit = prof.profile.screen_width - 1;
  for (int c = static_cast<uint8_t>(col); c < limit; ++c) con_putc(' ');
}

void clreol_terminal(int col, int row) {
  con_locate(col, row);
  char sequence[sizeof prof.profile.clear_line + 1];
  copy_sequence(prof.profile.clear_line, sequence);
  if (prof_terminal_kind() == 'I') {
    clreol_bios();
  } else if (sequence[0] != '\0' && static_cast<uint8_t>(sequence[0]) < 0x20) {
    con_puts(sequence);
  } else {
    clreol_spaces(col);
  }
  con_locate(col, row);
}

// Column 80 is left as it is: the window runs from col to column 79.
void clreol_window(int col, int row) {
  con_locate(col, row);
  int width = 80 - col;
  if (width > 0) vid_fill(col - 1, row - 1, width, 1, vid.attr_screen);
}

}  // namespace

void con_use_clear_form(ClearForm form) { clear_form = form; }
ClearForm con_clear_form() { return clear_form; }

void con_clear() {
  if (clear_form == ClearForm::window) {
    vid_clear_attr(vid.attr_screen);
    con_locate(1, 1);
  } else {
    clear_terminal();
  }
}

void con_clreol(int col, int row) {
  if (clear_form == ClearForm::window) {
    clreol_window(col, row);
  } else {
    clreol_terminal(col, row);
  }
}

void con_bottom_line(char* text) {
  con_clreol(1, 23);
  if (strnlen(text, 80) > 79) text[79] = '\0';
  con_puts(text);
}

void con_puts_at(int col, int row, const char* text) {
  con_clreol(col, row);
  con_puts(text);
}

void con_reset() {
  clear_form = ClearForm::terminal;
  con_set_text_output(nullptr);
}

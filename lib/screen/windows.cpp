// Window drawing from a description, the two message boxes over the shared message window,
// and the message bar.
#include "lib/screen/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"

namespace {

constexpr uint8_t colour_edge_attr = 0x78;  // the half-block top edge
constexpr uint8_t shadow_attr = 0x12;
constexpr uint8_t mono_line_attr = 0x78;
constexpr uint8_t ch_upper_half = 223;
constexpr uint8_t ch_lower_half = 220;
constexpr uint8_t ch_full_block = 219;
constexpr uint8_t ch_hline = 196;

// Indexes into msg.lines.
constexpr int msg_text_line = 2;
constexpr int msg_cancel_line = 4;
constexpr int msg_save_level = 2;

bool ends_lines(const win_line& line) { return line.text == nullptr || line.text[0] == '\0'; }

void draw_shadow_or_frame(const win_desc& w) {
  if (vid.colour_screen) {
    vid_hline(w.col, w.row, ch_upper_half, colour_edge_attr, w.width);
    vid_hline(w.col + 2, w.row + w.height, ch_full_block, shadow_attr, w.width);
    vid_vline2(w.col + w.width, w.row + 1, ch_full_block, shadow_attr, w.height - 1);
  } else {
    vid_box(w.col - 1, w.row - 1, w.width + 2, w.height + 2, vid.attr_screen);
  }
}

void draw_line(const win_desc& w, const win_line& line) {
  uint8_t attr = vid.colour_screen ? static_cast<uint8_t>(line.line_attr & 0xFF) : mono_line_attr;
  int row = w.row + line.line_row;
  int col = w.col + line.line_col;
  if (line.text[0] == '-') {
    vid_hline(col, row, ch_hline, attr, w.width - 8);
    return;
  }
  // A line off the screen is left out: written there it would wrap and scroll the screen.
  if (row < 0 || row > 24 || col < 0 || col > 79) return;
  // Padded so that every line of a window paints its full inner width, then cut to it (and
  // to the screen's right edge).
  char text[96];
  std::snprintf(text, sizeof text, "%-48s ", line.text);
  int keep = std::min(w.width - 6, 80 - col);
  if (keep < 0) keep = 0;
  if (keep < static_cast<int>(sizeof text)) text[keep] = '\0';
  vid_puts_at(col + 1, row + 1, text, attr);
}

int show_message(const char* text, const char* cancel_line) {
  scr_save(msg_save_level);
  // An empty message would end the window's lines early and lose the bottom of the box.
  msg.lines[msg_text_line].text = (text != nullptr && text[0] != '\0') ? text : " ";
  msg.lines[msg_cancel_line].text = cancel_line;
  win_draw(msg_window);
  msg.lines[msg_cancel_line].text = " ";
  con_putc(7);
  vid_park_cursor();
  int key = kbd_getkey();
  fld.last_key = key;
  scr_restore(msg_save_level);
  return key;
}

}  // namespace

msg_state msg;

const win_desc msg_window = {0, 6, 13, 54, 11, 0x70, 0x70, msg.lines};

void win_reset() { msg = {}; }

void win_draw(const win_desc& window) {
  vid_fill(window.col, window.row, window.width, window.height,
           static_cast<uint8_t>(window.fill_attr & 0xFF));
  draw_shadow_or_frame(window);
  if (window.lines == nullptr) return;
  for (const win_line* line = window.lines; !ends_lines(*line); ++line) draw_line(window, *line);
}

int msg_box(const char* text) { return show_message(text, " "); }

int msg_box_cancel(const char* text) {
  int key = show_message(text, "ESC to cancel");
  if (key == keyv::esc) {
    fld.last_key = -1;
    return -1;
  }
  return key;
}

void msg_bar(const char* text) {
  uint8_t bar = vid.colour_screen ? 0x17 : 0x07;
  vid_hline(0, 22, ch_lower_half, bar, 80);
  vid_hline(0, 24, ch_upper_half, bar, 80);
  vid_fill(0, 23, 80, 1, 0x70);
  vid_puts_at(2, 24, text, 0x70);
  vid_cursor_on();
}

// Writing into a window: text at an interior cell, the title in the top border, the logical
// cursor, and the clear of the interior.
#include <cstring>

#include "fileutil/windows/wn_internal.h"
#include "lib/screen/video.h"
#include "pc/memory.h"

namespace {

// n cells of text (or blanks when text is null) in attr, in a DOS block; 0 without room.
uint16_t build_cells(const char* text, int n, uint8_t attr) {
  const uint16_t seg = wn_alloc(static_cast<uint32_t>(n) * 2 + 1);
  if (seg == 0) return 0;
  uint8_t* cells = pc::mem(seg, 0);
  for (int i = 0; i < n; ++i) {
    cells[2 * i] = text ? static_cast<uint8_t>(text[i]) : ' ';
    cells[2 * i + 1] = attr;
  }
  return seg;
}

void follow_cursor(const wn_window* w) {
  if (w->sync) vid_locate(static_cast<uint8_t>(w->page), w->row + w->cur_row, w->col + w->cur_col);
}

}  // namespace

int wn_clr(wn_window* w) {
  if (!wn_check_and_raise(w, "wn_clr")) return 0;
  const uint16_t blanks = build_cells(nullptr, w->width, static_cast<uint8_t>(w->attr));
  if (blanks == 0) return 0;
  for (int r = w->row + 1; r <= w->row + w->height; ++r) {
    wns_savres(w->page, r, w->col + 1, w->width, r, blanks, 0, 0);
  }
  wn_free(blanks);
  w->cur_col = w->cur_row = 1;
  follow_cursor(w);
  return 1;
}

int wn_puts(wn_window* w, int row, int col, const char* text) {
  if (!wn_check_and_raise(w, "wn_puts")) return 0;
  if (row < 0 || col < 0 || col > w->width || row >= w->height || !text) return 0;
  // Cut at the right edge of the interior before the buffer is taken, so its size is bounded.
  const int n = static_cast<int>(strnlen(text, static_cast<size_t>(w->width - col)));
  const uint16_t cells = build_cells(text, n, static_cast<uint8_t>(w->attr));
  if (cells == 0) return 0;
  w->cur_row = static_cast<int16_t>(row + 1);
  w->cur_col = static_cast<int16_t>(col + n + 1);
  const int screen_row = w->row + row + 1;
  wns_savres(w->page, screen_row, w->col + col + 1, n, screen_row, cells, 0, 0);
  wn_free(cells);
  follow_cursor(w);
  return 1;
}

int wn_putsa(wn_window* w, int row, int col, const char* text, int attr) {
  if (!wn_check_and_raise(w, "wn_putsa")) return 0;
  const uint16_t kept = w->attr;
  w->attr = wn_map_attr(static_cast<uint8_t>(attr));
  const int result = wn_puts(w, row, col, text);
  w->attr = kept;
  return result;
}

int wn_title(wn_window* w, const char* text) {
  if (!wn_check_and_raise(w, "wn_title")) return 0;
  const int frame = w->width + 2;
  const int len = static_cast<int>(strnlen(text, static_cast<size_t>(frame) + 1));
  if (len > frame) return 0;
  const int start = w->col + frame / 2 - len / 2;
  for (int i = 0; i < len; ++i) {
    vid_putcell(static_cast<uint8_t>(w->page),
                static_cast<uint16_t>(w->border_attr << 8 | static_cast<uint8_t>(text[i])), w->row,
                start + i);
  }
  vid_park_cursor();
  return 1;
}

int wn_locate(wn_window* w, int row, int col) {
  if (!wn_check_and_raise(w, "wn_locate")) return 0;
  if (row < 0 || col < 0) return 0;
  w->cur_col = static_cast<int16_t>(col + 1);
  w->cur_row = static_cast<int16_t>(row + 1);
  follow_cursor(w);
  return 1;
}

void wn_sync(wn_window* w, int flag) {
  wn_check(w, "wn_sync");
  w->sync = static_cast<uint16_t>(flag);
}

int wn_fixcsr(wn_window* w) {
  if (!wn_check_and_raise(w, "wn_fixcsr")) return 0;
  vid_locate(static_cast<uint8_t>(w->page), w->row + w->cur_row, w->col + w->cur_col);
  return 1;
}

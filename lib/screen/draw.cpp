// Drawing helpers on page 0 built on the BIOS cell operations: text at a position, filled
// rectangles, line runs and the single-line box. Runs are clipped to the 80 x 25 screen, so a
// window that reaches past an edge loses the cells out there instead of wrapping onto the next
// row.
#include <algorithm>

#include "lib/screen/video.h"

namespace {

constexpr int rows = 25;
constexpr int cols = 80;

// count cells of ch in attr from (col, row), the part off the screen left out.
void run(int col, int row, uint8_t ch, uint8_t attr, int count) {
  if (row < 0 || row >= rows || count <= 0) return;
  int first = std::max(col, 0);
  int last = std::min(col + count - 1, cols - 1);
  if (first > last) return;
  vid_locate(0, row, first);
  vid_writech(0, ch, attr, last - first + 1);
}

}  // namespace

void vid_puts_at(int col, int row, const char* text, uint8_t attr) {
  vid_locate(0, row - 1, col - 1);
  vid_puts_attr(text, attr);
}

void vid_fill(int col, int row, int width, int height, uint8_t attr) {
  int top = std::max(row, 0);
  int left = std::max(col, 0);
  int bottom = std::min(row + height - 1, rows - 1);
  int right = std::min(col + width - 1, cols - 1);
  if (top > bottom || left > right) return;
  vid_scroll_up(0, top, left, bottom, right, attr);
}

void vid_hline(int col, int row, uint8_t ch, uint8_t attr, int count) {
  run(col, row, ch, attr, count);
}

void vid_vline(int col, int row, uint8_t ch, uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) run(col, row + i, ch, attr, 1);
}

void vid_vline2(int col, int row, uint8_t ch, uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) run(col, row + i, ch, attr, 2);
}

void vid_box(int col, int row, int width, int height, uint8_t attr) {
  if (width <= 0 || height <= 0) return;
  int right = col + width - 1;
  int bottom = row + height - 1;
  run(col, row, 218, attr, 1);
  run(col + 1, row, 196, attr, width - 2);
  run(right, row, 191, attr, 1);
  run(col, bottom, 192, attr, 1);
  run(col + 1, bottom, 196, attr, width - 2);
  run(right, bottom, 217, attr, 1);
  vid_vline(col, row + 1, 179, attr, height - 2);
  vid_vline(right, row + 1, 179, attr, height - 2);
}

void vid_blanks(uint8_t attr, int count) { vid_writech(0, ' ', attr, count); }

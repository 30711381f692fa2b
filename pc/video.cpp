// INT 10h over real video memory: modes per adapter, pages and their cursors, the one cursor
// shape, scrolling, cells, mode and EGA information, and the CGA status port. The teletype
// and its terminal sequences live in teletype.cpp.
#include <algorithm>

#include "pc/bytes.h"
#include "pc/host/backend.h"
#include "pc/internal/video_state.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {

VideoState video;

namespace {

constexpr uint16_t blank_cell_attr = 0x07;

bool valid_mode(uint8_t mode) { return mode <= 3 || mode == 7; }

uint8_t* cell_at(uint8_t page, int row, int col) {
  return video_page(page) + (row * screen_cols + col) * 2;
}

// The cursor's cell index in its page, or -1 when it lies past the page (a parked cursor).
int cursor_index(uint8_t page) {
  uint8_t p = video_page_index(page);
  int index = video.row[p] * screen_cols + video.col[p];
  return index < page_cells ? index : -1;
}

void clamp_window(int& top, int& left, int& bottom, int& right) {
  top = std::min(top, screen_rows - 1);
  bottom = std::min(bottom, screen_rows - 1);
  left = std::min(left, screen_cols - 1);
  right = std::min(right, screen_cols - 1);
}

void move_row(uint8_t page, int from, int to, int left, int right) {
  std::copy(cell_at(page, from, left), cell_at(page, from, right + 1), cell_at(page, to, left));
}

}  // namespace

int video_page_count() { return video.mode == 7 ? 1 : max_pages; }

uint8_t video_page_index(uint8_t page) { return page < video_page_count() ? page : 0; }

void video_changed() {
  ++video.generation;
  backend().screen_changed();
}

void video_blank(uint8_t page, int top, int left, int bottom, int right, uint8_t attr) {
  uint8_t* cells = video_page(page);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      uint8_t* cell = cells + (r * screen_cols + c) * 2;
      cell[0] = ' ';
      cell[1] = attr;
    }
  }
}

uint16_t video_segment_of_mode() { return video.mode == 7 ? 0xB000 : 0xB800; }

uint8_t* video_page(uint8_t page) {
  return mem(video_segment_of_mode(), static_cast<uint16_t>(video_page_index(page) * page_bytes));
}

uint8_t video_mode() { return video.mode; }

uint8_t video_active_page() { return video.page; }

void video_reset(Adapter adapter) {
  video = VideoState{};
  video.adapter = adapter;
  teletype_reset();
  uint8_t mode = adapter == Adapter::mono ? 7 : adapter == Adapter::bw ? 2 : 3;
  bios_set_mode(mode);
}

void bios_set_mode(uint8_t mode) {
  if (!valid_mode(mode)) return;
  video.mode = mode;
  video.page = 0;
  std::fill(std::begin(video.row), std::end(video.row), 0);
  std::fill(std::begin(video.col), std::end(video.col), 0);
  video.shape_start = 6;
  video.shape_end = 7;
  for (int p = 0; p < video_page_count(); ++p) {
    uint8_t* cells = video_page(static_cast<uint8_t>(p));
    for (int i = 0; i < page_cells; ++i) {
      cells[i * 2] = ' ';
      cells[i * 2 + 1] = blank_cell_attr;
    }
  }
  teletype_reset();
  video_changed();
}

void bios_set_page(uint8_t page) {
  if (page >= video_page_count()) return;
  video.page = page;
  video_changed();
}

void bios_set_cursor_shape(uint8_t start, uint8_t end) {
  video.shape_start = start;
  video.shape_end = end;
  video_changed();
}

void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col) {
  if (page >= max_pages) return;
  video.row[page] = row;
  video.col[page] = col;
  video_changed();
}

uint16_t bios_get_cursor(uint8_t page, uint8_t& row, uint8_t& col) {
  uint8_t p = page < max_pages ? page : 0;
  row = video.row[p];
  col = video.col[p];
  return static_cast<uint16_t>(video.shape_start << 8 | video.shape_end);
}

// Scrolls the window of the active page, as the BIOS does (AH=06h/07h act on the active page).
static void scroll(bool up, uint8_t lines, int top, int left, int bottom, int right, uint8_t attr) {
  clamp_window(top, left, bottom, right);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  uint8_t page = video.page;
  if (lines == 0 || lines >= height) {
    video_blank(page, top, left, bottom, right, attr);
  } else if (up) {
    for (int r = top; r + lines <= bottom; ++r) move_row(page, r + lines, r, left, right);
    video_blank(page, bottom - lines + 1, left, bottom, right, attr);
  } else {
    for (int r = bottom; r - lines >= top; --r) move_row(page, r - lines, r, left, right);
    video_blank(page, top, left, top + lines - 1, right, attr);
  }
  video_changed();
}

void bios_scroll_up(uint8_t lines, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right,
                    uint8_t attr) {
  scroll(true, lines, top, left, bottom, right, attr);
}

void bios_scroll_down(uint8_t lines, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right,
                      uint8_t attr) {
  scroll(false, lines, top, left, bottom, right, attr);
}

uint16_t bios_read_cell(uint8_t page) {
  int index = cursor_index(page);
  if (index < 0) return 0x0720;
  const uint8_t* cell = video_page(page) + index * 2;
  return get_word(cell);
}

// AH=09h/0Ah: count cells from the cursor onward, wrapping from row to row; the run stops at
// the end of the page's memory, so no count reaches past it.
static void write_cells(uint8_t page, uint8_t ch, const uint8_t* attr, uint16_t count) {
  int index = cursor_index(page);
  if (index < 0 || count == 0) return;
  uint8_t* cells = video_page(page);
  int end = std::min(page_cells, index + count);
  for (int i = index; i < end; ++i) {
    cells[i * 2] = ch;
    if (attr) cells[i * 2 + 1] = *attr;
  }
  video_changed();
}

void bios_write_cell(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count) {
  write_cells(page, ch, &attr, count);
}

void bios_write_char(uint8_t page, uint8_t ch, uint16_t count) {
  write_cells(page, ch, nullptr, count);
}

void bios_get_mode(uint8_t& page, uint8_t& mode, uint8_t& cols) {
  page = video.page;
  mode = video.mode;
  cols = video.mode <= 1 ? 40 : 80;
}

void bios_ega_info(uint8_t& bh, uint8_t& bl) {
  // An EGA with 256 KB on a colour display; the black-and-white setting is mode 2 on that EGA.
  if (video.adapter == Adapter::ega || video.adapter == Adapter::bw) {
    bh = 0;
    bl = 3;
  } else {
    bl = 0x10;
  }
}

uint8_t port_in(uint16_t port) {
  if (port != 0x3DA) return 0xFF;
  // Display enable (bit 0) and vertical retrace (bit 3) flip together on every read, so a
  // loop waiting for either edge ends after a read or two.
  video.status ^= 0x09;
  return video.status;
}

CursorState video_cursor() {
  return CursorState{video.row[video.page], video.col[video.page], video.shape_start,
                     video.shape_end};
}

uint64_t video_generation() { return video.generation; }

void video_touch() { video_changed(); }

}  // namespace pc

// The video state, the adapter detection and screen scheme, and the thin BIOS cell, cursor,
// scroll and teletype operations that everything on the screen rests on.
#include "lib/screen/video.h"

#include "lib/io/keyboard.h"
#include "lib/io/profile.h"
#include "pc/video.h"

vid_state vid;

namespace {

uint8_t low_byte(int v) { return static_cast<uint8_t>(v & 0xFF); }

// The low byte of v as a signed 8-bit value, clipped to 0..max.
uint8_t clip_signed(int v, int max) {
  int s = static_cast<int8_t>(low_byte(v));
  if (s < 0) return 0;
  if (s > max) return static_cast<uint8_t>(max);
  return static_cast<uint8_t>(s);
}

}  // namespace

void vid_reset() {
  vid = {};
  for (scr_level& level : scr_levels) level = {};
}

uint16_t vid_segment() {
  if (vid.video_segment != 0) return vid.video_segment;
  uint8_t page = 0, mode = 0, columns = 0;
  vid_getinfo(page, mode, columns);
  if (mode == 7) {
    vid.adapter_kind = 7;
    vid.video_segment = 0xB000;
    return vid.video_segment;
  }
  // Without an EGA the BIOS leaves BL at 10h, which fails the memory-size test.
  uint8_t bh = 0xFF, bl = 0x10;
  pc::bios_ega_info(bh, bl);
  vid.adapter_kind = (bl <= 3 && bh <= 1) ? 1 : 0;
  if (mode == 0 || mode == 2) vid.adapter_kind = 2;
  vid.video_segment = 0xB800;
  return vid.video_segment;
}

void vid_setup() {
  // The same give-back as before a child program, so that the screen saves can get DOS
  // blocks; a failure leaves the memory as it was and the saves find out for themselves.
  (void)kbd_give_memory_to_dos();
  bool colour = vid_segment() == 0xB800 && prof.profile.monitor_type != 'M';
  vid.colour_screen = colour ? 1 : 0;
  vid.attr_screen = colour ? 0x1F : 0x07;
  vid.attr_header = colour ? 0x2F : 0x78;
  vid.attr_header_info = colour ? 0x20 : 0x78;
  vid.direct_video = 1;
}

uint16_t vid_readcell(uint8_t page, int row, int col) {
  pc::bios_set_cursor(page, low_byte(row), low_byte(col));
  return pc::bios_read_cell(page);
}

void vid_putcell(uint8_t page, uint16_t cell, int row, int col) {
  pc::bios_set_cursor(page, low_byte(row), low_byte(col));
  pc::bios_write_cell(page, low_byte(cell), static_cast<uint8_t>(cell >> 8), 1);
}

void vid_writech(uint8_t page, uint8_t ch, uint8_t attr, int count) {
  if (count <= 0) return;
  pc::bios_write_cell(page, ch, attr, static_cast<uint16_t>(count > 0xFFFF ? 0xFFFF : count));
}

void vid_ttyc(uint8_t ch) { pc::bios_teletype(0, ch); }

void vid_tty(uint8_t ch) { pc::bios_teletype(vid.page, ch); }

void vid_clear_attr(uint8_t attr) { pc::bios_scroll_up(0, 0, 0, 24, 79, attr); }

void vid_locate(uint8_t page, int row, int col) {
  pc::bios_set_cursor(page, clip_signed(row, 25), clip_signed(col, 80));
}

void vid_park_cursor() { pc::bios_set_cursor(0, 25, 80); }

void vid_scroll_up(int lines, int top, int left, int bottom, int right, uint8_t attr) {
  pc::bios_scroll_up(low_byte(lines), low_byte(top), low_byte(left), low_byte(bottom),
                     low_byte(right), attr);
}

void vid_scroll_down(int lines, int top, int left, int bottom, int right, uint8_t attr) {
  pc::bios_scroll_down(low_byte(lines), low_byte(top), low_byte(left), low_byte(bottom),
                       low_byte(right), attr);
}

uint16_t vid_getcursor(uint8_t page, int& row, int& col) {
  uint8_t r = 0, c = 0;
  uint16_t shape = pc::bios_get_cursor(page, r, c);
  row = r;
  col = c;
  return shape;
}

void vid_getinfo(uint8_t& page, uint8_t& mode, uint8_t& columns) {
  pc::bios_get_mode(page, mode, columns);
}

void vid_cursor_type(int type, uint8_t start, uint8_t end) {
  uint8_t ch = start;
  switch (type) {
    case 1: break;
    case 2: ch |= 0x60; break;
    case 3: ch |= 0x80; break;
    default: ch |= 0x20; break;
  }
  pc::bios_set_cursor_shape(ch, end);
}

void vid_cursor_off() {
  if (vid.mode < 4 || vid.mode == 7) pc::bios_set_cursor_shape(0x0F, 0x00);
}

void vid_cursor_on() {
  if (vid.mode == 7) {
    pc::bios_set_cursor_shape(0x0C, 0x0D);
  } else if (vid.mode < 4) {
    pc::bios_set_cursor_shape(0x06, 0x07);
  }
}

void vid_clreol() {
  int row = 0, col = 0;
  vid_getcursor(vid.page, row, col);
  vid_writech(vid.page, ' ', vid.attribute, vid.columns - col);
}

void vid_puts_attr(const char* text, uint8_t attr) {
  if (text == nullptr) return;
  uint8_t page = vid.page;
  int row = 0, col = 0;
  vid_getcursor(page, row, col);
  for (const char* p = text; *p != '\0'; ++p) {
    uint8_t c = static_cast<uint8_t>(*p);
    if (c == '\n') {
      pc::bios_teletype(page, '\r');
      pc::bios_teletype(page, '\n');
      vid_getcursor(page, row, col);
      continue;
    }
    pc::bios_write_cell(page, c, attr, 1);
    if (++col >= vid.columns) {
      col = 0;
      if (++row >= vid.rows) {
        // The teletype scrolls from the cell just written, the last of the screen.
        pc::bios_teletype(page, '\r');
        pc::bios_teletype(page, '\n');
        row = vid.rows - 1;
      }
    }
    pc::bios_set_cursor(page, low_byte(row), low_byte(col));
  }
}

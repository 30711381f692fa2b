// Video access over the BIOS video service: cells, cursor, scrolling and drawing helpers on the
// 80 x 25 text screen, the adapter detection and the colour or monochrome screen scheme, and
// the whole-screen saves by level in DOS memory blocks.
#pragma once
#include "lib/screen/screen_layer.h"

#include <cstdint>

// The video layer's set-up: one instance, vid, set back by vid_reset. The values below are
// those at program load.
struct vid_state {
  // ---- the BIOS state (page 0, 80 x 25, mode 0, attribute 7; no program changes it) ----
  uint16_t columns = 80;  // vid_clreol
  uint16_t rows = 25;     // vid_puts_attr: last row + 1
  uint8_t mode = 0;       // the cursor shapes of vid_cursor_on / vid_cursor_off
  uint8_t page = 0;       // BIOS page of every state-based operation
  uint8_t attribute = 7;  // vid_clreol

  // ---- adapter information (filled by vid_segment on first use) ----
  uint16_t video_segment = 0;  // 0 not yet known, 0xB000 monochrome, 0xB800 colour
  // 7 mono (mode 7), 1 EGA-class colour, 0 colour without EGA, 2 b/w mode
  uint8_t adapter_kind = 0;

  // ---- the screen scheme (set by vid_setup) ----
  // The monochrome scheme until vid_setup runs: it shows on every adapter, which matters for
  // the message box that reports a missing profile.
  uint8_t colour_screen = 0;        // 1 colour scheme, 0 monochrome
  uint8_t attr_screen = 0x07;       // clears, window bodies, menu and form text: 0x1F / 0x07
  uint8_t attr_header = 0x78;       // header bar and title: 0x2F / 0x78
  uint8_t attr_header_info = 0x78;  // file information in the header bar: 0x20 / 0x78
  // 1: screen saves copy video memory; 0: cell by cell via the BIOS
  uint8_t direct_video = 0;

  // 1: the synchronised copy waits for each horizontal retrace; else one vertical retrace per
  // block. The screen saves use 1 for the length of their copy.
  uint8_t retrace_mode = 8;
};
extern vid_state vid;

// ---- screen-save levels ----
// twinsift and textkit use levels 0 to 3; fileutil's window library uses up to 9.
constexpr int scr_level_count = 10;
constexpr int scr_image_bytes = 4000;                        // 80 x 25 cells of 2 bytes
constexpr uint16_t scr_block_paragraphs = (4000 + 16) / 16;  // 251
struct scr_level {
  uint16_t segment;  // buffer of the saved image (0 when empty)
  uint16_t offset;
  uint16_t block;  // DOS block to free, 0 when the level holds nothing
};
extern scr_level scr_levels[scr_level_count];

// Once per program, after prof_load: gives conventional memory above the program back to DOS
// (so saves can get blocks), chooses the scheme from the adapter and the profile's monitor type
// (colour only on a colour adapter and monitor type not 'M'), and sets vid.direct_video.
void vid_setup();
// The video segment (0xB000 or 0xB800), determining it and vid.adapter_kind on the first call.
uint16_t vid_segment();

// Saves the 4000-byte screen of page 0 at level (0 .. scr_level_count-1) in a new DOS block of
// 251 paragraphs, freeing what the level held first. Returns 1, or 0 when DOS has no memory or
// the level is out of range (the level is then empty).
int scr_save(int level);
// Copies the level's image back to the screen and frees its block. Returns 1, or 0 (screen
// untouched) when the level holds nothing.
int scr_restore(int level);

// Copies count/2 words between two real-mode addresses in step with the display's retrace
// (status port 3DAh), per word or per block by vid.retrace_mode. Count 0 copies nothing.
void vid_copy_synced(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off,
                     uint16_t count);
// Plain byte copy between two real-mode addresses.
void far_copy(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off,
              uint16_t count);

// ---- BIOS cells, cursor and windows (rows and columns 0-based) ----
// The cell (attribute high, character low) at row, col of page; the cursor is left there.
uint16_t vid_readcell(uint8_t page, int row, int col);
// Writes cell (attribute high byte) once at row, col of page; the cursor is left there.
void vid_putcell(uint8_t page, uint16_t cell, int row, int col);
// Writes ch in attr count times from the cursor; the cursor does not move.
void vid_writech(uint8_t page, uint8_t ch, uint8_t attr, int count);
// Teletype output of ch on page 0.
void vid_ttyc(uint8_t ch);
// Blanks the whole 80 x 25 screen in attr.
void vid_clear_attr(uint8_t attr);
// Sets the cursor of page with the row clipped to 0..25 and the column to 0..80 (signed 8-bit
// compares of the low bytes); 25 and 80 place the cursor off the visible screen.
void vid_locate(uint8_t page, int row, int col);
// Cursor of page 0 to row 25, column 80: hidden.
void vid_park_cursor();
// Scroll the window up / down by lines (0 blanks it), filling with attr.
void vid_scroll_up(int lines, int top, int left, int bottom, int right, uint8_t attr);
void vid_scroll_down(int lines, int top, int left, int bottom, int right, uint8_t attr);
// The cursor shape (start line high, end line low) of page; the position in row and col.
uint16_t vid_getcursor(uint8_t page, int& row, int& col);
// The BIOS video mode: active page, mode and columns.
void vid_getinfo(uint8_t& page, uint8_t& mode, uint8_t& columns);
// Sets the cursor shape; the start line is first changed by type: 1 as given, 2 ORs 0x60,
// 3 ORs 0x80, any other type ORs 0x20.
void vid_cursor_type(int type, uint8_t start, uint8_t end);
// Hides the cursor (shape 0x0F-0x00) when the state mode is below 4 or is 7.
void vid_cursor_off();
// The normal cursor: 0x0C-0x0D in mode 7, 0x06-0x07 below mode 4, other modes unchanged.
void vid_cursor_on();
// Spaces in the state attribute from the cursor to the end of the row; the cursor stays.
void vid_clreol();
// Teletype output of ch on the state page.
void vid_tty(uint8_t ch);
// Writes text at the cursor in attr: a line feed is a teletype CR LF, every other byte a cell;
// the cursor follows, wrapping at column 80 and scrolling at the bottom row.
void vid_puts_attr(const char* text, uint8_t attr);

// ---- drawing helpers, page 0 ----
// vid_puts_attr at the 1-based column and row.
void vid_puts_at(int col, int row, const char* text, uint8_t attr);
// Blanks the rectangle (0-based) in attr; the part off the screen is left out.
void vid_fill(int col, int row, int width, int height, uint8_t attr);
// count cells of ch in attr from (col, row) rightward.
void vid_hline(int col, int row, uint8_t ch, uint8_t attr, int count);
// One cell of ch in attr on each of count rows downward from (col, row).
void vid_vline(int col, int row, uint8_t ch, uint8_t attr, int count);
// As vid_vline, two cells wide.
void vid_vline2(int col, int row, uint8_t ch, uint8_t attr, int count);
// A single-line frame over columns col..col+width-1 and rows row..row+height-1; the inside
// is not touched.
void vid_box(int col, int row, int width, int height, uint8_t attr);
// count spaces in attr at the cursor of page 0; the cursor does not move.
void vid_blanks(uint8_t attr, int count);

// Back to start values for tests: adapter unknown, monochrome scheme, vid.direct_video 0,
// retrace mode 8, every save level empty (blocks are not freed: the machine is reset with it).
void vid_reset();

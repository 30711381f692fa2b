// fileutil's text-window library: bordered windows that pop up over the 80 x 25 screen of page
// 0 and vanish again, kept in a stack, raised when a covered one is written to, written
// straight into video memory. Records, save areas and every work buffer are DOS memory blocks,
// so running out of memory is the PC's own.
#pragma once
#include <cstdint>

// One open window. Lives in a DOS block of its own; coordinates are 0-based screen cells.
struct wn_window {
  int16_t col, row;          // left border column, top border row
  int16_t width, height;     // interior size
  int16_t cur_col, cur_row;  // logical cursor from the border (1 = first interior cell)
  uint16_t attr;             // interior and wn_puts text
  uint16_t border_attr;      // border and title
  uint16_t border;           // border cells per axis: 2
  uint16_t save;             // segment of the save area: (width + 2) x (height + 2) cells
  uint16_t page;
  int16_t old_col, old_row;     // screen cursor when the window opened
  uint16_t sync;                // non-zero: the screen cursor follows the logical cursor
  uint16_t check;               // copy of save taken at open
  wn_window* below;             // opened earlier, or null
  wn_window* above;             // or null
  uint16_t lift_seg, lift_off;  // the window's own cells while the stack is rearranged
  uint16_t clear_mode;          // 2: the interior is cleared by rows of blank cells
  uint16_t self;                // segment of the record's own block
};

// The library's state: one instance, wn, set back by wn_reset.
struct wn_state {
  wn_window* wn_top = nullptr;  // the window on top, or null
  int wn_closing = 0;           // set by wn_close while it raises its window
  // The border characters for windows opened later, in wn_border's order.
  uint8_t border_set[7] = {218, 191, 196, 179, 192, 217, 196};
  // Whether the adapter is an EGA, decided once, before wn_retrace first changes vid.adapter_kind.
  bool ega_decided = false;
  bool ega = false;
};
extern wn_state wn;

// Opens a window on page 0 whose frame (border included) lies on the screen: saves the cells
// it covers, draws the border and clears the interior. Returns the handle, or null when the
// page is not 0, a size is below 1, the frame leaves the screen, or memory runs out (nothing
// is then changed).
wn_window* wn_open(int page, int row, int col, int width, int height, int attr, int border_attr);
// Puts the screen under the window back and the cursor where it was. 1, or 0 when there was no
// memory to raise it first (the window stays).
int wn_close(wn_window* w);
// Writes text at an interior row and column (0-based), cut at the right edge of the interior.
// 1, or 0 when the position is outside the interior or memory runs out.
int wn_puts(wn_window* w, int row, int col, const char* text);
// As wn_puts, in the given attribute (mapped for monochrome displays).
int wn_putsa(wn_window* w, int row, int col, const char* text, int attr);
// Centres text in the top border. 1, or 0 when it is longer than the frame is wide.
int wn_title(wn_window* w, const char* text);
// Moves the logical cursor to an interior cell (the screen cursor too when synchronised).
// 1, or 0 for a negative position or no memory.
int wn_locate(wn_window* w, int row, int col);
// Sets whether the screen cursor follows the window's logical cursor.
void wn_sync(wn_window* w, int flag);
// Brings the window to the top of the stack, composing the screen off-screen and showing it
// in one copy. 1, or 0 when memory runs out (stack, screen and memory as they were).
int wn_activate(wn_window* w);
// Blanks the interior and puts the logical cursor on its first cell. 1, or 0 without memory.
int wn_clr(wn_window* w);
// Puts the screen cursor at the window's logical cursor. 1, or 0 without memory.
int wn_fixcsr(wn_window* w);
// Copies cells rows row..last_row, cells columns from col, between the screen page and the
// buffer at seg:off (which advances 2 x cells bytes a row): direction 1 saves, 0 restores. A
// rectangle outside the screen ends the program with the bad-handle report.
void wns_savres(int page, int row, int col, int cells, int last_row, uint16_t buf_seg,
                uint16_t buf_off, int direction);
// The border set for windows opened later: top-left, top-right, top edge, side, bottom-left,
// bottom-right, bottom edge.
void wn_border(uint8_t top_left, uint8_t top_right, uint8_t top, uint8_t side, uint8_t bottom_left,
               uint8_t bottom_right, uint8_t bottom);
// 1: copies at the vertical retrace; 0: per-cell synchronisation (plain copies on an EGA).
void wn_retrace(int flag);

// The attribute as the display shows it: unchanged in colour, mapped on kinds 2 and 7.
uint8_t wn_map_attr(uint8_t attr);

// Back to start values for tests (wn = {}): empty stack (no block freed), the single-line
// border set, the retrace decision forgotten.
void wn_reset();

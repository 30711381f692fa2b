// Dialogue windows drawn over the screen from static descriptions (shadow on colour, thin frame
// on monochrome), the two message boxes, the header bar on the top line and the message bar on
// rows 22 to 24.
#pragma once
#include "lib/screen/screen_layer.h"

#include <cstdint>

// One fixed line of a window; rows and columns relative to the window. A text starting with
// '-' draws a rule; an empty text (or nullptr) ends the window's lines.
struct win_line {
  int16_t line_row;
  int16_t line_col;
  const char* text;
  int16_t spare_attr;  // the same as line_attr in every table; not used
  int16_t line_attr;   // low byte: the attribute on a colour screen (monochrome: 0x78)
};

// A window: 0-based top row and left column, size, fill attribute, and its lines. The leading
// fields are laid out like the list description of the menus.
struct win_desc {
  int16_t reserved;  // 0
  int16_t row;
  int16_t col;
  int16_t width;
  int16_t height;
  int16_t frame_attr;  // not used by windows (0x70 in every table)
  int16_t fill_attr;   // low byte: the window's fill
  const win_line* lines;
};

// The message boxes' state: one instance, msg, set back by win_reset.
struct msg_state {
  // The lines of the message window, as at program load. They are program state: the message
  // line keeps pointing at the last message shown.
  win_line lines[8] = {
      {1, 4, "Warning !!! ", 0x7C, 0x7C},
      {2, 4, "-", 0x7F, 0x7F},
      {4, 4, " ", 0x70, 0x70},
      {5, 4, " ", 0x70, 0x70},
      {6, 4, " ", 0x70, 0x70},
      {8, 4, "-", 0x7F, 0x7F},
      {9, 4, "Hit any key to continue ", 0x7C, 0x7C},
      {0, 0, "", 0, 0},
  };
};
extern msg_state msg;
// The message window of both message boxes (rows 6-16, columns 13-66), drawn with msg.lines.
extern const win_desc msg_window;

// Draws the window: the filled rectangle, its shadow (colour) or frame (monochrome), and its
// lines (texts padded to 48 and cut to width - 6, rules width - 8 long). The BIOS cursor is
// left where the last line ended.
void win_draw(const win_desc& window);

// Shows text in the message window (cut to 48 characters), beeps, hides the cursor, waits for
// one key (kbd_getkey) and removes the window (screen-save level 2). Returns the key value,
// which is also left in fld.last_key.
int msg_box(const char* text);
// As msg_box with the line "ESC to cancel"; Esc is stored and returned as -1.
int msg_box_cancel(const char* text);

// Clears the screen in vid.attr_screen and draws the header bar on row 0: the title at column 2,
// label at column 16 and info at info_col (1-based), the info in vid.attr_header_info.
void scr_header(const char* title, const char* label, const char* info, int info_col);
// Clears the screen in vid.attr_screen and draws an empty header bar.
void scr_clear_header();
// Draws the message bar (rows 22 to 24) with text on row 23 from column 1 and leaves the
// normal cursor right after the text.
void msg_bar(const char* text);

// Back to start values for tests: the message window's lines as at program load.
void win_reset();

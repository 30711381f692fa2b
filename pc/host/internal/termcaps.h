// What the terminal backend needs from terminfo, loaded once into plain strings: the styles
// of all 256 PC attributes (colour and monochrome), cursor moves, cursor shapes, clear, bell.
// Only this file's implementation includes the curses headers.
#pragma once
#include "pc/internal/inside_pc.h"

#include <string>

namespace pc {

struct TermCaps {
  std::string style[2][256];  // [mono][attribute]: attributes off, then the SGR strings
  std::string clear, ring,
      reset;  // ring: the bell; reset: attributes off, cursor shape reset, cursor shown
  std::string hide_cursor, underline_cursor, block_cursor;
  std::string cup;             // the cursor_address format, for termcaps_move
  int rows = 25, cols = 80;    // terminfo's size, used when the kernel does not know it
  bool safe_last_cell = true;  // writing the bottom-right cell does not scroll
};

// Loads the description of term_name (nullptr: $TERM). Fails (false) when the terminal type is
// unknown or cannot address the cursor.
bool termcaps_load(TermCaps& caps, const char* term_name);
// The bytes that move the cursor to a 0-based row and column.
std::string termcaps_move(const TermCaps& caps, int row, int col);

}  // namespace pc

// Pieces the window library's files share, from the bottom up: the state's handle check and
// DOS blocks (handles.cpp), the copies between the screen, a window's rectangle and a packed
// block of its cells (cells.cpp), and the raise that every write runs first (raise.cpp). The
// writes (text.cpp) and the open and close (open_close.cpp) stand on these.
#pragma once
#include <cstdint>

#include "fileutil/windows/windows.h"

// ---- handles.cpp ----
// Ends the program with "NAME called with a bad handle!!" on a blanked screen.
[[noreturn]] void wn_bad_handle(const char* name);
// Runs the handle check: w must be one of the open windows, with check equal to save.
void wn_check(const wn_window* w, const char* name);
// A DOS block of at least bytes bytes; its segment, or 0 when DOS has no room.
uint16_t wn_alloc(uint32_t bytes);
void wn_free(uint16_t segment);
// The seven characters of wn.border_set, in wn_border's order.
enum { wn_tl, wn_tr, wn_top_edge, wn_side, wn_bl, wn_br, wn_bottom_edge };

// ---- cells.cpp ----
// Bytes of a window's whole rectangle (border included), two a cell.
uint32_t wn_frame_bytes(const wn_window* w);
// Copies the window's rectangle between an 80 x 25 screen image at seg:off and a packed block
// of its cells: to_block 1 image to block, 0 block to image.
void wn_frame_copy(const wn_window* w, uint16_t image_seg, uint16_t image_off, uint16_t block_seg,
                   int to_block);

// ---- raise.cpp ----
// wn_activate without its handle check.
int wn_raise(wn_window* w);
// The check, then the raise: what every operation that writes a window runs first. 1, or 0
// when the raise ran out of memory.
int wn_check_and_raise(wn_window* w, const char* name);

// The header bar: the program title and, right of it, a label and an information line; and
// the cleared screen under an empty bar that a program starts from.
#include "lib/screen/video.h"
#include "lib/screen/windows.h"

void scr_clear_header() {
  vid_fill(0, 0, 80, 25, vid.attr_screen);
  vid_fill(0, 0, 80, 1, vid.attr_header);
}

void scr_header(const char* title, const char* label, const char* info, int info_col) {
  scr_clear_header();
  vid_puts_at(2, 1, title, vid.attr_header);
  vid_puts_at(16, 1, label, vid.attr_header);
  vid_puts_at(info_col, 1, info, vid.attr_header_info);
}

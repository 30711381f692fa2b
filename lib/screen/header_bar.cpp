// The header bar: the program title and, right of it, a label and an information line.
#include "lib/screen/video.h"
#include "lib/screen/windows.h"

void scr_header(const char* title, const char* label, const char* info, int info_col) {
  scr_clear_header();
  vid_puts_at(2, 1, title, vid.attr_header);
  vid_puts_at(16, 1, label, vid.attr_header);
  vid_puts_at(info_col, 1, info, vid.attr_header_info);
}

// The header bar with the program title and the current mail file's information. Kept apart
// from the other windows because it is the one piece that reads the mail-list context.
#include "lib/io/maillist.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"

void scr_header(const char* title) {
  scr_clear_header();
  vid_puts_at(2, 1, title, attr_header);
  bool keyed = mail_ctx.key_kind != key_none;
  vid_puts_at(16, 1, mail_info_label(), attr_header);
  // The information starts at column 25 after "KEY FILE: ", at column 22 after "FILE: ".
  vid_puts_at(keyed ? 26 : 23, 1, mail_info_line(), attr_header_info);
}

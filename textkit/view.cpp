// VIEW: a file shown raw, 1520 characters to a page under a column scale, every control
// character as a mark; or the same stream sent to the printer.
#include <cstdio>

#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "lib/screen/dialog_tables.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/tables.h"
#include "textkit/textkit.h"

namespace {

constexpr int page_chars = 1520;  // 19 rows of 80 columns, screen rows 4 to 22
constexpr uint8_t mark = 254;     // shown for every byte below 31
constexpr uint8_t scale_attr = 0x78;

constexpr dialog_lines where_lines =
    dialog_lines_of("Display file where ? ", "Select Display Option", 9, 3,
                    "ESC-Cancel    Arrows-Move    " ENTER_SYMBOL " Select");
constexpr win_desc where_window = dialog_window(7, 16, 46, 11, where_lines);
form_field where_fields[] = {
    {27, 14, 0, 0x1F, "Screen  ", field_button, 8, 0, 0x1F, &forms.choice_flags[0]},
    {44, 14, 0, 0x1F, "Printer ", field_button, 8, 0, 0x1F, &forms.choice_flags[1]},
};
form_desc where_form = button_form(where_fields);
enum destination { to_screen = 0, to_printer = 1 };

// The column scale: 5, 10 ... 80 right-aligned in fields of five.
void draw_scale() {
  char scale[81];
  for (int i = 0; i < 16; ++i) std::snprintf(scale + 5 * i, 6, "%5d", 5 * (i + 1));
  con_locate(1, 2);
  con_puts(scale);
}

// The ruler below it: a tick in every column, a cross in every fifth.
void draw_ruler() {
  char ruler[81];
  for (int i = 0; i < 80; ++i) ruler[i] = static_cast<char>(i % 5 == 4 ? 197 : 194);
  ruler[0] = static_cast<char>(195);
  ruler[80] = '\0';
  con_locate(1, 3);
  con_puts(ruler);
}

void draw_view_screen() {
  vid_fill(0, 0, 80, 25, vid.attr_screen);
  vid_fill(0, 0, 80, 1, vid.attr_header);
  vid_puts_at(2, 1, "VIEW", vid.attr_header);
  vid_puts_at(10, 1, "File: ", vid.attr_header);
  vid_puts_at(16, 1, tk.src_name, vid.attr_header_info);
  vid_puts_at(66, 1, "\xFE = Non-ASCII", vid.attr_header);
  vid_fill(0, 1, 80, 2, scale_attr);
  vid_cursor_off();
  draw_scale();
  draw_ruler();
  con_locate(1, 4);
}

// The pause after a full screen page: false to end the view (Esc). PgUp moves page_pos back
// to the page before the one just shown (not before the start) and reads on from there.
bool page_pause(in_stream& in, int64_t& page_pos) {
  msg_bar("ESC-exit   PgUp-Last page   Any key to continue - ");
  int key = kbd_getkey();
  if (key == keyv::esc) return false;
  if (key == keyv::pgup) {
    page_pos = page_pos >= 2 * page_chars ? page_pos - 2 * page_chars : 0;
    pc::dos_seek64(in.fd, page_pos, pc::seek_set);
    in.pos = in.len = 0;
  }
  draw_view_screen();
  return true;
}

enum class view_end { end_of_file, escaped, read_error };

// The file from its start, page by page, to its end or Esc.
view_end show_file(int fd) {
  pc::dos_seek64(fd, 0, pc::seek_set);
  in_stream in{fd, tk.work_buf, work_buf_size};
  int64_t page_pos = 0;
  int on_page = 0;
  while (in.more()) {
    uint8_t c = in.buf[in.pos++];
    view_char(c < 31 ? mark : c);
    if (++on_page < page_chars) continue;
    page_pos += page_chars;
    on_page = 0;
    if (!tk.view_to_printer && !page_pause(in, page_pos)) return view_end::escaped;
  }
  return in.failed ? view_end::read_error : view_end::end_of_file;
}

}  // namespace

void op_view() {
  scr_save(0);
  if (view_file_prompt() != 0) {
    scr_restore(0);
    return;
  }
  pc::dos_close(tk.src_fd);
  tk.src_fd = -1;
  con_clear();
  int fd = pc::dos_open(tk.src_name, pc::open_read);
  if (fd < 0) {
    std::snprintf(tk.msg_text, sizeof tk.msg_text, "Can't find %s. ", tk.src_name);
    msg_box_cancel(tk.msg_text);
  } else {
    int where = form_dialog(where_window, where_form);
    if (where >= 0) {
      if (where == to_screen) draw_view_screen();
      view_route_to_printer(where == to_printer);
      view_end end = show_file(fd);
      view_route_to_printer(false);  // the closing message belongs on the screen
      if (end == view_end::read_error)
        note_ending(op_result::read_error, pc::dos_handle_path(fd), "");
      if (end != view_end::escaped) {
        msg_bar(end == view_end::read_error ? "Disk read error. " : "End of File. ");
        ask_any_key();
      }
    }
    pc::dos_close(fd);
  }
  view_route_to_printer(false);
  vid_park_cursor();
  scr_restore(0);
}

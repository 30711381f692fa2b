// Opening a window (save what it covers, push it, draw the frame, clear the inside) and
// closing it (raise it, put the screen back, pop it).
#include <cstring>
#include <new>

#include "fileutil/windows/wn_internal.h"
#include "lib/screen/video.h"
#include "pc/memory.h"

namespace {

bool frame_fits(int page, int row, int col, int width, int height) {
  return page == 0 && width >= 1 && height >= 1 && row >= 0 && col >= 0 && col + width + 1 < 80 &&
         row + height + 1 < 25;
}

// A zeroed record in a DOS block of its own and the save area; null when either is missing.
wn_window* new_record(int width, int height) {
  const uint16_t self = wn_alloc(sizeof(wn_window));
  if (self == 0) return nullptr;
  const uint16_t save = wn_alloc(static_cast<uint32_t>((width + 2) * (height + 2) * 2));
  if (save == 0) {
    wn_free(self);
    return nullptr;
  }
  void* place = pc::mem(self, 0);
  std::memset(place, 0, sizeof(wn_window));
  auto* w = new (place) wn_window{};
  w->self = self;
  w->save = save;
  return w;
}

void draw_frame(const wn_window* w, const uint8_t (&set)[7]) {
  const uint8_t a = static_cast<uint8_t>(w->border_attr);
  const int right = w->col + w->width + 1, bottom = w->row + w->height + 1;
  vid_putcell(0, static_cast<uint16_t>(a << 8 | set[wn_tl]), w->row, w->col);
  vid_hline(w->col + 1, w->row, set[wn_top_edge], a, w->width);
  vid_putcell(0, static_cast<uint16_t>(a << 8 | set[wn_tr]), w->row, right);
  vid_vline(w->col, w->row + 1, set[wn_side], a, w->height);
  vid_vline(right, w->row + 1, set[wn_side], a, w->height);
  vid_putcell(0, static_cast<uint16_t>(a << 8 | set[wn_bl]), bottom, w->col);
  vid_hline(w->col + 1, bottom, set[wn_bottom_edge], a, w->width);
  vid_putcell(0, static_cast<uint16_t>(a << 8 | set[wn_br]), bottom, right);
}

// The top window off the screen and the stack: its save area back, the cursor back, its
// blocks freed.
void take_down(wn_window* w) {
  wns_savres(w->page, w->row, w->col, w->width + 2, w->row + w->height + 1, w->save, 0, 0);
  vid_locate(static_cast<uint8_t>(w->page), w->old_row, w->old_col);
  wn.wn_top = w->below;
  if (wn.wn_top) wn.wn_top->above = nullptr;
  const uint16_t save = w->save, self = w->self;
  w->check = 0;  // a copy of the handle kept elsewhere no longer passes
  wn_free(save);
  wn_free(self);
}

}  // namespace

wn_window* wn_open(int page, int row, int col, int width, int height, int attr, int border_attr) {
  if (!frame_fits(page, row, col, width, height)) return nullptr;
  (void)vid_segment();
  wn_window* w = new_record(width, height);
  if (!w) return nullptr;
  w->col = static_cast<int16_t>(col);
  w->row = static_cast<int16_t>(row);
  w->width = static_cast<int16_t>(width);
  w->height = static_cast<int16_t>(height);
  w->border = 2;
  w->cur_col = w->cur_row = 1;
  w->attr = wn_map_attr(static_cast<uint8_t>(attr));
  w->border_attr = wn_map_attr(static_cast<uint8_t>(border_attr));
  w->page = static_cast<uint16_t>(page);
  w->clear_mode = 2;
  int old_row = 0, old_col = 0;
  vid_getcursor(static_cast<uint8_t>(page), old_row, old_col);
  w->old_row = static_cast<int16_t>(old_row);
  w->old_col = static_cast<int16_t>(old_col);

  w->below = wn.wn_top;
  if (wn.wn_top) wn.wn_top->above = w;
  wn.wn_top = w;
  wns_savres(page, row, col, width + 2, row + height + 1, w->save, 0, 1);
  w->check = w->save;
  draw_frame(w, wn.border_set);
  if (!wn_clr(w)) {  // no room for the row of blanks: as if it had never opened
    take_down(w);
    return nullptr;
  }
  vid_park_cursor();
  return w;
}

int wn_close(wn_window* w) {
  wn_check(w, "wn_close");
  wn.wn_closing = 1;
  const int raised = wn_raise(w);
  wn.wn_closing = 0;
  if (!raised) return 0;
  take_down(w);
  return 1;
}

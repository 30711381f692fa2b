// Raising a window to the top of the stack: the windows over it are lifted off an off-screen
// image of the screen, put back without it, and it goes back on top; the image is then shown
// in one copy, so no step in between is ever on the screen. Every write checks its handle and
// raises its window here first.
#include "fileutil/windows/wn_internal.h"
#include "lib/screen/video.h"

namespace {

constexpr int image_level = 1;

// Whether q's frame touches w's. The extents are compared inclusively and w's reaches one
// cell further, so neighbours count too: a needless raise costs a copy, a missed one would
// leave w hidden.
bool overlaps(const wn_window* w, const wn_window* q) {
  const int w_right = w->col + w->width + 2, w_bottom = w->row + w->height + 2;
  const int q_right = q->col + q->width + 1, q_bottom = q->row + q->height + 1;
  return !(q_right < w->col || q->col > w_right || q_bottom < w->row || q->row > w_bottom);
}

bool covered(const wn_window* w) {
  for (const wn_window* q = w->above; q; q = q->above) {
    if (overlaps(w, q)) return true;
  }
  return false;
}

// Parking blocks for every window from the top down to w; on failure none is kept.
bool take_lift_blocks(wn_window* w) {
  for (wn_window* q = wn.wn_top;; q = q->below) {
    q->lift_seg = wn_alloc(wn_frame_bytes(q));
    q->lift_off = 0;
    if (q->lift_seg == 0) {
      for (wn_window* r = wn.wn_top; r != q; r = r->below) {
        wn_free(r->lift_seg);
        r->lift_seg = 0;
      }
      return false;
    }
    if (q == w) return true;
  }
}

// What lies under q goes into its save area, q's own cells onto the image.
void put_back(wn_window* q, uint16_t image_seg, uint16_t image_off) {
  wn_frame_copy(q, image_seg, image_off, q->save, 1);
  wn_frame_copy(q, image_seg, image_off, q->lift_seg, 0);
  wn_free(q->lift_seg);
  q->lift_seg = 0;
}

// The screen cursor at the logical cursor, or parked when the window is not synchronised.
void place_cursor(const wn_window* w) {
  vid_locate(static_cast<uint8_t>(w->page), w->row + w->cur_row, w->col + w->cur_col);
  if (!w->sync) vid_park_cursor();
}

void move_to_top(wn_window* w) {
  if (w->below) w->below->above = w->above;
  w->above->below = w->below;
  wn.wn_top->above = w;
  w->below = wn.wn_top;
  w->above = nullptr;
  wn.wn_top = w;
}

}  // namespace

int wn_raise(wn_window* w) {
  if (w == wn.wn_top) return 1;
  if (!wn.wn_closing && !covered(w)) return 1;
  // Every block is taken before the image is touched, so running out changes nothing.
  if (!take_lift_blocks(w)) return 0;
  // The image goes to and from video memory in one copy whatever the program chose for its
  // own saves: through the BIOS a cell at a time, every step in between would show.
  const uint8_t program_direct = vid.direct_video;
  vid.direct_video = 1;
  if (!scr_save(image_level)) {
    vid.direct_video = program_direct;
    for (wn_window* q = wn.wn_top;; q = q->below) {
      wn_free(q->lift_seg);
      q->lift_seg = 0;
      if (q == w) break;
    }
    return 0;
  }
  const uint16_t seg = scr_levels[image_level].segment, off = scr_levels[image_level].offset;
  for (wn_window* q = wn.wn_top;; q = q->below) {
    wn_frame_copy(q, seg, off, q->lift_seg, 1);
    wn_frame_copy(q, seg, off, q->save, 0);
    if (q == w) break;
  }
  for (wn_window* q = w->above; q; q = q->above) put_back(q, seg, off);
  move_to_top(w);
  put_back(w, seg, off);
  (void)scr_restore(image_level);
  vid.direct_video = program_direct;
  // After the copy: a screen restore through the BIOS would move the cursor again.
  place_cursor(w);
  return 1;
}

int wn_check_and_raise(wn_window* w, const char* name) {
  wn_check(w, name);
  return wn_raise(w);
}

int wn_activate(wn_window* w) { return wn_check_and_raise(w, "wn_activate"); }

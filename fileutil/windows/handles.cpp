// The window library's state, the handle check and its report, the DOS blocks, the monochrome
// attribute mapping, the border set and the retrace choice.
#include <cstring>

#include "fileutil/windows/wn_internal.h"
#include "lib/screen/console.h"
#include "lib/screen/video.h"
#include "pc/dos.h"

wn_state wn;

void wn_bad_handle(const char* name) {
  vid_clear_attr(7);
  vid_locate(0, 0, 0);
  con_printf("%s called with a bad handle!!\n", name);
  pc::dos_terminate(1);
}

void wn_check(const wn_window* w, const char* name) {
  // Looked up among the open windows before any field is read, so a closed, null or foreign
  // handle never has its memory read.
  for (const wn_window* q = wn.wn_top; q; q = q->below) {
    if (q == w) {
      if (q->check == q->save) return;
      break;
    }
  }
  wn_bad_handle(name);
}

uint8_t wn_map_attr(uint8_t attr) {
  if (vid.adapter_kind == 0 || vid.adapter_kind == 1) return attr;
  int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  const int rest = attr & 0x88;  // intensity and blink stay as they were
  if (fg == 1) {
    bg = 0;
    if (vid.adapter_kind == 2) fg = 7;
  } else if (fg == 7) {
    bg = 0;
  } else if (fg != 0) {
    fg = 7;
  }
  if (bg == 7) {
    fg = 0;  // reverse video
  } else {
    bg = 0;
  }
  return static_cast<uint8_t>(fg | bg << 4 | rest);
}

void wn_border(uint8_t top_left, uint8_t top_right, uint8_t top, uint8_t side, uint8_t bottom_left,
               uint8_t bottom_right, uint8_t bottom) {
  const uint8_t set[7] = {top_left, top_right, top, side, bottom_left, bottom_right, bottom};
  std::memcpy(wn.border_set, set, sizeof set);
}

void wn_retrace(int flag) {
  (void)vid_segment();
  if (vid.adapter_kind == 2 || vid.adapter_kind == 7) return;
  if (!wn.ega_decided) {
    wn.ega = vid.adapter_kind == 1;
    wn.ega_decided = true;
  }
  vid.retrace_mode = flag ? 8 : 1;
  // On an EGA, kind 0 turns the synchronised copies on and kind 1 off.
  if (wn.ega) vid.adapter_kind = flag ? 0 : 1;
}

uint16_t wn_alloc(uint32_t bytes) {
  uint32_t paragraphs = (bytes + 15) / 16;
  if (paragraphs == 0) paragraphs = 1;
  if (paragraphs > 0xFFFF) return 0;
  uint16_t segment = 0;
  if (pc::dos_alloc(static_cast<uint16_t>(paragraphs), segment) != 0) return 0;
  return segment;
}

void wn_free(uint16_t segment) {
  if (segment != 0) (void)pc::dos_free(segment);
}

void wn_reset() { wn = {}; }

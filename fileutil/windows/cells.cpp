// Cell copies between a screen page and DOS memory: the window library's only way onto the
// screen besides the BIOS cell writes of borders and titles.
#include "fileutil/windows/wn_internal.h"
#include "lib/screen/video.h"

namespace {

constexpr int row_bytes = 160;
constexpr int page_bytes = 4096;

// On a CGA colour adapter (kind 0) a plain copy would show snow, so it waits for the retrace.
void copy(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off, uint16_t bytes) {
  if (vid.adapter_kind == 0) {
    vid_copy_synced(src_seg, src_off, dst_seg, dst_off, bytes);
  } else {
    far_copy(src_seg, src_off, dst_seg, dst_off, bytes);
  }
}

}  // namespace

void wns_savres(int page, int row, int col, int cells, int last_row, uint16_t buf_seg,
                uint16_t buf_off, int direction) {
  if (page < 0 || page > 4 || row < 0 || row > 24 || col < 0 || col > 79 || cells < 0 ||
      col + cells > 80 || last_row > 24) {
    wn_bad_handle("wns_savres");
  }
  const uint16_t screen = vid_segment();
  const uint16_t bytes = static_cast<uint16_t>(cells * 2);
  for (int r = row; r <= last_row; ++r) {
    const auto at = static_cast<uint16_t>(page * page_bytes + r * row_bytes + col * 2);
    if (direction) {
      copy(screen, at, buf_seg, buf_off, bytes);
    } else {
      copy(buf_seg, buf_off, screen, at, bytes);
    }
    buf_off = static_cast<uint16_t>(buf_off + bytes);
  }
}

uint32_t wn_frame_bytes(const wn_window* w) {
  return static_cast<uint32_t>(w->width + 2) * static_cast<uint32_t>(w->height + 2) * 2;
}

void wn_frame_copy(const wn_window* w, uint16_t image_seg, uint16_t image_off, uint16_t block_seg,
                   int to_block) {
  const auto bytes = static_cast<uint16_t>((w->width + 2) * 2);
  uint16_t block_off = 0;
  for (int r = w->row; r <= w->row + w->height + 1; ++r) {
    const auto at = static_cast<uint16_t>(image_off + r * row_bytes + w->col * 2);
    if (to_block) {
      far_copy(image_seg, at, block_seg, block_off, bytes);
    } else {
      far_copy(block_seg, block_off, image_seg, at, bytes);
    }
    block_off = static_cast<uint16_t>(block_off + bytes);
  }
}

// Whole-screen saves by level: each level holds at most one 4000-byte image in a DOS block of
// its own, copied from video memory directly (in retrace-synchronised pieces on a colour adapter
// without EGA) or, before vid_setup, cell by cell through the BIOS.
#include "lib/screen/video.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/video.h"

scr_level scr_levels[scr_level_count] = {};

namespace {

constexpr uint16_t status_port = 0x3DA;
constexpr uint8_t display_enable = 0x01;  // set during a horizontal retrace
constexpr uint8_t vertical_retrace = 0x08;
// The status port toggles, so the waits end after a read or two; the bound only guards against
// a display that never shows the edge.
constexpr int max_status_reads = 100000;

void wait_while(uint8_t mask, bool set) {
  for (int i = 0; i < max_status_reads; ++i) {
    bool is_set = (pc::port_in(status_port) & mask) != 0;
    if (is_set != set) return;
  }
}

// One image between video memory and a buffer, as the adapter needs it.
void copy_image(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off) {
  uint8_t old_mode = vid.retrace_mode;
  vid.retrace_mode = 1;
  if (vid.adapter_kind != 0) {
    far_copy(src_seg, src_off, dst_seg, dst_off, scr_image_bytes);
  } else {
    // Twelve pieces of two rows, then the last row.
    constexpr uint16_t piece = 320;
    uint16_t done = 0;
    for (int i = 0; i < 12; ++i, done += piece) {
      vid_copy_synced(src_seg, static_cast<uint16_t>(src_off + done), dst_seg,
                      static_cast<uint16_t>(dst_off + done), piece);
    }
    vid_copy_synced(src_seg, static_cast<uint16_t>(src_off + done), dst_seg,
                    static_cast<uint16_t>(dst_off + done), scr_image_bytes - done);
  }
  vid.retrace_mode = old_mode;
}

void store_word(uint16_t seg, uint16_t off, uint16_t word) {
  pc::mem(seg, off)[0] = static_cast<uint8_t>(word & 0xFF);
  pc::mem(seg, static_cast<uint16_t>(off + 1))[0] = static_cast<uint8_t>(word >> 8);
}

uint16_t load_word(uint16_t seg, uint16_t off) {
  return static_cast<uint16_t>(pc::mem(seg, off)[0] |
                               pc::mem(seg, static_cast<uint16_t>(off + 1))[0] << 8);
}

// Screen to buffer (save) or back (restore) through the BIOS, cell by cell; the cursor is
// left at row 24, column 79.
void copy_cells(const scr_level& level, bool save) {
  uint16_t off = level.offset;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col, off = static_cast<uint16_t>(off + 2)) {
      if (save) {
        store_word(level.segment, off, vid_readcell(0, row, col));
      } else {
        vid_putcell(0, load_word(level.segment, off), row, col);
      }
    }
  }
}

void free_level(scr_level& level) {
  if (level.block != 0) (void)pc::dos_free(level.block);
  level = {};
}

bool valid_level(int level) { return level >= 0 && level < scr_level_count; }

}  // namespace

void far_copy(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off,
              uint16_t count) {
  pc::mem_copy(src_seg, src_off, dst_seg, dst_off, count);
  if (dst_seg >= 0xA000) pc::video_touch();
}

void vid_copy_synced(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off,
                     uint16_t count) {
  uint16_t words = count / 2;
  if (words == 0) return;
  if (vid.retrace_mode == 1) {
    for (uint16_t i = 0; i < words; ++i) {
      if ((pc::port_in(status_port) & vertical_retrace) == 0) {
        wait_while(display_enable, true);
        wait_while(display_enable, false);
      }
      uint16_t step = static_cast<uint16_t>(i * 2);
      pc::mem_copy(src_seg, static_cast<uint16_t>(src_off + step), dst_seg,
                   static_cast<uint16_t>(dst_off + step), 2);
    }
  } else {
    wait_while(vertical_retrace, true);
    wait_while(vertical_retrace, false);
    pc::mem_copy(src_seg, src_off, dst_seg, dst_off, static_cast<uint32_t>(words) * 2);
  }
  if (dst_seg >= 0xA000) pc::video_touch();
}

int scr_save(int level) {
  if (!valid_level(level)) return 0;
  scr_level& slot = scr_levels[level];
  free_level(slot);
  uint16_t segment = 0;
  if (pc::dos_alloc(scr_block_paragraphs, segment) != 0) return 0;
  slot = {segment, 0, segment};
  if (vid.direct_video == 0) {
    copy_cells(slot, true);
  } else {
    copy_image(vid_segment(), 0, slot.segment, slot.offset);
  }
  return 1;
}

int scr_restore(int level) {
  if (!valid_level(level) || scr_levels[level].block == 0) return 0;
  scr_level& slot = scr_levels[level];
  if (vid.direct_video == 0) {
    copy_cells(slot, false);
  } else {
    copy_image(slot.segment, slot.offset, vid_segment(), 0);
  }
  free_level(slot);
  return 1;
}

// The one-megabyte real-mode address space of the stand-in PC: conventional memory, where the
// DOS pool hands out blocks, and the text video memory at B000h and B800h.
#include "pc/memory.h"

#include <algorithm>
#include <cstring>

#include "pc/video.h"

namespace pc {
namespace {

constexpr uint32_t address_mask = address_space_size - 1;
// A segment's worth of slack past the top: a pointer taken just below 1 MB may still be used
// for a 64 KB run without leaving the array (real mode would wrap; callers bound their copies).
constexpr uint32_t slack = 0x10000;
alignas(64) uint8_t space[address_space_size + slack];
constexpr uint32_t video_start = 0xB0000, video_end = 0xC0000;

uint32_t linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} * 16 + offset) & address_mask;
}

}  // namespace

uint8_t* mem(uint16_t segment, uint16_t offset) { return &space[linear(segment, offset)]; }

void mem_copy(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off,
              uint32_t count) {
  uint32_t src = linear(src_seg, src_off);
  uint32_t dst = linear(dst_seg, dst_off);
  // A copy onto the text video memory is a change of the screen like any other.
  uint64_t end = uint64_t{dst} + count;
  bool onto_video =
      count > 0 && ((dst < video_end && end > video_start) || end > address_space_size);
  while (count > 0) {
    uint32_t run = std::min({count, address_space_size - src, address_space_size - dst});
    std::memmove(&space[dst], &space[src], run);
    count -= run;
    src = (src + run) & address_mask;
    dst = (dst + run) & address_mask;
  }
  if (onto_video) video_touch();
}

void mem_reset() { std::memset(space, 0, sizeof space); }

}  // namespace pc

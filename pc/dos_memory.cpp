// INT 21h 48h/49h/4Ah: the bounded pool of conventional memory, in 16-byte paragraphs. The
// program's own block (its PSP) comes first, the free memory after it; blocks are handed out
// first fit and freed neighbours merge, so running out is as real as on the PC.
#include <algorithm>
#include <vector>

#include "pc/dos.h"
#include "pc/internal/dos_internal.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr uint32_t program_segment = 0x0060;     // just above DOS's own low memory
constexpr uint32_t program_paragraphs = 0x1000;  // 64 KB for the program
constexpr uint32_t top_segment = 0xA000;         // 640 KB: video memory starts here

struct Block {
  uint32_t segment;
  uint32_t size;
  bool used;
};
std::vector<Block> blocks;  // in address order, covering the pool without gaps

int find_block(uint16_t segment) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].segment == segment && blocks[i].used) return static_cast<int>(i);
  }
  return -1;
}

void merge_free() {
  for (size_t i = 0; i + 1 < blocks.size();) {
    if (!blocks[i].used && !blocks[i + 1].used) {
      blocks[i].size += blocks[i + 1].size;
      blocks.erase(blocks.begin() + static_cast<long>(i) + 1);
    } else {
      ++i;
    }
  }
}

uint32_t largest_free() {
  uint32_t largest = 0;
  for (const Block& b : blocks) {
    if (!b.used) largest = std::max(largest, b.size);
  }
  return largest;
}

// Cuts block i to size paragraphs, the rest becoming a free block after it.
void split(size_t i, uint32_t size) {
  if (blocks[i].size == size) return;
  Block rest{blocks[i].segment + size, blocks[i].size - size, false};
  blocks[i].size = size;
  blocks.insert(blocks.begin() + static_cast<long>(i) + 1, rest);
}

void report(uint16_t* largest, uint32_t value) {
  if (largest) *largest = static_cast<uint16_t>(std::min<uint32_t>(value, 0xFFFF));
}

}  // namespace

void pool_reset() {
  uint32_t room = top_segment - program_segment - program_paragraphs;
  uint32_t wanted = machine_settings().memory_paragraphs;
  uint32_t free_size = wanted == 0 ? room : std::min(wanted, room);
  blocks.clear();
  blocks.push_back({program_segment, program_paragraphs, true});
  if (free_size > 0) blocks.push_back({program_segment + program_paragraphs, free_size, false});
}

// A block of no paragraphs would share its segment with the block after it, so every block
// holds at least one.
static uint32_t block_size(uint16_t paragraphs) { return std::max<uint32_t>(paragraphs, 1); }

int dos_alloc(uint16_t paragraphs, uint16_t& segment, uint16_t* largest) {
  uint32_t size = block_size(paragraphs);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].used || blocks[i].size < size) continue;
    split(i, size);
    blocks[i].used = true;
    segment = static_cast<uint16_t>(blocks[i].segment);
    return 0;
  }
  report(largest, largest_free());
  return -err_no_memory;
}

int dos_free(uint16_t segment) {
  int i = find_block(segment);
  if (i < 0) return -err_invalid_block;
  blocks[static_cast<size_t>(i)].used = false;
  merge_free();
  return 0;
}

int dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
  int found = find_block(segment);
  if (found < 0) return -err_invalid_block;
  size_t i = static_cast<size_t>(found);
  uint32_t size = block_size(paragraphs);
  uint32_t room = blocks[i].size;
  if (i + 1 < blocks.size() && !blocks[i + 1].used) room += blocks[i + 1].size;
  if (size > room) {
    report(largest, room);
    return -err_no_memory;
  }
  if (room > blocks[i].size) {  // take the free neighbour in, then give back what is not wanted
    blocks[i].size = room;
    blocks.erase(blocks.begin() + static_cast<long>(i) + 1);
  }
  split(i, size);
  merge_free();
  return 0;
}

uint16_t dos_program_segment() { return static_cast<uint16_t>(program_segment); }

uint32_t dos_free_paragraphs() { return largest_free(); }

}  // namespace pc

// The PC's one-megabyte real-mode address space: conventional memory, where DOS hands out
// blocks, and the text video memory at segments B000h and B800h.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint32_t address_space_size = 0x100000;

// Pointer to the byte at segment:offset (real-mode address segment * 16 + offset, wrapped to
// 1 MB). Valid until the machine is reset; callers bound their own copies.
uint8_t* mem(uint16_t segment, uint16_t offset);

// Plain byte copy between two real-mode addresses, with the 1 MB wrap applied per byte run.
void mem_copy(uint16_t src_seg, uint16_t src_off, uint16_t dst_seg, uint16_t dst_off,
              uint32_t count);

// Power-on: every byte of the address space back to 0.
void mem_reset();

}  // namespace pc

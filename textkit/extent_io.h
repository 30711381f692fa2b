// The block SPLIT, RECOMBINE and BLOCK stream through, and a write that must take every byte.
#pragma once
#include <cstdint>

// Large enough that the DOS layer hands reads and writes straight to the host.
constexpr uint32_t extent_buffer_size = 1 << 20;
uint8_t* extent_buffer();

// Writes count bytes (nothing for 0, which DOS would take as "cut the file here"); false
// when fewer were taken (a full disk) or the write failed.
bool write_all(int fd, const uint8_t* bytes, uint32_t count);

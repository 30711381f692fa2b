// CRC-32 (the IEEE polynomial of zip and PNG) of a byte run, for fingerprints of records.
// Header-only, so that the tools beside the suite share it.
#pragma once
#include <cstddef>
#include <cstdint>

// The CRC of data (count bytes) continued from crc (0 to start).
inline uint32_t crc32_update(uint32_t crc, const uint8_t* data, size_t count) {
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

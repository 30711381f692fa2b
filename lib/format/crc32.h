// CRC-32 (the IEEE polynomial of zip and PNG) of a byte run, for fingerprints of records.
// Header-only, so that the tools beside the suite share it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace crc32_detail {

// The CRC of each byte value alone, made when the program is compiled: a byte a table look-up
// instead of eight shifts (an Auto Delete pass takes the CRC of every record it deletes).
constexpr std::array<uint32_t, 256> make_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    table[n] = c;
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> table = make_table();

}  // namespace crc32_detail

// The CRC of data (count bytes) continued from crc (0 to start).
inline uint32_t crc32_update(uint32_t crc, const uint8_t* data, size_t count) {
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = crc32_detail::table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// CRC-32 (the IEEE polynomial of zip and PNG) of a byte run, for fingerprints of records and
// the seals of the undo journal's lines. Header-only, its tables made when the program is compiled.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace crc32_detail {

// The CRC of each byte value alone, and of each byte value followed by k zero bytes (table k),
// made when the program is compiled: eight bytes cost eight independent look-ups instead of a
// chain of eight (an Auto Delete pass takes the CRC of every record it deletes, and of every
// journal line).
using tables_t = std::array<std::array<uint32_t, 256>, 8>;

constexpr tables_t make_tables() {
  tables_t t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    t[0][n] = c;
  }
  for (int k = 1; k < 8; ++k)
    for (uint32_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

inline constexpr tables_t tables = make_tables();

}  // namespace crc32_detail

// The CRC of data (count bytes) continued from crc (0 to start).
inline uint32_t crc32_update(uint32_t crc, const uint8_t* data, size_t count) {
  const auto& t = crc32_detail::tables;
  crc = ~crc;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint32_t lo = crc ^ (uint32_t{data[i]} | uint32_t{data[i + 1]} << 8 |
                         uint32_t{data[i + 2]} << 16 | uint32_t{data[i + 3]} << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][data[i + 4]] ^ t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
  }
  for (; i < count; ++i) crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

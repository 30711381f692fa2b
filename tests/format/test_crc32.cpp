// CRC-32 against the values every zip and PNG reader agrees on, and continued over pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/format/crc32.h"

namespace {

uint32_t crc_of(const std::string& s) {
  return crc32_update(0, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(Crc32, KnownValues) {
  struct Case {
    std::string text;
    uint32_t crc;
  } cases[] = {
      {"", 0},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(256, '\0'), 0x0D968558u},
  };
  for (const Case& c : cases) EXPECT_EQ(crc_of(c.text), c.crc) << c.text.size() << " bytes";
}

TEST(Crc32, ContinuesAcrossPiecesAsOverTheWhole) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>(i * 37 + 11);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t cut : {size_t{0}, size_t{1}, size_t{237}, size_t{299}, text.size()})
    EXPECT_EQ(crc32_update(crc32_update(0, p, cut), p + cut, text.size() - cut), crc_of(text))
        << cut;
}

// The bit-by-bit definition, for every length up to a record and a journal line beyond it,
// from every starting byte of an 8-byte step.
uint32_t crc_bitwise(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

TEST(Crc32, AgreesWithTheBitwiseDefinitionAtEveryLengthAndStart) {
  uint8_t bytes[320];
  for (size_t i = 0; i < sizeof bytes; ++i)
    bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 3) * 7 + 1);
  for (size_t start = 0; start < 8; ++start)
    for (size_t n = 0; n + start <= 300; ++n)
      ASSERT_EQ(crc32_update(0, bytes + start, n), crc_bitwise(bytes + start, n))
          << start << " " << n;
}

}  // namespace

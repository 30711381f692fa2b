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
    EXPECT_EQ(crc32_update(crc32_update(0, p, cut), p + cut, text.size() - cut), crc_of(text)) << cut;
}

}  // namespace

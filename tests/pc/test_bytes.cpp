// The shared byte helpers: letter case changes a-z and A-Z only (never a byte above 127, nor a
// key value outside a byte), and words are stored low byte first.
#include <gtest/gtest.h>

#include "pc/bytes.h"

TEST(Bytes, CaseChangesOnlyAsciiLettersForEveryByteAndType) {
  for (int b = 0; b < 256; ++b) {
    bool lower = b >= 'a' && b <= 'z', upper = b >= 'A' && b <= 'Z';
    EXPECT_EQ(pc::ascii_upper(b), lower ? b - 32 : b) << b;
    EXPECT_EQ(pc::ascii_lower(b), upper ? b + 32 : b) << b;
    EXPECT_EQ(pc::ascii_is_letter(b), lower || upper) << b;
    // The same byte as a (signed) char and as uint8_t gives the same byte back.
    char c = static_cast<char>(b);
    EXPECT_EQ(static_cast<uint8_t>(pc::ascii_upper(c)), static_cast<uint8_t>(lower ? b - 32 : b))
        << b;
    EXPECT_EQ(pc::ascii_upper(static_cast<uint8_t>(b)), static_cast<uint8_t>(lower ? b - 32 : b))
        << b;
  }
  // Key values: extended keys (above 255) and -1 pass through.
  for (int key : {-1, 0x161, 0x3B00, 0x7A00 | 'a'}) EXPECT_EQ(pc::ascii_upper(key), key);
  EXPECT_EQ(pc::ascii_upper_text("tsMail.dat \x84z"), "TSMAIL.DAT \x84Z");
}

TEST(Bytes, WordsAreLittleEndian) {
  for (uint16_t w : {0x0000, 0x00FF, 0xFF00, 0x1234, 0xFFFF}) {
    uint8_t b[3] = {0, 0, 0xAA};
    pc::put_word(b, w);
    EXPECT_EQ(b[0], w & 0xFF);
    EXPECT_EQ(b[1], w >> 8);
    EXPECT_EQ(b[2], 0xAA);  // nothing past the word
    EXPECT_EQ(pc::get_word(b), w);
  }
}

// The CP437 glyph table: known glyphs, the upper half against the C library's own IBM437
// converter when it has one, the reverse lookup, and UTF-8 encoding.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "pc/host/cp437.h"

namespace {

// Starts from an empty string, so the result holds exactly the bytes that the append added for
// this one code.
std::string utf8_of(uint8_t b) {
  std::string s;
  pc::cp437_append_utf8(s, b);
  return s;
}

TEST(Cp437, GlyphsOfTheControlRangeAndBoxes) {
  struct {
    uint8_t byte;
    const char* utf8;
  } cases[] = {{0x00, " "}, {0x01, "☺"}, {0x03, "♥"}, {0x07, "•"}, {0x0A, "◙"},
               {0x0D, "♪"}, {0x10, "►"}, {0x18, "↑"}, {0x1B, "←"}, {0x1F, "▼"},
               {'A', "A"},  {0x7F, "⌂"}, {0x82, "é"}, {0xB3, "│"}, {0xC4, "─"},
               {0xC9, "╔"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFE, "■"}, {0xFF, "\u00a0"}};
  for (const auto& c : cases) EXPECT_EQ(utf8_of(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437, UpperHalfAgreesWithTheHostConverter) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  // iconv_open reports failure as the value -1 cast to its handle type. A host without the table
  // skips the test instead of failing it.
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter on this host";
  for (int b = 0x80; b < 0x100; ++b) {
    char in = static_cast<char>(b), out[8] = {};
    // iconv moves both pointers and lowers both counts as it converts, so they are set afresh for
    // every byte. Afterwards op stands just past the last byte written, which makes out to op the
    // expected text.
    char* ip = &in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << b;
    EXPECT_EQ(utf8_of(static_cast<uint8_t>(b)), std::string(out, op)) << b;
  }
  iconv_close(cd);
}

TEST(Cp437, ReverseLookupRoundTripsTheUpperHalfOnly) {
  for (int b = 0x80; b < 0x100; ++b) {
    EXPECT_EQ(pc::cp437_high_from_unicode(pc::cp437_to_unicode(static_cast<uint8_t>(b))), b);
  }
  // The lookup answers only with codes from 0x80 up: 'A' has a glyph at 0x41 and still gives -1.
  EXPECT_EQ(pc::cp437_high_from_unicode(U'A'), -1);
  EXPECT_EQ(pc::cp437_high_from_unicode(U'\u263A'), -1);  // the smiley of byte 1
  EXPECT_EQ(pc::cp437_high_from_unicode(U'\u20AC'), -1);  // the euro sign has no glyph
}

TEST(Cp437, Utf8EncodingAtTheLengthBoundaries) {
  struct {
    char32_t cp;
    std::string utf8;
  } cases[] = {{0x7F, "\x7f"},
               {0x80, "\xc2\x80"},
               {0x7FF, "\xdf\xbf"},
               {0x800, "\xe0\xa0\x80"},
               {0xFFFF, "\xef\xbf\xbf"},
               {0x10000, "\xf0\x90\x80\x80"},
               {0x10FFFF, "\xf4\x8f\xbf\xbf"}};
  for (const auto& c : cases) {
    // No terminator is counted on: the string is built from the returned length, and four bytes
    // hold the longest encoding, that of 0x10FFFF.
    char buf[4];
    int n = pc::utf8_encode(c.cp, buf);
    EXPECT_EQ(std::string(buf, n), c.utf8) << std::hex << static_cast<uint32_t>(c.cp);
  }
}

}  // namespace

// TEST: the counting rules over blocks of any size, and the screen it leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/textkit/fixture.h"
#include "textkit/count.h"

using namespace textkit_test;

namespace {

text_counts count_in_pieces(const std::string& text, size_t piece) {
  text_counts c;
  for (size_t at = 0; at < text.size(); at += piece) {
    size_t n = std::min(piece, text.size() - at);
    count_block(c, reinterpret_cast<const uint8_t*>(text.data() + at), static_cast<uint32_t>(n));
  }
  return c;
}

// Every text is also counted cut into pieces of 1, 2, 3 and 7 bytes: a word split between
// two blocks is still one word.
TEST(Count, LinesWordsAndCharacters) {
  struct {
    std::string text;
    int64_t lines, words, chars;
  } cases[] = {
      {"", 0, 0, 0},
      {"one two three\r\n", 1, 3, 15},
      {"a b c", 0, 3, 5},
      {"a b c ", 0, 3, 6},
      {"  lead\tand\ttabs  ", 0, 3, 17},
      {"x\ny\rz", 1, 3, 5},
      {"\n\n\n", 3, 0, 3},
      {std::string("a\0b\x1a"
                   "c\xff",
                   6),
       0, 1, 6},  // NUL, Ctrl-Z and high bytes are word bytes
      {"word", 0, 1, 4},
  };
  for (auto& c : cases) {
    for (size_t piece : {size_t{1000}, size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
      text_counts got = count_in_pieces(c.text, piece);
      EXPECT_EQ(got.lines, c.lines) << c.text << " / " << piece;
      EXPECT_EQ(got.words, c.words) << c.text << " / " << piece;
      EXPECT_EQ(got.characters, c.chars) << c.text << " / " << piece;
    }
  }
}

// Counters are 64-bit: past 2^32 they go on counting.
TEST(Count, CountersPast32Bits) {
  text_counts c;
  c.characters = c.lines = c.words = (int64_t{1} << 32) - 1;
  const uint8_t text[] = "a\n";
  count_block(c, text, 2);
  EXPECT_EQ(c.characters, int64_t{1} << 32 | 1);
  EXPECT_EQ(c.lines, int64_t{1} << 32);
  EXPECT_EQ(c.words, int64_t{1} << 32);
}

TEST(Test, ShowsTheCountsOfTheFileAndLeavesItAlone) {
  machine m;
  std::string text = "JOHN SMITH\r\n12 MAIN ST\r\n\x1a";
  m.write_file("LIST.TXT", text);
  m.type("LLIST.TXT\r");
  EXPECT_EQ(m.run_textkit(), 3);  // waits for a key after the counts
  EXPECT_EQ(m.row_text(4), "FILE: LIST.TXT");
  EXPECT_EQ(m.row_text(6), "2 lines");
  EXPECT_EQ(m.row_text(7), "6 words");  // the Ctrl-Z at the end is a word of its own
  EXPECT_EQ(m.row_text(8), "25 characters");
  EXPECT_EQ(m.row_text(23), " Hit any key to continue");
  EXPECT_EQ(m.read_file("LIST.TXT"), text);
}

TEST(Test, EmptyFileAndTheNameOfferedAgain) {
  machine m;
  m.write_file("EMPTY.TXT", "");
  // TEST of the empty file, a key, then VIEW: its form offers the same name.
  m.type("LEMPTY.TXT\r V");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_TRUE(m.screen_has("Filename:   EMPTY.TXT"));
  EXPECT_TRUE(m.printed_on_screen("0 lines\r\n"));
  EXPECT_TRUE(m.printed_on_screen("0 words\r\n"));
  EXPECT_TRUE(m.printed_on_screen("0 characters\r\n"));
}

}  // namespace

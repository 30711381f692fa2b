// CLEAN and ALLCAPS: their byte rules, at block borders too, and the files they write.
#include <gtest/gtest.h>

#include "tests/textkit/fixture.h"
#include "textkit/transforms.h"

using namespace textkit_test;
using namespace std::string_literals;

namespace {

// CLEAN over the text cut into blocks of the given size.
std::string clean_in_blocks(const std::string& text, size_t block) {
  std::string out;
  bool lf_pending = false;
  std::vector<uint8_t> buf(2 * block + 2);
  for (size_t at = 0; at < text.size(); at += block) {
    uint32_t n = static_cast<uint32_t>(std::min(block, text.size() - at));
    uint32_t m =
        clean_block(reinterpret_cast<const uint8_t*>(text.data() + at), n, buf.data(), lf_pending);
    out.append(reinterpret_cast<char*>(buf.data()), m);
  }
  return out;
}

TEST(Clean, LineEndsAndHighBits) {
  struct {
    std::string in, out;
  } cases[] = {
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\rb", "a\r\nb"},
      {"a\r\r\nb", "a\r\n\r\nb"},
      {"a\n\rb", "a\r\n\r\nb"},
      {"\r", "\r\n"},
      {"x\x0c"
       "y\x1az\x00w\x1b"s,
       "xyzw"},  // form feed, Ctrl-Z, NUL, Esc dropped
      {"\tkeep\t", "\tkeep\t"},
      {"\xc1\x8d\xa0\x7f\xff", "A\r\n \x7f\x7f"},  // 193 is A, 141 a line end, 160 a blank
      {"a\r\x8a"
       "b",
       "a\r\n\r\nb"},          // 138 after a CR is not its LF
      {"a\x8d\nb", "a\r\nb"},  // a high-bit CR takes the LF after it
      {"\x89\x8a", "\t\r\n"},
      {"\xe9\x82\x8d",
       "i\r\n"},  // Latin-1 é is i; the PC set's é a dropped control byte, its ì a CR
      {"", ""},
  };
  for (auto& c : cases) {
    for (size_t block : {size_t{4096}, size_t{1}, size_t{2}, size_t{3}}) {
      EXPECT_EQ(clean_in_blocks(c.in, block), c.out) << c.in << " / " << block;
    }
  }
}

TEST(Clean, TheFileItWrites) {
  // A CR LF astride the 128 KB read blocks still gives one line end.
  std::string in(128 * 1024 - 1, 'a');
  in += "\r\nb\n\x1a";
  EXPECT_EQ(copy_with(choose_clean, in), std::string(128 * 1024 - 1, 'a') + "\r\nb\r\n");
}

TEST(Allcaps, EveryByteAndTheFileItWrites) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string want = all;
  for (char& c : want)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  std::string data = all;
  upper_block(reinterpret_cast<uint8_t*>(data.data()), 256);
  EXPECT_EQ(data, want);
  EXPECT_EQ(copy_with(choose_allcaps, "Main St. 12b\r\n"), "MAIN ST. 12B\r\n");
  // Lengths that are no multiple of 512 and NUL bytes come out exactly as long as they went in.
  for (size_t n : {size_t{1}, size_t{511}, size_t{513}, size_t{300000}}) {
    std::string in(n, 'q');
    in[0] = '\0';
    std::string out = std::string(n, 'Q');
    out[0] = '\0';
    EXPECT_EQ(copy_with(choose_allcaps, in), out) << n;
  }
  EXPECT_EQ(copy_with(choose_allcaps, all + all), want + want);
}

}  // namespace

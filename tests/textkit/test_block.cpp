// BLOCK's copy (a file without its first n bytes) and the reading of the typed counts of
// SPLIT and BLOCK.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "tests/textkit/fixture.h"
#include "textkit/extent.h"

using namespace textkit_test;

namespace {

TEST(BlockCopy, StripsTheFirstBytes) {
  const std::string text = "0123456789abcdefghijklmno";  // 25 bytes
  const std::string big(3 * (1 << 20) + 17, 'q');
  struct {
    std::string source;
    int64_t skip;
    std::string expected;
  } cases[] = {
      {text, 10, text.substr(10)},
      {text, 0, text},
      {text, 24, "o"},
      {text, 25, ""},
      {text, 1000, ""},
      {text, INT64_MAX, ""},
      {"", 0, ""},
      {std::string("\0\x1a\xff\r\n", 5), 1, std::string("\x1a\xff\r\n", 4)},
      {big, 5, big.substr(5)},
  };
  for (auto& c : cases) {
    TextkitMachine m;
    m.write_file("SRC.TXT", c.source);
    op_result end{};
    m.run([&] {
      int src = pc::dos_open("SRC.TXT", pc::open_read);
      int out = pc::dos_create("OUT.TXT");
      end = block_copy(src, out, c.skip);
      pc::dos_close(out);
      pc::dos_close(src);
    });
    EXPECT_EQ(end, op_result::done) << c.skip;
    EXPECT_TRUE(m.read_file("OUT.TXT") == c.expected) << c.source.size() << " less " << c.skip;
    EXPECT_EQ(m.read_file("SRC.TXT"), c.source);
  }
}

// A count past 2 GB reaches its byte (a sparse file: no disk is used).
TEST(BlockCopy, CountsPastTwoGigabytes) {
  TextkitMachine m;
  m.write_file("BIG.TXT", "");
  const int64_t size = 0x80000000LL + 16;
  std::filesystem::resize_file(m.folder() + "/BIG.TXT", size);
  {
    std::fstream f(m.folder() + "/BIG.TXT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(size - 6);
    f.write("tail\r\n", 6);
  }
  op_result end{};
  m.run([&] {
    int src = pc::dos_open("BIG.TXT", pc::open_read);
    int out = pc::dos_create("OUT.TXT");
    end = block_copy(src, out, size - 8);
    pc::dos_close(out);
    pc::dos_close(src);
  });
  EXPECT_EQ(end, op_result::done);
  EXPECT_EQ(m.read_file("OUT.TXT"), std::string("\0\0tail\r\n", 8));
}

TEST(BlockCopy, AFailingWriteIsReported) {
  TextkitMachine m;
  m.write_file("SRC.TXT", "some text");
  m.backend.writes_until_failure = 0;
  op_result end{};
  m.run([&] {
    int src = pc::dos_open("SRC.TXT", pc::open_read);
    int out = pc::dos_create("OUT.TXT");
    end = block_copy(src, out, 2);
  });
  EXPECT_EQ(end, op_result::write_error);
}

TEST(TypedCounts, NumberAtTheStartOfTheText) {
  struct {
    const char* text;
    bool plus_run;
    int64_t low, high, expected;
  } cases[] = {
      {"100", false, INT32_MIN, INT32_MAX, 100},
      {"", false, INT32_MIN, INT32_MAX, 0},
      {"abc", false, INT32_MIN, INT32_MAX, 0},
      {"  \t42xyz", false, INT32_MIN, INT32_MAX, 42},
      {"+7", false, INT32_MIN, INT32_MAX, 7},
      {"++7", false, INT32_MIN, INT32_MAX, 0},  // one sign only in the standard conversion
      {"-5", false, INT32_MIN, INT32_MAX, -5},
      {"40000", false, INT32_MIN, INT32_MAX, 40000},  // 32 bits: no longer a negative count
      {"2147483647", false, INT32_MIN, INT32_MAX, INT32_MAX},
      {"2147483648", false, INT32_MIN, INT32_MAX, INT32_MAX},
      {"9999999999", false, INT32_MIN, INT32_MAX, INT32_MAX},
      {"-2147483648", false, INT32_MIN, INT32_MAX, INT32_MIN},
      {"-9999999999", false, INT32_MIN, INT32_MAX, INT32_MIN},
      {" + +\t+10", true, INT64_MIN, INT64_MAX, 10},
      {"++-3", true, INT64_MIN, INT64_MAX, -3},
      {"-+3", true, INT64_MIN, INT64_MAX, 0},
      {"4294967296", true, INT64_MIN, INT64_MAX, 4294967296LL},
      {"9223372036854775807", true, INT64_MIN, INT64_MAX, INT64_MAX},
      {"99999999999999999999", true, INT64_MIN, INT64_MAX, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN, INT64_MAX, INT64_MIN},
      {"-99999999999999999999", true, INT64_MIN, INT64_MAX, INT64_MIN},
  };
  for (auto& c : cases)
    EXPECT_EQ(count_of_text(c.text, c.low, c.high, c.plus_run), c.expected) << c.text;
}

// ---- BLOCK from the menu ----

// The count typed at "How many characters to strip: " (a negative one is asked again; the
// line takes 20 characters, the rest ring the bell) and the output it gives.
TEST(BlockMenu, StripsTheCountTyped) {
  const std::string text = "0123456789abcdefghijklmno";
  struct {
    std::string typed;
    std::string expected;
  } cases[] = {
      {"10\r", text.substr(10)},
      {"\r", text},
      {"+ +3\r", text.substr(3)},
      {"-4\r5\r", text.substr(5)},
      {"25\r", ""},
      {std::string(30, '9') + "\r", ""},
      {"00000000000000000024"
       "999\r",
       "o"},  // the keys past 20 characters are not taken
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("IN.TXT", text);
    m.type("B" + io_names("IN.TXT", "OUT.TXT") + c.typed);
    EXPECT_EQ(m.run_textkit(), 3) << c.typed;  // the keys ran out at "Done. "
    EXPECT_EQ(m.row_text(0).substr(0, 29), "Strip block from from of file");
    EXPECT_EQ(m.row_text(23).substr(0, 31), " Done. Hit any key to continue") << c.typed;
    EXPECT_EQ(m.read_file("OUT.TXT"), c.expected) << c.typed;
    EXPECT_EQ(m.read_file("IN.TXT"), text);
  }
}

}  // namespace

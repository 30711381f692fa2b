// The one fixed-buffer printf: cut to fit with the kept length as result, and nothing shown
// when the format fails.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "lib/io/text_format.h"

namespace {

int format_into(char* buf, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = text_vformat(buf, size, format, args);
  va_end(args);
  return n;
}

}  // namespace

TEST(TextFormat, CutsToFitAndAnswersTheLengthKept) {
  struct Case {
    size_t size;
    int kept;
    const char* text;
  } cases[] = {
      {16, 9, "ab|42|xyz"}, {10, 9, "ab|42|xyz"}, {9, 8, "ab|42|xy"}, {2, 1, "a"}, {1, 0, ""}};
  for (const Case& c : cases) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(format_into(buf, c.size, "%s|%d|%s", "ab", 42, "xyz"), c.kept) << c.size;
    EXPECT_EQ(std::string(buf), c.text) << c.size;
    if (c.size < sizeof buf) {
      EXPECT_EQ(buf[c.size], '#') << "written past the size " << c.size;
    }
  }
}

TEST(TextFormat, AFormatErrorLeavesTheBufferEmpty) {
  // A wide character the C locale cannot convert makes the format fail (EILSEQ).
  char buf[16] = "stale text";
  EXPECT_EQ(format_into(buf, sizeof buf, "x%lsy", L"\x263A"), 0);
  EXPECT_STREQ(buf, "");
}

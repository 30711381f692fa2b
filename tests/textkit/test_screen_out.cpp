// The screen stream that UNCAPS writes through: whatever it leaves out, the screen (cells,
// attributes, cursor) ends exactly as when every byte goes through the teletype.
#include <gtest/gtest.h>

#include <random>

#include "lib/screen/video.h"
#include "pc/video.h"
#include "tests/textkit/fixture.h"
#include "textkit/screen_out.h"

using namespace textkit_test;

namespace {

struct screen_end {
  std::vector<std::string> text, attrs;
  int row, col;
  size_t bytes_shown;  // bytes that went through the teletype
};

// The screen after text, written through screen_out (cut) or byte for byte as con_puts does.
screen_end after(const std::string& text, bool through_stream, bool header) {
  machine m;
  vid_setup();
  vid_fill(0, 0, 80, 25, vid.attr_screen);
  if (header) vid_fill(0, 0, 80, 1, vid.attr_header);
  pc::bios_set_cursor(0, 3, 7);
  if (through_stream) {
    static screen_out out;
    out = screen_out{};
    for (char c : text) out.put(static_cast<uint8_t>(c));
    out.flush();
  } else {
    for (char c : text) {
      if (c == '\n') pc::bios_teletype(0, '\r');
      if (c != 0) pc::bios_teletype(0, static_cast<uint8_t>(c));
    }
  }
  screen_end e{m.screen_text(), m.screen_attrs(), 0, 0, m.backend.teletype_log.size()};
  uint8_t row, col;
  pc::bios_get_cursor(0, row, col);
  e.row = row;
  e.col = col;
  return e;
}

std::string random_text(std::mt19937& rng, size_t lines, bool lf_only) {
  std::string text;
  for (size_t i = 0; i < lines; ++i) {
    size_t n = rng() % 170;  // some lines wrap, some twice
    for (size_t k = 0; k < n; ++k) text.push_back(static_cast<char>('A' + rng() % 26));
    if (rng() % 7 == 0) text += "\r";
    text += lf_only ? "\n" : "\r\n";
  }
  return text;
}

TEST(ScreenOut, EndsLikeTheWholeStream) {
  std::mt19937 rng(7);
  struct {
    size_t lines;
    bool lf_only, header;
    std::string extra;
    bool shortened;
  } cases[] = {
      {30, false, false, "", false},   // too few line feeds to leave anything out
      {5000, false, false, "", true},  // many buffers, most of each left out
      {5000, true, false, "", true},
      {5000, false, true, "", true},  // a header row: attributes differ until it scrolls away
      {8000, false, false, "\x1b[2J", true},  // a terminal sequence: its buffer is shown whole
      {8000, false, false, "\a\b", true},
      {8000, false, false, std::string("NUL\0INSIDE", 10), true},
  };
  for (auto& c : cases) {
    std::string text = random_text(rng, c.lines, c.lf_only);
    text.insert(text.size() / 2, c.extra);
    text += "LAST LINE WITHOUT END";
    screen_end cut = after(text, true, c.header);
    screen_end whole = after(text, false, c.header);
    EXPECT_EQ(cut.text, whole.text) << c.lines;
    EXPECT_EQ(cut.attrs, whole.attrs) << c.lines;
    EXPECT_EQ(cut.row, whole.row);
    EXPECT_EQ(cut.col, whole.col);
    EXPECT_EQ(cut.bytes_shown < whole.bytes_shown / 2, c.shortened) << c.lines;
  }
}

}  // namespace

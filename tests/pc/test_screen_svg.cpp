// The screen as an SVG picture: the text of each run of one look at its cell, its colours
// from the PC palette (blink as a bright background), the monochrome looks, and the
// characters that XML would take for markup.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pc/host/screen_svg.h"
#include "pc/host/test_backend.h"
#include "pc/video.h"

namespace {

void put(uint8_t row, uint8_t col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    pc::bios_set_cursor(0, row, static_cast<uint8_t>(col + i));
    pc::bios_write_cell(0, static_cast<uint8_t>(text[i]), attr, 1);
  }
}

struct TextRun {
  int x, y;
  std::string fill, text;
  bool underline;
};

std::vector<TextRun> texts(const std::string& svg) {
  std::vector<TextRun> runs;
  std::regex text(R"re(<text x="(\d+)" y="(\d+)" textLength="\d+" lengthAdjust="spacingAndGlyphs" fill="(#[0-9a-f]{6})"( text-decoration="underline")?>([^<]*)</text>)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it)
    runs.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3], (*it)[5], (*it)[4].matched});
  return runs;
}

// The fill of the rectangle that covers the cell, or "" when only the black page does.
std::string background_at(const std::string& svg, int row, int col) {
  std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="16" fill="(#[0-9a-f]{6})"/>)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), rect), end; it != end; ++it) {
    int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]), w = std::stoi((*it)[3]);
    if (y == row * 16 && x <= col * 8 && col * 8 < x + w) return (*it)[4];
  }
  return "";
}

const TextRun* run_at(const std::vector<TextRun>& runs, int row, int col) {
  for (const TextRun& r : runs)
    if (r.y == row * 16 + 12 && r.x == col * 8) return &r;
  return nullptr;
}

TEST(ScreenSvg, ColourCellsAsRunsWithTheirColours) {
  pc::TestMachine m;
  put(0, 0, "HELLO", 0x1F);      // white on blue
  put(0, 5, "A&B<>", 0x4E);      // yellow on red, markup characters
  put(2, 10, "\xC9\xCD\xBB", 0x07);  // box corners as Unicode
  put(3, 0, "BLINK", 0x9F);      // the blink bit: a bright blue background
  std::string svg = pc::screen_svg();
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"400\"", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  std::vector<TextRun> runs = texts(svg);
  const struct {
    int row, col;
    const char *text, *fill, *background;
  } cases[] = {
      {0, 0, "HELLO", "#ffffff", "#0000aa"},
      {0, 5, "A&amp;B&lt;&gt;", "#ffff55", "#aa0000"},
      {2, 10, "╔═╗", "#aaaaaa", ""},
      {3, 0, "BLINK", "#ffffff", "#5555ff"},
  };
  for (const auto& c : cases) {
    const TextRun* r = run_at(runs, c.row, c.col);
    ASSERT_NE(r, nullptr) << c.text;
    EXPECT_EQ(r->text, c.text);
    EXPECT_EQ(r->fill, c.fill) << c.text;
    EXPECT_EQ(background_at(svg, c.row, c.col), c.background) << c.text;
  }
  EXPECT_EQ(runs.size(), 4u) << "blank cells draw no text:\n" << svg;
}

TEST(ScreenSvg, MonochromeLooks) {
  pc::Settings mono;
  mono.adapter = static_cast<uint8_t>(pc::Adapter::mono);
  pc::TestMachine m(mono);
  put(0, 0, "REVERSE", 0x70);
  put(1, 0, "UNDER", 0x01);
  put(2, 0, "BRIGHT", 0x0F);
  put(3, 0, "HIDDEN", 0x00);
  put(4, 0, "NORMAL", 0x07);
  std::string svg = pc::screen_svg();
  std::vector<TextRun> runs = texts(svg);
  ASSERT_EQ(runs.size(), 4u) << svg;
  EXPECT_EQ(runs[0].text, "REVERSE");
  EXPECT_EQ(runs[0].fill, "#000000");
  EXPECT_EQ(background_at(svg, 0, 0), "#aaaaaa");
  EXPECT_EQ(runs[1].text, "UNDER");
  EXPECT_TRUE(runs[1].underline);
  EXPECT_EQ(runs[2].fill, "#ffffff");
  EXPECT_FALSE(runs[2].underline);
  EXPECT_EQ(runs[3].text, "NORMAL");
  EXPECT_EQ(runs[3].fill, "#aaaaaa");
}

}  // namespace

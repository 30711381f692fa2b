// The screen as an SVG picture: the text of each run of one look at its cell and as long as
// its cells, its colours from the PC palette (blink as a bright background), the
// monochrome looks, and the characters that XML would take for markup; and the picture as
// rsvg-convert renders it, each glyph inside its 8 x 16 cell.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"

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
  int x, y, length;
  std::string fill, text;
  bool underline;
};

std::vector<TextRun> texts(const std::string& svg) {
  std::vector<TextRun> runs;
  std::regex text(
      R"re(<text xml:space="preserve" x="(\d+)" y="(\d+)" textLength="(\d+)" lengthAdjust="spacingAndGlyphs" fill="(#[0-9a-f]{6})"( text-decoration="underline")?>([^<]*)</text>)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it)
    runs.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), (*it)[4],
                    (*it)[6], (*it)[5].matched});
  return runs;
}

// The fill of the rectangle that covers the cell, or "" when only the black page does.
std::string background_at(const std::string& svg, int row, int col) {
  std::regex rect(
      R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="16" fill="(#[0-9a-f]{6})"/>)re");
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
  put(0, 0, "HELLO", 0x1F);          // white on blue
  put(0, 5, "A&B<>", 0x4E);          // yellow on red, markup characters
  put(2, 10, "\xC9\xCD\xBB", 0x07);  // box corners as Unicode
  put(3, 0, "BLINK", 0x9F);          // the blink bit: a bright blue background
  std::string svg = pc::screen_svg();
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"400\"", 0),
            0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  std::vector<TextRun> runs = texts(svg);
  const struct {
    int row, col;
    const char *text, *fill, *background;
    int glyphs;
  } cases[] = {
      {0, 0, "HELLO", "#ffffff", "#0000aa", 5},
      {0, 5, "A&amp;B&lt;&gt;", "#ffff55", "#aa0000", 5},
      {2, 10, "╔═╗", "#aaaaaa", "", 3},
      {3, 0, "BLINK", "#ffffff", "#5555ff", 5},
  };
  for (const auto& c : cases) {
    const TextRun* r = run_at(runs, c.row, c.col);
    ASSERT_NE(r, nullptr) << c.text;
    EXPECT_EQ(r->text, c.text);
    EXPECT_EQ(r->length, c.glyphs * 8) << c.text;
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

// The picture as rsvg-convert draws it (a PNG, read as grey levels).
class ScreenSvgRendered : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::run_process({"/bin/sh", "-c", "command -v rsvg-convert"}, "", ".").status != 0)
      GTEST_SKIP() << "rsvg-convert is not installed (Debian: librsvg2-bin)";
  }
  // Renders the screen now shown; false after a failure, with the reason in the test log.
  bool render() {
    f.write("screen.svg", pc::screen_svg());
    testsupport::ProcessResult r =
        testsupport::run_process({"rsvg-convert", "-o", "screen.png", "screen.svg"}, "", f.path());
    EXPECT_EQ(r.status, 0) << r.err;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string png = f.path() + "/screen.png";
    if (!png_image_begin_read_from_file(&image, png.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    grey.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return false;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 400u);
    return image.width == 640 && image.height == 400;
  }
  int at(int x, int y) const { return grey[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
  // The brightest pixel of the rectangle [x0, x1) x [y0, y1).
  int ink(int x0, int x1, int y0, int y1) const {
    int most = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) most = std::max(most, at(x, y));
    return most;
  }
  testsupport::TempFolder f;
  std::vector<uint8_t> grey;
};

// One run of letters in every other column across the whole row: each letter's ink lies in
// its own cell and the blank cells between stay dark, at the end of the row as at its start,
// where a glyph only 0.4 px too wide (14 px DejaVu Sans Mono) puts the letters four cells off.
TEST_F(ScreenSvgRendered, EveryGlyphInItsCell) {
  pc::TestMachine m;
  std::string letters;
  for (int col = 0; col < 80; ++col) letters += col % 2 == 0 ? 'M' : ' ';
  put(1, 0, letters, 0x0F);
  put(3, 0, "TESSALY", 0x0F);
  ASSERT_TRUE(render());
  for (int col = 0; col < 80; ++col) {
    const int x = col * 8;
    if (col % 2 == 0) {
      EXPECT_GT(ink(x, x + 8, 16, 32), 150) << "column " << col;
    } else {
      EXPECT_LT(ink(x + 1, x + 7, 16, 32), 60) << "column " << col;
    }
  }
  for (int col = 0; col < 7; ++col)
    EXPECT_GT(ink(col * 8, col * 8 + 8, 48, 64), 150) << "column " << col;
  EXPECT_LT(ink(57, 120, 48, 64), 60) << "ink past the word's seven cells";
}

// Block glyphs fill exactly their part of the cell, to its edges: a shadow of full blocks down
// a column has no seam between rows, the message bar's half blocks meet the bar.
TEST_F(ScreenSvgRendered, BlocksFillTheirPartOfTheCell) {
  pc::TestMachine m;
  for (uint8_t row = 2; row < 6; ++row) put(row, 10, "\xDB", 0x02);  // green full blocks
  put(8, 0, std::string(80, '\xDC'), 0x07);                          // lower halves
  put(10, 0, std::string(80, '\xDF'), 0x07);                         // upper halves
  ASSERT_TRUE(render());
  for (int y = 32; y < 96; ++y) EXPECT_GT(at(84, y), 60) << "y " << y << ": a seam in the shadow";
  EXPECT_GT(at(80, 32), 60);
  EXPECT_GT(at(87, 95), 60);
  EXPECT_LT(at(79, 40), 10);
  EXPECT_LT(at(88, 40), 10);
  for (int x : {0, 320, 639}) {
    EXPECT_LT(at(x, 8 * 16 + 7), 10) << x;  // a lower half leaves the cell's top dark
    EXPECT_GT(at(x, 8 * 16 + 8), 100) << x;
    EXPECT_GT(at(x, 8 * 16 + 15), 100) << x;
    EXPECT_GT(at(x, 10 * 16), 100) << x;  // an upper half from the cell's top
    EXPECT_GT(at(x, 10 * 16 + 7), 100) << x;
    EXPECT_LT(at(x, 10 * 16 + 8), 10) << x;
  }
}

}  // namespace

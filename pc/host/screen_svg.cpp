// The screen as SVG: per row, background runs as rectangles and text runs placed at their
// first cell. The font size is the one at which DejaVu Sans Mono (what fontconfig, and so
// librsvg, picks for the family below on Linux) is exactly 8 px a glyph, so a run fills its
// cells without help; textLength makes browsers, which honour it, fit any other monospace font
// to the same cells (librsvg ignores it).
#include "pc/host/screen_svg.h"

#include <cstdio>

#include "pc/host/cp437.h"
#include "pc/video.h"

namespace pc {
namespace {

constexpr int cell_w = 8, cell_h = 16;
// DejaVu Sans Mono's advance is 1233/2048 em: 8 px at 8 * 2048 / 1233 px.
constexpr const char* font_size = "13.288";

// The PC's 16 colours in BIOS order.
constexpr const char* palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// How one cell looks: colours as palette indexes, and the monochrome underline.
struct Look {
  int fg, bg;
  bool underline;
  bool operator==(const Look&) const = default;
};

Look look_of(uint8_t attr, bool mono) {
  if (!mono) return {attr & 0x0F, attr >> 4, false};  // blink shows as a bright background
  int fg = attr & 7, bg = (attr >> 4) & 7;
  if (bg == 7 && fg == 0) return {0, 7, false};  // reverse
  if ((attr & 0x77) == 0) return {0, 0, false};  // invisible
  return {(attr & 0x08) ? 15 : 7, 0, fg == 1};   // normal, bright, underlined
}

void append_escaped(std::string& out, uint8_t ch) {
  switch (ch) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    default: cp437_append_utf8(out, ch == 0 ? ' ' : ch);
  }
}

void append_rect(std::string& out, int x, int y, int width, int height, int colour) {
  char buf[128];
  snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x,
           y, width, height, palette[colour]);
  out += buf;
}

// The part of its cell a block glyph covers, in pixels. Blocks are drawn as the rectangles
// they are: a font's block glyph is as wide as its advance and as tall as its ascent and
// descent, neither of which is the cell (window shadows and the message bar's edges would
// show seams).
struct Block {
  int x, y, width, height;
};

bool block_of(uint8_t ch, Block& block) {
  switch (ch) {
    case 0xDB: block = {0, 0, cell_w, cell_h}; return true;               // full block
    case 0xDC: block = {0, cell_h / 2, cell_w, cell_h / 2}; return true;  // lower half
    case 0xDF: block = {0, 0, cell_w, cell_h / 2}; return true;           // upper half
    case 0xDD: block = {0, 0, cell_w / 2, cell_h}; return true;           // left half
    case 0xDE: block = {cell_w / 2, 0, cell_w / 2, cell_h}; return true;  // right half
    default: return false;
  }
}

bool is_block(uint8_t ch) {
  Block ignored;
  return block_of(ch, ignored);
}

void append_text(std::string& out, const uint8_t* cells, int row, int col, int cols,
                 const Look& look) {
  char buf[192];
  // xml:space on each run: Chromium keeps a run's blanks only when the text element says so.
  snprintf(buf, sizeof buf,
           "<text xml:space=\"preserve\" x=\"%d\" y=\"%d\" textLength=\"%d\" "
           "lengthAdjust=\"spacingAndGlyphs\" fill=\"%s\"%s>",
           col * cell_w, row * cell_h + 12, cols * cell_w, palette[look.fg],
           look.underline ? " text-decoration=\"underline\"" : "");
  out += buf;
  for (int c = col; c < col + cols; ++c) append_escaped(out, cells[c * 2]);
  out += "</text>\n";
}

bool blank(uint8_t ch) { return ch == ' ' || ch == 0; }

void append_backgrounds(std::string& out, const uint8_t* cells, int row, bool mono) {
  for (int col = 0; col < screen_cols;) {
    Look look = look_of(cells[col * 2 + 1], mono);
    int end = col + 1;
    while (end < screen_cols && look_of(cells[end * 2 + 1], mono).bg == look.bg) ++end;
    if (look.bg != 0)
      append_rect(out, col * cell_w, row * cell_h, (end - col) * cell_w, cell_h, look.bg);
    col = end;
  }
}

// Block glyphs in their foreground colour; a run of one full-width block and colour is one
// rectangle.
void append_blocks(std::string& out, const uint8_t* cells, int row, bool mono) {
  for (int col = 0; col < screen_cols;) {
    Block block;
    const uint8_t ch = cells[col * 2];
    if (!block_of(ch, block)) {
      ++col;
      continue;
    }
    const Look look = look_of(cells[col * 2 + 1], mono);
    int end = col + 1;
    while (block.width == cell_w && end < screen_cols && cells[end * 2] == ch &&
           look_of(cells[end * 2 + 1], mono).fg == look.fg)
      ++end;
    if (look.fg != look.bg)
      append_rect(out, col * cell_w + block.x, row * cell_h + block.y,
                  (end - col - 1) * cell_w + block.width, block.height, look.fg);
    col = end;
  }
}

// Text runs: cells of one look, broken at block glyphs, without blanks at either end.
void append_texts(std::string& out, const uint8_t* cells, int row, bool mono) {
  for (int col = 0; col < screen_cols;) {
    if (is_block(cells[col * 2])) {
      ++col;
      continue;
    }
    Look look = look_of(cells[col * 2 + 1], mono);
    int end = col + 1;
    while (end < screen_cols && !is_block(cells[end * 2]) &&
           look_of(cells[end * 2 + 1], mono) == look)
      ++end;
    int first = col, last = end;
    while (first < last && blank(cells[first * 2])) ++first;
    while (last > first && blank(cells[(last - 1) * 2])) --last;
    bool drawn = last > first && (look.fg != look.bg || look.underline);
    if (drawn) append_text(out, cells, row, first, last - first, look);
    col = end;
  }
}

void append_row(std::string& out, const uint8_t* cells, int row, bool mono) {
  append_backgrounds(out, cells, row, mono);
  append_blocks(out, cells, row, mono);
  append_texts(out, cells, row, mono);
}

}  // namespace

std::string screen_svg() {
  const uint8_t* page = video_page(video_active_page());
  bool mono = video_mode() == 7;
  char head[320];
  snprintf(
      head, sizeof head,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
      "font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"%s\">\n",
      screen_cols * cell_w, screen_rows * cell_h, screen_cols * cell_w, screen_rows * cell_h,
      font_size);
  std::string out = head;
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
  for (int row = 0; row < screen_rows; ++row)
    append_row(out, page + row * screen_cols * 2, row, mono);
  out += "</svg>\n";
  return out;
}

}  // namespace pc

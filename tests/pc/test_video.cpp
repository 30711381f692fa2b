// The BIOS video service: modes per adapter, pages and cursors, the cursor shape, scrolling,
// cells, the mode and EGA answers, and the status port's toggling retrace bits.
#include <gtest/gtest.h>

#include <string>

#include "pc/host/test_backend.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace {

pc::Settings with_adapter(pc::Adapter a) {
  pc::Settings s;
  s.adapter = static_cast<uint8_t>(a);
  return s;
}

void put_row_labels() {  // row r starts with the letter 'A' + r
  for (int r = 0; r < pc::screen_rows; ++r) {
    pc::bios_set_cursor(0, static_cast<uint8_t>(r), 0);
    pc::bios_write_cell(0, static_cast<uint8_t>('A' + r), 0x07, 3);
  }
}

TEST(Video, PowerOnStatePerAdapter) {
  struct Case {
    pc::Adapter adapter;
    uint8_t mode;
    uint16_t segment;
    uint8_t ega_bl;
  };
  const Case cases[] = {
      {pc::Adapter::ega, 3, 0xB800, 3},
      {pc::Adapter::cga, 3, 0xB800, 0x10},
      {pc::Adapter::mono, 7, 0xB000, 0x10},
      {pc::Adapter::bw, 2, 0xB800, 3},
  };
  for (const Case& c : cases) {
    pc::TestMachine m(with_adapter(c.adapter));
    uint8_t page = 9, mode = 0, cols = 0;
    pc::bios_get_mode(page, mode, cols);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(cols, 80);
    EXPECT_EQ(pc::video_segment_of_mode(), c.segment);
    EXPECT_EQ(pc::video_page(0), pc::mem(c.segment, 0));
    uint8_t bh = 0x55, bl = 0x10;
    pc::bios_ega_info(bh, bl);
    EXPECT_EQ(bl, c.ega_bl);
    if (bl != 0x10) {
      EXPECT_LE(bh, 1);
    }
    uint8_t row = 9, col = 9;
    EXPECT_EQ(pc::bios_get_cursor(0, row, col), 0x0607);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(m.cell(24, 79), 0x0720);
  }
}

TEST(Video, PagesLieWhereTheOffsetsSay) {
  pc::TestMachine m;
  pc::bios_set_cursor(3, 2, 5);
  pc::bios_write_cell(3, 'P', 0x1E, 1);
  EXPECT_EQ(*pc::mem(0xB800, 3 * 4096 + 2 * 160 + 5 * 2), 'P');
  EXPECT_EQ(*pc::mem(0xB800, 3 * 4096 + 2 * 160 + 5 * 2 + 1), 0x1E);
  EXPECT_EQ(m.row_text(2), "");  // page 0 untouched
  uint8_t row = 0, col = 0;
  pc::bios_get_cursor(0, row, col);
  EXPECT_EQ(row, 0);  // each page has its own cursor
  pc::bios_get_cursor(3, row, col);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 5);
  pc::bios_teletype(3, 'T');  // the teletype writes on the page it is given, at that page's cursor
  EXPECT_EQ(*pc::mem(0xB800, 3 * 4096 + 2 * 160 + 5 * 2), 'T');
  pc::bios_get_cursor(3, row, col);
  EXPECT_EQ(col, 6);
  EXPECT_EQ(m.row_text(2), "");
}

TEST(Video, CursorShapeIsOneForAllPagesAndChangesCount) {
  pc::TestMachine m;
  uint64_t before = pc::video_generation();
  pc::bios_set_cursor_shape(0x20 | 6, 7);
  EXPECT_GT(pc::video_generation(), before);
  uint8_t row, col;
  EXPECT_EQ(pc::bios_get_cursor(5, row, col), 0x2607);
  pc::CursorState c = pc::video_cursor();
  EXPECT_EQ(c.start, 0x26);
  EXPECT_EQ(c.end, 7);
}

TEST(Video, ParkedCursorIsKeptAsSet) {
  pc::TestMachine m;
  pc::bios_set_cursor(0, 25, 80);
  pc::CursorState c = pc::video_cursor();
  EXPECT_EQ(c.row, 25);
  EXPECT_EQ(c.col, 80);
  pc::bios_write_cell(0, 'x', 0x70, 5);  // off the page: nothing written, nothing broken
  EXPECT_EQ(pc::bios_read_cell(0), 0x0720);
}

TEST(Video, ScrollWindows) {
  struct Case {
    const char* name;
    bool up;
    uint8_t lines, top, left, bottom, right;
    std::string col0;  // first column, rows 0..6
    uint8_t fill_row;  // a row the scroll blanked
  };
  const Case cases[] = {
      {"up one", true, 1, 1, 0, 5, 79, "ACDEF G", 5},
      {"up two", true, 2, 1, 0, 5, 79, "ADEF  G", 4},
      {"down one", false, 1, 1, 0, 5, 79, "A BCDEG", 1},
      {"zero blanks the window", true, 0, 1, 0, 5, 79, "A     G", 3},
      {"more lines than the window blanks it", false, 9, 1, 0, 5, 79, "A     G", 2},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    put_row_labels();
    if (c.up) {
      pc::bios_scroll_up(c.lines, c.top, c.left, c.bottom, c.right, 0x1F);
    } else {
      pc::bios_scroll_down(c.lines, c.top, c.left, c.bottom, c.right, 0x1F);
    }
    std::string col0;
    for (int r = 0; r < 7; ++r) col0.push_back(static_cast<char>(m.cell(r, 0) & 0xFF));
    EXPECT_EQ(col0, c.col0) << c.name;
    EXPECT_EQ(m.cell(c.fill_row, 40), 0x1F20) << c.name;
  }
}

TEST(Video, ScrollKeepsOutsideTheWindowAndClipsItsEdges) {
  pc::TestMachine m;
  put_row_labels();
  pc::bios_scroll_up(1, 0, 1, 200, 1, 0x30);  // column 1 only, bottom past the screen
  EXPECT_EQ(m.cell(0, 0) & 0xFF, 'A');
  EXPECT_EQ(m.cell(0, 1) & 0xFF, 'B');
  EXPECT_EQ(m.cell(0, 2) & 0xFF, 'A');
  EXPECT_EQ(m.cell(24, 1), 0x3020);
  pc::bios_scroll_up(1, 5, 0, 4, 79, 0x30);  // top below bottom: nothing
  EXPECT_EQ(m.cell(4, 0) & 0xFF, 'E');
}

TEST(Video, WriteCellsFromTheCursorAndRead) {
  pc::TestMachine m;
  pc::bios_set_cursor(0, 3, 78);
  pc::bios_write_cell(0, '#', 0x4F, 4);  // wraps onto the next row
  EXPECT_EQ(m.cell(3, 78), 0x4F23);
  EXPECT_EQ(m.cell(3, 79), 0x4F23);
  EXPECT_EQ(m.cell(4, 0), 0x4F23);
  EXPECT_EQ(m.cell(4, 1), 0x4F23);
  EXPECT_EQ(m.cell(4, 2), 0x0720);
  uint8_t row, col;
  pc::bios_get_cursor(0, row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 78);
  EXPECT_EQ(pc::bios_read_cell(0), 0x4F23);

  pc::bios_write_char(0, 'c', 2);  // 0Ah keeps the attribute
  EXPECT_EQ(m.cell(3, 79), 0x4F63);

  pc::bios_set_cursor(0, 24, 0);
  pc::bios_write_cell(0, '*', 0x07, 60000);  // a huge count stops at the end of the page
  EXPECT_EQ(m.cell(24, 79), 0x072A);
  EXPECT_EQ(*pc::mem(0xB800, 4096), ' ');  // page 1 untouched
}

TEST(Video, ModeSetClearsAndKeepsAdapter) {
  pc::TestMachine m;
  pc::bios_teletype(0, 'x');
  pc::bios_set_mode(2);
  uint8_t page, mode, cols;
  pc::bios_get_mode(page, mode, cols);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(m.row_text(0), "");
  pc::bios_set_mode(42);  // not a text mode: ignored
  pc::bios_get_mode(page, mode, cols);
  EXPECT_EQ(mode, 2);
}

TEST(Video, ActivePage) {
  pc::TestMachine m;
  pc::bios_set_page(2);
  uint8_t page, mode, cols;
  pc::bios_get_mode(page, mode, cols);
  EXPECT_EQ(page, 2);
  pc::bios_set_page(8);  // no such page
  EXPECT_EQ(pc::video_active_page(), 2);
}

TEST(Video, StatusPortTogglesRetraceBits) {
  pc::TestMachine m;
  uint8_t a = pc::port_in(0x3DA), b = pc::port_in(0x3DA);
  EXPECT_EQ((a ^ b) & 0x09, 0x09);
  // The waits of a retrace-synchronised copy end within a few reads.
  int reads = 0;
  while (pc::port_in(0x3DA) & 0x08) ++reads;
  while (!(pc::port_in(0x3DA) & 0x08)) ++reads;
  while (pc::port_in(0x3DA) & 0x01) ++reads;
  while (!(pc::port_in(0x3DA) & 0x01)) ++reads;
  EXPECT_LT(reads, 8);
  EXPECT_EQ(pc::port_in(0x378), 0xFF);
}

TEST(Video, MemCopyWrapsAtOneMegabyte) {
  pc::TestMachine m;
  *pc::mem(0xFFFF, 0x000F) = 'a';  // the last byte below 1 MB
  *pc::mem(0x0000, 0x0000) = 'b';
  pc::mem_copy(0xFFFF, 0x000F, 0xB800, 0, 2);
  EXPECT_EQ(*pc::mem(0xB800, 0), 'a');
  EXPECT_EQ(*pc::mem(0xB800, 1), 'b');
  EXPECT_EQ(pc::mem(0xFFFF, 0x0010), pc::mem(0, 0));
}

TEST(Video, CopiesOntoVideoMemoryCountAsChanges) {
  pc::TestMachine m;
  uint64_t before = pc::video_generation();
  pc::mem_copy(0xB800, 0, 0x2000, 0, 4000);  // a screen save changes nothing shown
  EXPECT_EQ(pc::video_generation(), before);
  pc::mem_copy(0x2000, 0, 0xB800, 0, 4000);
  EXPECT_GT(pc::video_generation(), before);
}

}  // namespace

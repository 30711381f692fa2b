// The video layer: adapter detection and the screen scheme, cursor clipping and shapes, text in
// one attribute with wrap and scroll, and the drawing helpers.
#include "lib/screen/video.h"

#include "pc/video.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

// Drives the text-mode routines on a test machine and reads the result back as cells, attributes
// and cursor position. Tests that depend on the adapter or monitor boot their own machine; the
// others draw on the one the fixture provides. Argument order differs between the routines:
// vid_locate and the cell calls take row before column, while the box, fill and line helpers take
// column before row, and vid_puts_at does so too but counts from 1. The drawing tests also check
// cells just outside the target, to catch spills.
class VideoTest : public ScreenTest {};

TEST_F(VideoTest, AdapterDetectionByKind) {
  struct Case {
    Adapter adapter;
    uint16_t segment;
    uint8_t kind;
  } cases[] = {{ega, 0xB800, 1}, {cga, 0xB800, 0}, {mono, 0xB000, 7}, {bw, 0xB800, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    boot(c.adapter, 0, false);
    EXPECT_EQ(vid.video_segment, 0);
    EXPECT_EQ(vid_segment(), c.segment);
    EXPECT_EQ(vid.video_segment, c.segment);
    EXPECT_EQ(vid.adapter_kind, c.kind);
  }
}

TEST_F(VideoTest, SchemeFromAdapterAndMonitorType) {
  struct Case {
    Adapter adapter;
    char monitor;
    bool colour;
  } cases[] = {
      {ega, 0, true}, {ega, 'C', true},   {ega, 'M', false}, {cga, 'X', true},
      {bw, 0, true},  {mono, 'C', false}, {mono, 0, false},  {cga, 'M', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.adapter) << " " << c.monitor);
    boot(c.adapter, c.monitor, true);
    EXPECT_EQ(vid.direct_video, 1);
    EXPECT_EQ(vid.colour_screen, c.colour ? 1 : 0);
    EXPECT_EQ(vid.attr_screen, c.colour ? 0x1F : 0x07);
    EXPECT_EQ(vid.attr_header, c.colour ? 0x2F : 0x78);
    EXPECT_EQ(vid.attr_header_info, c.colour ? 0x20 : 0x78);
  }
}

TEST_F(VideoTest, SetupGivesMemoryAboveTheProgramBack) {
  boot(ega, 0, false);
  // Take everything, then grow the program's block over what was free: vid_setup must hand
  // it back so that a save finds a block again.
  uint16_t largest = 0;
  uint16_t seg = 0;
  // This request is meant to fail: DOS then reports the largest possible size in largest, and the
  // next call takes exactly that.
  ASSERT_NE(pc::dos_resize(pc::dos_program_segment(), 0xFFFF, &largest), 0);
  ASSERT_EQ(pc::dos_resize(pc::dos_program_segment(), largest), 0);
  // Confirms that nothing is left for a save, so its success below must be due to vid_setup.
  EXPECT_NE(pc::dos_alloc(scr_block_paragraphs, seg), 0);
  vid_setup();
  EXPECT_EQ(scr_save(0), 1);
  EXPECT_EQ(scr_restore(0), 1);
}

TEST_F(VideoTest, LocateClipsRowAndColumn) {
  struct Case {
    int row, col;
    int want_row, want_col;
  } cases[] = {
      {-1, 0, 0, 0},  {30, 5, 25, 5},    {25, 80, 25, 80},  {24, 79, 24, 79},      {3, -5, 3, 0},
      {3, 85, 3, 80}, {200, 300, 0, 44}, {100, 130, 25, 0}, {0x105, 0x10A, 5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    vid_locate(0, c.row, c.col);
    int row = -1, col = -1;
    vid_getcursor(0, row, col);
    EXPECT_EQ(row, c.want_row);
    EXPECT_EQ(col, c.want_col);
  }
  vid_park_cursor();
  int row = 0, col = 0;
  vid_getcursor(0, row, col);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(col, 80);
}

TEST_F(VideoTest, CursorShapes) {
  struct Case {
    int type;
    uint8_t start, end;
    uint16_t shape;
  } cases[] = {{1, 6, 7, 0x0607},
               {2, 6, 7, 0x6607},
               {3, 0, 12, 0x800C},
               {0, 6, 7, 0x2607},
               {9, 11, 12, 0x2B0C}};
  int row, col;
  for (const Case& c : cases) {
    vid_cursor_type(c.type, c.start, c.end);
    EXPECT_EQ(vid_getcursor(0, row, col), c.shape) << c.type;
  }
  vid_cursor_off();
  EXPECT_EQ(vid_getcursor(0, row, col), 0x0F00);
  vid_cursor_on();
  EXPECT_EQ(vid_getcursor(0, row, col), 0x0607);
  // The state mode decides, not the adapter: mode 7 has its own shape, mode 5 keeps the shape.
  vid.mode = 7;
  vid_cursor_on();
  EXPECT_EQ(vid_getcursor(0, row, col), 0x0C0D);
  vid.mode = 5;
  vid_cursor_off();
  vid_cursor_on();
  EXPECT_EQ(vid_getcursor(0, row, col), 0x0C0D);
}

TEST_F(VideoTest, PutsAttrWrapsAtColumn80) {
  std::string text(85, 'x');
  // Running letters instead of one repeated character make a shifted or lost column visible at the
  // wrap.
  for (int i = 0; i < 85; ++i) text[i] = static_cast<char>('A' + i % 26);
  vid_locate(0, 3, 0);
  vid_puts_attr(text.c_str(), 0x4E);
  EXPECT_EQ(m().row_text(3), text.substr(0, 80));
  EXPECT_EQ(m().row_text(4), text.substr(80));
  EXPECT_EQ(attr_at(3, 0), 0x4E);
  EXPECT_EQ(attr_at(4, 4), 0x4E);
  // Column 5 is the first cell after the five wrapped characters and keeps its old attribute.
  EXPECT_EQ(attr_at(4, 5), 0x07);
  int row, col;
  vid_getcursor(0, row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 5);
}

TEST_F(VideoTest, PutsAttrLineFeedAndOtherControlBytes) {
  // A line feed goes through the teletype as CR LF; CR and tab are cells like any other.
  vid_locate(0, 2, 10);
  // Starting at column 10 makes the return to column 0 visible: 'c' lands at the left edge of row
  // 3, not under the end of "ab".
  vid_puts_attr("ab\ncd\r\te", 0x1F);
  EXPECT_EQ(m().row_text(2), std::string(10, ' ') + "ab");
  EXPECT_EQ(char_at(3, 0), 'c');
  EXPECT_EQ(char_at(3, 1), 'd');
  EXPECT_EQ(char_at(3, 2), '\r');
  EXPECT_EQ(char_at(3, 3), '\t');
  EXPECT_EQ(char_at(3, 4), 'e');
  EXPECT_EQ(attr_at(3, 4), 0x1F);
  EXPECT_NE(m().backend.teletype_log.find("\r\n"), std::string::npos);
}

TEST_F(VideoTest, PutsAtScrollsAtTheBottomRow) {
  vid_puts_at(1, 1, "top line", 0x07);
  vid_puts_at(1, 24, "last but one", 0x07);
  // 1-based column 76 of row 25: five characters fill the row, the rest goes on after a scroll.
  vid_puts_at(76, 25, "1234567890", 0x2F);
  EXPECT_EQ(m().row_text(0), "");  // "top line" scrolled off
  // This text was written on 1-based row 24, index 23, and has moved up one row with the scroll.
  EXPECT_EQ(m().row_text(22), "last but one");
  EXPECT_EQ(m().row_text(23), std::string(75, ' ') + "12345");
  EXPECT_EQ(m().row_text(24), "67890");
  EXPECT_EQ(attr_at(24, 0), 0x2F);
  int row, col;
  vid_getcursor(0, row, col);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 5);
}

TEST_F(VideoTest, BoxFrameOnly) {
  vid_fill(0, 0, 80, 25, 0x11);
  vid_box(10, 5, 20, 3, 0x70);
  std::vector<std::string> want = {
      "+------------------+",
      "|                  |",
      "+------------------+",
  };
  // The bounds are first row, last row, first column, last column, inclusive. text() shows the
  // frame in plain characters, so the real corner codes are checked one by one below.
  EXPECT_EQ(text(5, 7, 10, 29), want);
  EXPECT_EQ(char_at(5, 10), 218);
  EXPECT_EQ(char_at(5, 29), 191);
  EXPECT_EQ(char_at(7, 10), 192);
  EXPECT_EQ(char_at(7, 29), 217);
  EXPECT_EQ(attr_at(6, 10), 0x70);
  EXPECT_EQ(attr_at(6, 29), 0x70);
  EXPECT_EQ(attr_at(6, 11), 0x11);  // the inside is not touched
  EXPECT_EQ(attr_at(5, 30), 0x11);
  EXPECT_EQ(attr_at(4, 10), 0x11);
}

TEST_F(VideoTest, DrawingPastTheEdgeLeavesTheCellsOut) {
  vid_fill(0, 0, 80, 25, 0x11);
  vid_box(70, 20, 20, 10, 0x70);  // right and bottom edges off the screen
  vid_fill(75, 2, 10, 2, 0x4F);   // reaches past column 79
  vid_hline(78, 10, '=', 0x4F, 5);
  vid_vline2(79, 12, '#', 0x4F, 2);
  EXPECT_EQ(text(20, 20, 70, 79)[0], "+---------");
  EXPECT_EQ(text(24, 24, 70, 79)[0], "|         ");
  EXPECT_EQ(attr_at(2, 79), 0x4F);
  EXPECT_EQ(attr_at(3, 74), 0x11);
  EXPECT_EQ(text(10, 10, 78, 79)[0], "==");
  EXPECT_EQ(char_at(11, 0), ' ');  // nothing wrapped onto the next row
  EXPECT_EQ(char_at(13, 0), ' ');
  EXPECT_EQ(char_at(12, 79), '#');
  EXPECT_EQ(char_at(21, 0), ' ');
}

TEST_F(VideoTest, LinesFillAndBlanks) {
  vid_hline(5, 2, '=', 0x1E, 4);
  vid_vline(5, 3, '!', 0x1E, 3);
  // Draws two columns side by side, 7 and 8, for two rows.
  vid_vline2(7, 3, '*', 0x1E, 2);
  vid_fill(20, 10, 3, 2, 0x4F);
  vid_locate(0, 12, 30);
  vid_blanks(0x5A, 3);
  std::vector<std::string> want = {"====   ", "! **   ", "! **   ", "!      "};
  EXPECT_EQ(text(2, 5, 5, 11), want);
  EXPECT_EQ(attr_at(11, 22), 0x4F);
  EXPECT_EQ(attr_at(11, 23), 0x07);
  EXPECT_EQ(attr_at(12, 32), 0x5A);
  EXPECT_EQ(attr_at(12, 33), 0x07);
  int row, col;
  vid_getcursor(0, row, col);
  EXPECT_EQ(col, 30);  // blanks leave the cursor where it was
}

TEST_F(VideoTest, ClearToEndOfLineInTheStateAttribute) {
  // A fill colour other than 0x07 shows exactly which cells vid_clreol has cleared.
  vid_fill(0, 0, 80, 25, 0x4F);
  vid_locate(0, 7, 70);
  vid_clreol();
  EXPECT_EQ(attr_at(7, 69), 0x4F);
  EXPECT_EQ(attr_at(7, 70), 0x07);
  EXPECT_EQ(attr_at(7, 79), 0x07);
  EXPECT_EQ(attr_at(8, 0), 0x4F);
  vid_clear_attr(0x1F);
  EXPECT_EQ(attr_at(0, 0), 0x1F);
  EXPECT_EQ(attr_at(24, 79), 0x1F);
}

TEST_F(VideoTest, CellsAndScrolling) {
  // A cell word has the attribute in its high byte and the character in its low byte: 0x4E41 is
  // 'A' in 0x4E.
  vid_putcell(0, 0x4E41, 4, 6);
  EXPECT_EQ(vid_readcell(0, 4, 6), 0x4E41);
  vid_putcell(0, 0x1F42, 5, 6);
  // The window is one column wide and two rows high, so row 5 moves to row 4 and the freed row
  // gets a blank in the given attribute, 0x3020.
  vid_scroll_up(1, 4, 6, 5, 6, 0x30);
  EXPECT_EQ(vid_readcell(0, 4, 6), 0x1F42);
  EXPECT_EQ(vid_readcell(0, 5, 6), 0x3020);
  vid_scroll_down(1, 4, 6, 5, 6, 0x30);
  EXPECT_EQ(vid_readcell(0, 5, 6), 0x1F42);
  uint8_t page, mode, columns;
  vid_getinfo(page, mode, columns);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(columns, 80);
}

// Teletype output: vid_tty writes on the state page, vid_ttyc on page 0, each at its page's
// cursor, which moves on; a carriage return goes back to column 0.
TEST_F(VideoTest, TeletypeOnTheStatePageAndOnPageZero) {
  vid.page = 1;
  vid_locate(1, 3, 5);
  vid_locate(0, 9, 2);
  vid_tty('X');
  vid_tty('Y');
  vid_ttyc('Z');
  EXPECT_EQ(vid_readcell(1, 3, 5) & 0xFF, 'X');
  EXPECT_EQ(vid_readcell(1, 3, 6) & 0xFF, 'Y');
  EXPECT_EQ(vid_readcell(0, 3, 5) & 0xFF, ' ');
  EXPECT_EQ(vid_readcell(0, 9, 2) & 0xFF, 'Z');
  vid_ttyc('\r');
  vid_ttyc('W');
  EXPECT_EQ(vid_readcell(0, 9, 0) & 0xFF, 'W');
  EXPECT_EQ(vid_readcell(1, 3, 7) & 0xFF, ' ');
}

}  // namespace
}  // namespace screen_test

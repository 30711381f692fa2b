// The teletype: control bytes, wrapping and scrolling, and the terminal sequences the stand-in
// display understands (ANSI, HP, ESC = row col), with everything logged as sent.
#include <gtest/gtest.h>

#include <string>

#include "pc/host/test_backend.h"
#include "pc/video.h"

namespace {

// Sends the bytes singly to page 0. The cast keeps a byte such as 0xB0 at 176 where char is
// signed.
void tty(const std::string& bytes) {
  for (char c : bytes) pc::bios_teletype(0, static_cast<uint8_t>(c));
}

// Both count from 0: {0, 3} is the fourth cell of the top row.
struct Cursor {
  int row, col;
};
Cursor cursor() {
  uint8_t row = 0, col = 0;
  pc::bios_get_cursor(0, row, col);
  return {row, col};
}

TEST(Teletype, ControlBytesMoveTheCursorAndLogEveryByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row0;
    Cursor end;
  };
  // Backspace moves without erasing: "abc" leaves column 3, two steps back give column 1, and Y
  // replaces the b, so the row reads "aYc" with the cursor at 2. A line feed changes the row
  // alone, so "cd" after "ab" starts at column 2 of row 1 and ends at column 4.
  const Case cases[] = {
      {"plain text", "abc", "abc", {0, 3}},
      {"carriage return overwrites", "abc\rX", "Xbc", {0, 1}},
      {"backspace steps back", "abc\b\bY", "aYc", {0, 2}},
      {"backspace stops at column 0", "\b\bZ", "Z", {0, 1}},
      {"line feed keeps the column", "ab\ncd", "ab", {1, 4}},
      {"bell draws nothing", "a\ab", "ab", {0, 2}},
      {"tab is a glyph", "a\tb", "a\tb", {0, 3}},
      {"lone ESC before a letter is shown", "\x1bQ", "\x1bQ", {0, 2}},
  };
  for (const Case& c : cases) {
    // A new machine for each case, so that its screen, cursor and log start afresh.
    pc::TestMachine m;
    tty(c.bytes);
    // row_text leaves off the blanks at the end of the row, so short strings can stand for 80
    // columns.
    EXPECT_EQ(m.row_text(0), c.row0) << c.name;
    EXPECT_EQ(cursor().row, c.end.row) << c.name;
    EXPECT_EQ(cursor().col, c.end.col) << c.name;
    EXPECT_EQ(m.backend.teletype_log, c.bytes) << c.name;
  }
}

TEST(Teletype, BellGoesToTheBackend) {
  pc::TestMachine m;
  tty("\a\a");
  EXPECT_EQ(m.backend.bells, 2);
}

TEST(Teletype, WritesKeepTheCellAttribute) {
  pc::TestMachine m;
  // A scroll by 0 lines blanks the whole window, as the BIOS call does, and gives its cells
  // attribute 0x1F.
  pc::bios_scroll_up(0, 0, 0, 24, 79, 0x1F);
  tty("A");
  // A cell reads as attribute in the high byte and character in the low byte: 0x1F and 'A' (0x41).
  EXPECT_EQ(m.cell(0, 0), 0x1F41);
}

TEST(Teletype, WrapsAtColumn80AndScrollsAtTheBottom) {
  pc::TestMachine m;
  tty(std::string(80, 'x') + "y");
  EXPECT_EQ(m.row_text(0), std::string(80, 'x'));
  EXPECT_EQ(m.row_text(1), "y");
  EXPECT_EQ(cursor().row, 1);
  EXPECT_EQ(cursor().col, 1);

  pc::bios_set_cursor(0, 24, 0);
  pc::bios_write_cell(0, ' ', 0x4E, 80);  // the scroll fills with the bottom row's attribute
  // The line feed on row 24 scrolls by one: "last" moves to row 23 and the y from row 1 to row 0.
  // The column stays at 4, which is why "new" has four blanks before it.
  tty("last\nnew");
  EXPECT_EQ(m.row_text(0), "y");
  EXPECT_EQ(m.row_text(23), "last");
  EXPECT_EQ(m.row_text(24), "    new");
  // Column 70 lies beyond "new", so its attribute comes from the scroll's fill and not from a
  // glyph written there.
  EXPECT_EQ(m.cell(24, 70) >> 8, 0x4E);
  EXPECT_EQ(cursor().row, 24);
}

// The wrap is not put off until the next glyph: Z is stored in the last cell, the screen scrolls
// at once, and Z is found one row higher.
TEST(Teletype, LastCellOfTheScreenScrollsAtOnce) {
  pc::TestMachine m;
  tty("top");
  pc::bios_set_cursor(0, 24, 79);
  tty("Z");
  EXPECT_EQ(m.row_text(23).back(), 'Z');
  EXPECT_EQ(m.row_text(24), "");
  EXPECT_EQ(cursor().row, 24);
  EXPECT_EQ(cursor().col, 0);
}

TEST(Teletype, ParkedCursorComesBackOntoTheScreen) {
  pc::TestMachine m;
  // One row and one column past the 25 x 80 screen; the next glyph must land at row 24, column 0.
  pc::bios_set_cursor(0, 25, 80);
  tty("Q");
  EXPECT_EQ(m.row_text(24), "Q");
  EXPECT_EQ(cursor().row, 24);
  EXPECT_EQ(cursor().col, 1);
}

// What a run of bytes leaves behind: the page's cells, the cursor and the log.
struct Outcome {
  std::string cells, log;
  int row, col;
  // The defaulted comparison covers every member, so one added later is compared as well.
  bool operator==(const Outcome&) const = default;
};

// The same bytes through bios_teletype_text in one run and byte by byte must leave the same
// screen: the run stores most glyphs on a short path of its own.
TEST(Teletype, TextRunActsAsItsBytesOneByOne) {
  struct Case {
    const char* name;
    uint8_t page, row, col;  // where the cursor starts
    std::string bytes;
  };
  // The starting points are chosen around edges. From column 70, ten of the thirty w's fill the
  // row and twenty go on to the next. From row 24, column 75, "12345" reaches the last cell, the
  // screen scrolls, and "678" lands on the new bottom row.
  const Case cases[] = {
      {"a line with controls", 0, 3, 5, "ab\rcd\b\bE\a\tF\nG"},
      {"across column 80 and on", 0, 0, 70, std::string(30, 'w')},
      {"into the last cell and a scroll", 0, 24, 75, "12345678"},
      {"ending in the last column", 0, 2, 77, "abc"},
      {"ending in the last cell", 0, 24, 78, "ab"},
      {"parked past the row end", 0, 7, 80, "xyz"},
      {"parked below the screen", 0, 25, 3, "pq"},
      {"sequences amid glyphs", 0, 0, 0, "ab\x1b[3;5Hcd\x1b[Kef\x1b&a2c4Ygh\x1bQi"},
      {"a sequence given up at a glyph", 0, 1, 1, "\x1b[12xyz"},
      {"a page that is not there", 9, 0, 0, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome one_by_one, run;
    for (Outcome* o : {&one_by_one, &run}) {
      pc::TestMachine m;
      pc::bios_set_cursor(0, c.row, c.col);
      const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
      if (o == &run) {
        pc::bios_teletype_text(c.page, bytes, c.bytes.size());
      } else {
        for (size_t i = 0; i < c.bytes.size(); ++i) pc::bios_teletype(c.page, bytes[i]);
      }
      // 80 x 25 cells of two bytes make 4000, so attributes are compared too. Page 0 is copied
      // even for the case that names page 9.
      o->cells.assign(reinterpret_cast<const char*>(pc::video_page(0)), 4000);
      o->log = m.backend.teletype_log;
      o->row = cursor().row;
      o->col = cursor().col;
    }
    EXPECT_TRUE(run == one_by_one) << "row " << run.row << " col " << run.col << " / "
                                   << one_by_one.row << " col " << one_by_one.col;
    // Equal outcomes would not show bytes that both ways failed to log, so the log is also held
    // against the input.
    EXPECT_EQ(run.log, c.bytes);
  }
}

TEST(Teletype, TerminalSequencesAddressAndClear) {
  const std::string esc = "\x1b";
  struct Case {
    const char* name;
    std::string bytes;
    std::string row0, row2;
    Cursor end;
  };
  // ANSI and HP positions count from 1: "3;5" is row 2, column 4, and the X leaves the cursor at
  // column 5. HP gives the column first. In the plus-32 form '$' (36) is row 4 and ')' (41) is
  // column 9. Position 99;99 is clipped to the last cell, where the X scrolls the screen and
  // leaves the cursor at {24, 0}.
  const Case cases[] = {
      {"ANSI position", esc + "[3;5HX", "", "    X", {2, 5}},
      {"ANSI home by empty parameters", "abc" + esc + "[;HX", "Xbc", "", {0, 1}},
      {"ANSI home without parameters", "abc" + esc + "[HX", "Xbc", "", {0, 1}},
      {"ANSI position clipped to the screen", esc + "[99;99HX", "", "", {24, 0}},
      {"ANSI clear screen homes", "abc" + esc + "[3;1Hdef" + esc + "[2JY", "Y", "", {0, 1}},
      {"ANSI clear to end of line", "abcdef" + esc + "[1;3H" + esc + "[K", "ab", "", {0, 2}},
      {"ANSI colours are taken and ignored", esc + "[1;37mA", "A", "", {0, 1}},
      {"HP position (1-based)", esc + "&a05c03YX", "", "    X", {2, 5}},
      {"HP home", "abc" + esc + "HX", "Xbc", "", {0, 1}},
      {"HP clear to end of line", "abcdef" + esc + "&a03c01Y" + esc + "K", "ab", "", {0, 2}},
      {"HP clear to end of screen",
       "abc\r\n\r\nxyz" + esc + "&a02c01Y" + esc + "J",
       "a",
       "",
       {0, 1}},
      {"row and column plus 32", esc + "=$)X", "", "", {4, 10}},
      {"VT52 row and column", "abc" + esc + "Y\x22!X", "abc", " X", {2, 2}},
      {"TeleVideo clear and home", "abc\r\ndef" + esc + "*X", "X", "", {0, 1}},
      {"TeleVideo clear to end of line", "abcdef\r" + esc + "T", "", "", {0, 0}},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    tty(c.bytes);
    EXPECT_EQ(m.row_text(0), c.row0) << c.name;
    EXPECT_EQ(m.row_text(2), c.row2) << c.name;
    EXPECT_EQ(cursor().row, c.end.row) << c.name;
    EXPECT_EQ(cursor().col, c.end.col) << c.name;
    EXPECT_EQ(m.backend.teletype_log, c.bytes) << c.name;
  }
}

TEST(Teletype, SequenceThatIsNotUnderstoodIsShown) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row0;
  };
  // Bytes held for a sequence that fails are drawn as glyphs, while a complete one with an unknown
  // final byte vanishes. With ESC ESC the first is drawn at column 0 and the second opens a
  // sequence that puts Z at column 2.
  const Case cases[] = {
      {"broken ANSI", "\x1b[1;\xb0Y", "\x1b[1;\xb0Y"},
      {"unknown ANSI final is taken", "\x1b[1;xY", "Y"},
      {"HP without a", "\x1b&bQ", "\x1b&bQ"},
      {"ESC ESC starts anew", "\x1b\x1b[1;3HZ", "\x1b Z"},
      {"endless parameters are bounded", "\x1b[" + std::string(30, '1') + "H",
       "\x1b[" + std::string(30, '1') + "H"},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    tty(c.bytes);
    EXPECT_EQ(m.row_text(0), c.row0) << c.name;
  }
}

TEST(Teletype, ControlByteEndsASequenceAndStillActs) {
  pc::TestMachine m;
  // The carriage return breaks off the sequence: the held ESC, [ and 2 are drawn at columns 3 to
  // 5, then the cursor returns to column 0 and X replaces the a.
  tty("abc\x1b[2\rX");
  EXPECT_EQ(m.row_text(0), "Xbc\x1b[2");
  EXPECT_EQ(cursor().col, 1);
}

// Arbitrary bytes (a custom terminal may send anything), from any cursor position a program can
// set, never take the cursor further off the screen nor write outside the page.
TEST(Teletype, ArbitraryBytesStayOnTheScreen) {
  pc::TestMachine m;
  // The bytes go to page 0, so a changed character here shows a write that left its page.
  uint8_t* page1 = pc::video_page(1);
  // A fixed seed, so that a failing step number can be reached again. Bits 16 to 23 are taken
  // because the low bits of such a generator repeat after short periods.
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  const char alphabet[] = "\x1b[;0123456789HJKfm&acrCRY=*T\r\n\b\a";
  for (int i = 0; i < 200000; ++i) {
    if (i % 5000 == 0)
      pc::bios_set_cursor(0, next() % 26, next() % 81);  // as far as vid_locate goes
    // About two bytes in three come from the alphabet of sequence parts, since purely random bytes
    // would seldom form a sequence; the rest may be anything. The minus one leaves out the
    // string's closing zero.
    uint8_t b =
        next() % 3 ? static_cast<uint8_t>(alphabet[next() % (sizeof alphabet - 1)]) : next();
    pc::bios_teletype(0, b);
    pc::CursorState c = pc::video_cursor();
    // 25 and 80 are allowed here because the cursor may still be parked where bios_set_cursor put
    // it; after the glyph below the limits are strict.
    ASSERT_LE(c.row, 25) << i;
    ASSERT_LE(c.col, 80) << i;
  }
  pc::bios_teletype(0, '\r');
  pc::bios_teletype(0, 'x');
  EXPECT_LT(pc::video_cursor().row, 25);
  EXPECT_LT(pc::video_cursor().col, 80);
  for (int i = 0; i < pc::page_bytes; i += 2) ASSERT_EQ(page1[i], ' ');
}

TEST(Teletype, ClearUsesTheTerminalBlank) {
  pc::TestMachine m;
  pc::bios_scroll_up(0, 0, 0, 24, 79, 0x1F);
  tty("\x1b[2J");
  // The blank is 0x20 with attribute 0x07, not the 0x1F the cells had before; a scroll at the
  // bottom, by contrast, keeps the row's attribute.
  EXPECT_EQ(m.cell(10, 10), 0x0720);
}

}  // namespace

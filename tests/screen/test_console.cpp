// Console output by terminal kind: the bytes that reach the teletype, the IBM screen's BIOS
// cursor, and both forms of the clears.
#include <cstring>
#include <string>
#include <vector>

#include "lib/screen/console.h"
#include "lib/screen/video.h"
#include "tests/support/library_test.h"

namespace {

// Checks console output by setting a terminal kind in the profile, running a body and comparing
// the bytes it sent, or the screen cells and cursor where the kind is 'I' and the BIOS does the
// work. The con_ calls take the column first and count from 1, while m.cell and cursor() take the
// row first and count from 0. Clearing has two forms; a test that does not choose the window form
// expects the terminal form.
class Console : public LibraryTest {
 protected:
  // A custom terminal: addressing sequence, row and column positions, length.
  void custom(const std::string& sequence, uint8_t row_pos, uint8_t col_pos) {
    // Copied by length and not as a C string, since a sequence may hold any byte; addr_length
    // alone tells where it ends. Bytes of the field beyond it keep their old values.
    std::memcpy(prof.profile.terminal, sequence.data(), sequence.size());
    prof.profile.addr_length = static_cast<uint8_t>(sequence.size());
    prof.profile.row_pos = row_pos;
    prof.profile.col_pos = col_pos;
  }
  // Fills the screen with '#' in attribute 0x4E.
  void scribble() {
    pc::bios_set_cursor(0, 0, 0);
    // 2000 is 25 rows of 80 cells. Writing cells does not move the cursor, so it stays at the top
    // left, and an untouched cell later reads 0x4E23.
    pc::bios_write_cell(0, '#', 0x4E, 2000);
  }
};

TEST_F(Console, LineFeedGoesOutAsCarriageReturnAndLineFeed) {
  EXPECT_EQ(sent([] { con_puts("A\nB\t\r"); }), "A\r\nB\t\r");
  EXPECT_EQ(sent([] { con_putc('\n'); }), "\r\n");
}

TEST_F(Console, AddressesTheCursorByKind) {
  struct Case {
    char kind;
    int col, row;
    // Kind 'H' sends the column before the row, in two digits; 'A' and 'W' send the row first,
    // without padding.
    std::string bytes;
  } cases[] = {
      {'H', 5, 3, esc_seq("&a05c03Y")},  {'H', 1, 1, esc_seq("&a01c01Y")},
      {'A', 5, 3, esc_seq("[3;5H")},     {'A', 1, 1, esc_seq("[1;1H")},
      {'W', 80, 25, esc_seq("[25;80H")},
  };
  for (const Case& c : cases) {
    kind(c.kind);
    EXPECT_EQ(sent([&] { con_locate(c.col, c.row); }), c.bytes) << c.kind;
  }
}

TEST_F(Console, IbmScreenSetsTheBiosCursorWithoutSendingBytes) {
  kind('I');
  EXPECT_EQ(sent([] { con_locate(5, 3); }), "");
  EXPECT_EQ(cursor(), std::make_pair(2, 4));
  sent([] { con_locate(1, 1); });
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(Console, CustomTerminalAddsRowAndColumnToItsSequence) {
  custom("\x1b=  ", 2, 3);
  // The positions count from 0 and the value added is the coordinate less one: row 5 turns 0x20
  // into 0x24, column 10 turns the next 0x20 into 0x29.
  EXPECT_EQ(sent([] { con_locate(10, 5); }), std::string("\x1b=\x24\x29"));
  // A byte that becomes a line feed goes out after a carriage return, like any line feed.
  custom(std::string("\x1bY\x09\x20", 4), 2, 3);
  // Row 2 adds 1 to 0x09, which makes the line feed; column 1 adds nothing.
  EXPECT_EQ(sent([] { con_locate(1, 2); }), std::string("\x1bY\r\n\x20", 5));
  // 8-bit additions wrap.
  custom(std::string("\x1b\xf0", 2), 1, 1);
  // Both positions name the same byte, so both additions land on it: 0xF0 + 16 for row 17 + 0 for
  // column 1 gives 0x100, kept as 0x00.
  EXPECT_EQ(sent([] { con_locate(1, 17); }), std::string("\x1b\x00", 2));
}

TEST_F(Console, DamagedCustomSequencesAreClippedToTheirField) {
  custom("\x1b=  ", 2, 3);
  prof.profile.addr_length = 0;
  EXPECT_EQ(sent([] { con_locate(10, 5); }), "");
  std::memset(prof.profile.terminal, '*', sizeof prof.profile.terminal);
  prof.profile.terminal[0] = 0x1b;
  prof.profile.addr_length = 200;
  prof.profile.row_pos = 40;  // outside the sequence: not applied
  prof.profile.col_pos = 15;  // the last byte of it
  // The length of 200 is cut to the 16 bytes of the field, and column 10 adds 9 to the last one.
  std::string expected = "\x1b" + std::string(14, '*') + std::string(1, '*' + 9);
  EXPECT_EQ(sent([] { con_locate(10, 5); }), expected);
}

TEST_F(Console, RepeatDrawsLinesOnTheIbmScreenOnly) {
  struct Case {
    char kind;
    int c, count;
    // On kind 'I' both '=' and '-' become 0xC4, the single horizontal line; other characters pass
    // unchanged.
    std::string bytes;
  } cases[] = {
      {'I', '=', 5, std::string(5, '\xc4')},
      {'I', '-', 2, std::string(2, '\xc4')},
      {'A', '=', 5, "====="},
      {'H', '-', 1, "-"},
      {'I', '*', 3, "***"},
      {'\x1b', '*', 3, "***"},
      {'I', '=', 0, ""},
  };
  for (const Case& c : cases) {
    kind(c.kind);
    EXPECT_EQ(sent([&] { con_repeat(c.c, c.count); }), c.bytes) << c.kind << char(c.c);
  }
}

TEST_F(Console, TerminalFormClearsByKind) {
  struct Case {
    char kind;
    std::string bytes;
  } cases[] = {
      {'H', esc_seq("H") + esc_seq("J")},
      {'A', esc_seq("[;H") + esc_seq("[2J")},
      {'W', esc_seq("[2J")},
  };
  for (const Case& c : cases) {
    kind(c.kind);
    EXPECT_EQ(sent([] { con_clear(); }), c.bytes) << c.kind;
  }
  custom("\x1b=  ", 2, 3);
  // A custom terminal clears with the sequence stored in its profile, not with a built-in one.
  std::strcpy(prof.profile.clear_screen, "\x1b*");
  EXPECT_EQ(sent([] { con_clear(); }), "\x1b*");
  // An installed sequence without its NUL ends with its field.
  std::memset(prof.profile.clear_screen, 'z', sizeof prof.profile.clear_screen);
  EXPECT_EQ(sent([] { con_clear(); }), std::string(34, 'z'));
}

TEST_F(Console, TerminalFormClearsTheIbmScreenThroughTheBios) {
  kind('I');
  scribble();
  EXPECT_EQ(sent([] { con_clear(); }), "");
  for (int r = 0; r < 25; ++r) {
    // The terminal form blanks with attribute 0x07, whatever stood there before. ASSERT stops at
    // the first wrong cell instead of reporting up to 2000.
    for (int c = 0; c < 80; ++c) ASSERT_EQ(m.cell(r, c), 0x0720) << r << "," << c;
  }
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(Console, WindowFormClearsInTheScreenAttribute) {
  con_use_clear_form(ClearForm::window);
  vid.attr_screen = 0x1F;
  kind('A');
  scribble();
  // Only the cursor addressing is sent as bytes; the blanks go straight to the screen cells, even
  // for kind 'A'.
  EXPECT_EQ(sent([] { con_clear(); }), esc_seq("[1;1H"));
  EXPECT_EQ(m.cell(0, 0), 0x1F20);
  EXPECT_EQ(m.cell(24, 79), 0x1F20);
}

TEST_F(Console, TerminalFormClearsToEndOfLineByKind) {
  kind('I');
  scribble();
  // Column 10, row 5 is cell (4, 9), so cell (4, 8) and the next row must survive. This form
  // clears through the last column.
  sent([] { con_clreol(10, 5); });
  EXPECT_EQ(m.cell(4, 8), 0x4E23);
  EXPECT_EQ(m.cell(4, 9), 0x0720);
  EXPECT_EQ(m.cell(4, 79), 0x0720);
  EXPECT_EQ(m.cell(5, 9), 0x4E23);
  EXPECT_EQ(cursor(), std::make_pair(4, 9));

  struct Case {
    const char* clear_line;
    uint8_t width;
    int col;
    // Without a usable sequence, width - 1 - column blanks are sent: 80 - 1 - 78 gives one, and
    // zero or less gives none. Column 257 counts as 1 here, hence 40 - 1 - 1 = 38, yet it is
    // addressed as 257.
    std::string between;  // what is sent between the two addressings
  } cases[] = {
      {"\x1bK", 80, 1, "\x1bK"},
      {"x", 80, 1, std::string(78, ' ')},  // a printable sequence does not count
      {"", 80, 1, std::string(78, ' ')},   // nor does an empty one
      {"", 80, 78, " "},
      {"", 80, 79, ""},
      {"", 80, 80, ""},
      {"", 0, 1, ""},
      {"", 40, 257, std::string(38, ' ')},  // the column compared as 8 bits
  };
  kind('A');
  for (const Case& c : cases) {
    std::strcpy(prof.profile.clear_line, c.clear_line);
    prof.profile.screen_width = c.width;
    std::string at = esc_seq("[23;" + std::to_string(c.col) + "H");
    EXPECT_EQ(sent([&] { con_clreol(c.col, 23); }), at + c.between + at) << c.clear_line << c.col;
  }
}

TEST_F(Console, WindowFormClearsToEndOfLineButTheLastColumn) {
  con_use_clear_form(ClearForm::window);
  vid.attr_screen = 0x1F;
  kind('I');
  scribble();
  sent([] { con_clreol(1, 23); });
  EXPECT_EQ(m.cell(22, 0), 0x1F20);
  EXPECT_EQ(m.cell(22, 78), 0x1F20);
  // Column 80 is left alone, so a clear that starts there, as below, changes no cell and only
  // places the cursor.
  EXPECT_EQ(m.cell(22, 79), 0x4E23);
  EXPECT_EQ(m.cell(21, 0), 0x4E23);
  EXPECT_EQ(cursor(), std::make_pair(22, 0));
  sent([] { con_clreol(80, 3); });
  EXPECT_EQ(m.cell(2, 79), 0x4E23);
  EXPECT_EQ(cursor(), std::make_pair(2, 79));
}

TEST_F(Console, BottomLineCutsTheCallersText) {
  kind('I');
  scribble();
  std::string hundred(100, 'a');
  std::vector<char> text(hundred.begin(), hundred.end());
  text.push_back('\0');
  sent([&] { con_bottom_line(text.data()); });
  // The cut is made in the caller's own buffer by a NUL at index 79, so the argument must be
  // writable memory.
  EXPECT_EQ(std::strlen(text.data()), 79u);
  EXPECT_EQ(m.row_text(22), std::string(79, 'a'));
  EXPECT_EQ(m.cell(22, 79), 0x0720);

  std::string exact(79, 'b');
  sent([&] { con_bottom_line(exact.data()); });
  EXPECT_EQ(exact, std::string(79, 'b'));
  EXPECT_EQ(m.row_text(22).substr(0, 79), std::string(79, 'b'));
}

TEST_F(Console, PutsAtClearsTheLineFirst) {
  kind('A');
  prof.profile.screen_width = 10;
  // Width 10 and column 3 give 10 - 1 - 3 = 6 blanks; the second addressing brings the cursor back
  // for the text.
  EXPECT_EQ(sent([] { con_puts_at(3, 2, "hi"); }),
            esc_seq("[2;3H") + "      " + esc_seq("[2;3H") + "hi");
}

TEST_F(Console, TextOutputCanBeRouted) {
  // The lambda below captures nothing and can reach the string only because it is static. A static
  // outlives the test, hence the clear.
  static std::string routed;
  routed.clear();
  con_set_text_output([](int c) { routed.push_back(static_cast<char>(c)); });
  kind('A');
  std::string direct = sent([] {
    con_puts("ab");
    con_repeat('=', 2);
    EXPECT_EQ(con_printf("%d-%s", 42, "x"), 4);
    con_putc('!');
  });
  // con_puts, con_repeat and con_printf follow the routing; con_putc still goes to the teletype.
  EXPECT_EQ(routed, "ab==42-x");
  EXPECT_EQ(direct, "!");
  // A null routine puts the teletype back.
  con_set_text_output(nullptr);
  EXPECT_EQ(sent([] { con_puts("ab"); }), "ab");
}

TEST_F(Console, FormattedOutputIsCutToItsBuffer) {
  std::string big(400, 'q');
  int n = 0;
  std::string out = sent([&] { n = con_printf("%s", big.c_str()); });
  EXPECT_EQ(out, std::string(255, 'q'));
  // The count returned is what was sent, not the 400 characters the full text would need.
  EXPECT_EQ(n, 255);
}

}  // namespace

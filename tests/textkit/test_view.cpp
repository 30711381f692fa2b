// VIEW: the view screen, 1520-character pages with their pause, PgUp, the marks for control
// bytes, and the printer stream with the messages that stay on the screen.
#include <gtest/gtest.h>

#include "lib/screen/console.h"
#include "tests/textkit/fixture.h"
#include "textkit/frame.h"

using namespace textkit_test;

namespace {

constexpr int page = 1520;

// The 19 text rows of the view screen joined into one string.
std::string page_text(const machine& m) {
  std::string text;
  for (int r = 3; r < 22; ++r) text += m.screen_text()[static_cast<size_t>(r)];
  return text;
}

// Characters that show as themselves: a file of them reads back from the screen as it is.
std::string plain(size_t n, char first) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(first + i % 26));
  return s;
}

void view_on_screen(machine& m, const std::string& name) { m.type("V" + name + "\r\r"); }

TEST(View, ScreenLayout) {
  machine m;
  m.write_file("A.TXT", "x");
  view_on_screen(m, "A.TXT");
  EXPECT_EQ(m.run_textkit(), 3);  // waiting at "End of File. "
  EXPECT_EQ(m.row_text(0), " VIEW    File: A.TXT" + std::string(45, ' ') + "\xFE = Non-ASCII");
  EXPECT_EQ(m.row_text(1),
            "    5   10   15   20   25   30   35   40   45   50   55   60   65   70   75   80");
  std::string ruler = m.screen_text()[2];
  EXPECT_EQ(ruler.substr(0, 10), "\xC3\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2\xC5");
  EXPECT_EQ(ruler.substr(75), "\xC2\xC2\xC2\xC2\xC5");
  EXPECT_EQ(m.row_text(3), "x");
  EXPECT_EQ(m.row_text(23), " End of File. Hit any key to continue");
  EXPECT_EQ(m.cell(1, 0) >> 8, 0x78);
  EXPECT_EQ(m.cell(0, 15) >> 8, 0x20);  // the name in vid.attr_header_info
}

// 3000 characters: a full page, the pause, then the other 1480 and the end.
TEST(View, PagesOf1520Characters) {
  std::string text = plain(3000, 'A');
  machine first;
  first.write_file("A.TXT", text);
  view_on_screen(first, "A.TXT");
  EXPECT_EQ(first.run_textkit(), 3);
  EXPECT_EQ(page_text(first), text.substr(0, page));
  EXPECT_EQ(first.row_text(23), " ESC-exit   PgUp-Last page   Any key to continue -");

  machine second;
  second.write_file("A.TXT", text);
  view_on_screen(second, "A.TXT");
  second.type(" ");
  EXPECT_EQ(second.run_textkit(), 3);
  EXPECT_EQ(page_text(second), text.substr(page) + std::string(40, ' '));
  EXPECT_EQ(second.row_text(23), " End of File. Hit any key to continue");
}

// PgUp on the second page shows the first again, and on the first page the first again; Esc
// at the pause ends the view and the menu is back.
TEST(View, PgUpAndEsc) {
  std::string text = plain(4000, 'a');
  struct {
    std::vector<uint16_t> keys;
    size_t shown_from;
  } cases[] = {
      {{key::pgup}, 0},
      {{0x3920, key::pgup}, 0},
      {{0x3920, 0x3920}, 2 * page},
      {{0x3920, key::pgup, 0x3920}, page},
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("A.TXT", text);
    view_on_screen(m, "A.TXT");
    for (uint16_t k : c.keys) m.press(k);
    EXPECT_EQ(m.run_textkit(), 3);
    std::string want = text.substr(c.shown_from, page);
    want.resize(page, ' ');
    EXPECT_EQ(page_text(m), want) << c.keys.size();
  }
  machine m;
  m.write_file("A.TXT", text);
  view_on_screen(m, "A.TXT");
  m.press(key::esc);
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_TRUE(m.screen_has("ASCII text file manipulation"));
}

// Bytes below 31 show as 254 (so CR LF is two marks, no line break); 31 and 127-255 as they are.
TEST(View, ControlBytesMarked) {
  machine m;
  m.write_file("A.TXT", std::string("ab\r\ncd\tZ\x1f\x7f\xe9\x1a\0!", 14));
  view_on_screen(m, "A.TXT");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.row_text(3), std::string("ab\xFE\xFE"
                                       "cd\xFEZ\x1f\x7f\xe9\xFE\xFE!"));
}

// The printer gets the same stream without a pause; "End of File. " and its key wait are on
// the screen, and nothing of the screen went to the printer.
TEST(View, ToThePrinter) {
  machine m;
  std::string text = plain(5000, 'A') + "\r\n\x0c";
  m.write_file("A.TXT", text);
  m.type("VA.TXT\rN");
  EXPECT_EQ(m.run_textkit(), 3);
  std::string marked = plain(5000, 'A') + "\xFE\xFE\xFE";
  EXPECT_EQ(m.backend.printer_log, marked);
  EXPECT_EQ(m.row_text(23), " End of File. Hit any key to continue");
  EXPECT_EQ(m.backend.teletype_log.find("AAAA"), std::string::npos);
}

// Two views in a row each show a full first page; Esc at the destination form goes back to
// the menu and the screen from before the view is back.
TEST(View, TwiceInARowAndEscAtTheDestination) {
  std::string text = plain(2000, 'A');
  machine m;
  m.write_file("A.TXT", text);
  view_on_screen(m, "A.TXT");
  m.press(key::esc);  // at the first pause
  m.type("V\r\r");    // the form offers the name again
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(page_text(m), text.substr(0, page));

  machine esc;
  esc.write_file("A.TXT", text);
  esc.type("VA.TXT\r");
  esc.press(key::esc);
  EXPECT_EQ(esc.run_textkit(), 3);
  EXPECT_TRUE(esc.screen_has("ASCII text file manipulation"));
  EXPECT_FALSE(esc.screen_has("Display file where"));
}

// A missing file and a folder are refused in the view form as in the others.
TEST(View, SourceRefusedInTheForm) {
  machine m;
  m.type("VNONE.TXT\r");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_TRUE(m.screen_has("Can't open Source NONE.TXT"));
}

}  // namespace

namespace {

// While VIEW prints, the console's text output goes to the printer through view_char; before
// and after, it reaches the screen.
TEST(View, ConsoleTextRoutedToThePrinterOnlyWhilePrinting) {
  machine m;
  m.run([] {
    con_puts("before ");
    view_route_to_printer(true);
    con_puts("printed");
    con_printf(" %d", 42);
    view_route_to_printer(false);
    con_puts("after");
  });
  EXPECT_EQ(m.backend.printer_log, "printed 42");
  EXPECT_EQ(m.backend.teletype_log, "before after");
}

}  // namespace

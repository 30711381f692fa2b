// Windows and message boxes as text and attribute grids in colour and monochrome, the keys the
// boxes return, the cancel line, long messages, help on F1, a box without memory to save the
// screen under it, and the header and message bars.
#include "lib/screen/windows.h"

#include <filesystem>

#include "lib/dialogue/mail_opening.h"
#include "lib/io/dates.h"
#include "lib/io/keyboard.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

// Maps attribute bytes to letters so that attrs() can return a grid as strings. Every letter
// differs, so two attributes can't pass for each other in an expected row. A letter stands for a
// byte, not a role: 'e' (0x78) is the top edge of the colour box but the title and message lines
// of the monochrome one.
const std::map<uint8_t, char> legend = {{0x70, 'w'}, {0x78, 'e'}, {0x12, 's'}, {0x7C, 'r'},
                                        {0x7F, 'W'}, {0x07, '.'}, {0x1F, 'b'}, {0x2F, 'g'},
                                        {0x20, 'k'}, {0x17, 'u'}};

class WindowsTest : public ScreenTest {
 protected:
  // Shows a message box and leaves it on the screen: with no key to read, the program ends
  // inside the box (as Ctrl-C would) before the screen is restored.
  int show_and_stay(int (*box)(const char*), const char* text) {
    // What the box returns is dropped; the result is the status of run, 3 when the keys ran out
    // inside the box and 0 when the box returned.
    return run([&] { box(text); });
  }
};

TEST_F(WindowsTest, MessageBoxInColour) {
  EXPECT_EQ(show_and_stay(msg_box, "Disk is full"), 3);
  // The grid starts at row 6, column 13. The window takes 11 rows of 54 cells, and the shadow lies
  // two columns to the right and one row below, which makes 12 rows of 56.
  std::vector<std::string> want_text = {
      "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^  ",
      "    Warning !!!                                       ##",
      "    ----------------------------------------------    ##",
      "                                                      ##",
      "    Disk is full                                      ##",
      "                                                      ##",
      "                                                      ##",
      "                                                      ##",
      "    ----------------------------------------------    ##",
      "    Hit any key to continue                           ##",
      "                                                      ##",
      "  ######################################################",
  };
  std::string full(54, 'w');
  // A line's attribute covers a fixed field, not just its text: 48 cells (54 - 6) for "Warning
  // !!!", which has 11 characters, and 46 cells (54 - 8) for a rule.
  std::string title = "wwww" + std::string(48, 'r') + "wwss";
  std::string rule = "wwww" + std::string(46, 'W') + "wwwwss";
  std::vector<std::string> want_attrs = {
      std::string(54, 'e') + "..",
      title,
      rule,
      full + "ss",
      full + "ss",
      full + "ss",
      full + "ss",
      full + "ss",
      rule,
      title,
      full + "ss",
      ".." + std::string(54, 's'),
  };
  EXPECT_EQ(text(6, 17, 13, 68), want_text);
  EXPECT_EQ(attrs(6, 17, 13, 68, legend), want_attrs);
  // Nothing outside the box and its shadow.
  EXPECT_EQ(m().row_text(5), "");
  EXPECT_EQ(m().row_text(18), "");
  EXPECT_EQ(attr_at(18, 15), 0x07);
  EXPECT_EQ(m().backend.bells, 1);
  int row, col;
  vid_getcursor(0, row, col);
  EXPECT_EQ(row, 25);  // parked while the box waits
  EXPECT_EQ(col, 80);
}

TEST_F(WindowsTest, MessageBoxInMonochrome) {
  boot(ega, 'M');
  EXPECT_EQ(show_and_stay(msg_box_cancel, "Printer off line. "), 3);
  // The window itself covers the same cells as in colour, rows 6 to 16 and columns 13 to 66. The
  // frame is drawn one cell outside it, so this grid starts at row 5, column 12.
  std::vector<std::string> want_text = {
      "+------------------------------------------------------+",
      "|                                                      |",
      "|    Warning !!!                                       |",
      "|    ----------------------------------------------    |",
      "|                                                      |",
      "|    Printer off line.                                 |",
      "|                                                      |",
      "|    ESC to cancel                                     |",
      "|                                                      |",
      "|    ----------------------------------------------    |",
      "|    Hit any key to continue                           |",
      "|                                                      |",
      "+------------------------------------------------------+",
  };
  EXPECT_EQ(text(5, 17, 12, 67), want_text);
  std::string fill = "." + std::string(54, 'w') + ".";
  std::string line48 = ".wwww" + std::string(48, 'e') + "ww.";
  std::string rule = ".wwww" + std::string(46, 'e') + "wwww.";
  // Rows 10 to 12 are three separate line fields: the message, an empty line and the cancel line.
  // The empty one shows up here because its 0x78 differs from the 0x70 of the window.
  std::vector<std::string> want_attrs = {
      std::string(56, '.'),
      fill,
      line48,
      rule,
      fill,
      line48,
      line48,
      line48,
      fill,
      rule,
      line48,
      fill,
      std::string(56, '.'),
  };
  EXPECT_EQ(attrs(5, 17, 12, 67, legend), want_attrs);
  EXPECT_EQ(char_at(17, 68), ' ');  // no shadow
}

TEST_F(WindowsTest, LongMessageIsCutTo48) {
  std::string message;
  for (int i = 0; i < 60; ++i) message.push_back(static_cast<char>('a' + i % 26));
  show_and_stay(msg_box, message.c_str());
  // Columns 17 to 66 are 50 cells: the 48 of the line field, ending in 'v', and the last two of
  // the window. A 49th character would replace the first of those blanks.
  EXPECT_EQ(text(10, 10, 17, 66)[0], message.substr(0, 48) + "  ");
}

TEST_F(WindowsTest, KeysReturnedByTheBoxes) {
  // Esc is the only key here whose result depends on the box: 27 from msg_box, -1 from
  // msg_box_cancel. Enter gives 10 in both.
  struct Case {
    bool cancel;
    uint16_t key;
    int want;
  } cases[] = {{false, pc::key::enter, 10}, {false, pc::key::esc, 27}, {true, pc::key::enter, 10},
               {true, pc::key::esc, -1},    {false, 'x', 'x'},         {true, pc::key::up, 5}};
  // Taken once before the loop and compared after it, so a screen save left allocated by any of
  // the six boxes lowers the final count.
  uint32_t free_before = pc::dos_free_paragraphs();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cancel << " " << c.key);
    paint_pattern();
    std::vector<std::string> before = m().screen_text();
    std::vector<std::string> before_attrs = m().screen_attrs();
    // The key has to be queued before the box opens; without one the run would end inside the box
    // with status 3 and nothing would be restored.
    m().press(c.key);
    int got = 0;
    EXPECT_EQ(run([&] { got = c.cancel ? msg_box_cancel("Really?") : msg_box("Really?"); }), 0);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(fld.last_key, c.want);
    EXPECT_EQ(m().screen_text(), before);  // the box is gone
    EXPECT_EQ(m().screen_attrs(), before_attrs);
  }
  EXPECT_EQ(pc::dos_free_paragraphs(), free_before);
}

// The first box returns on Enter and the second stays up, so anything carried over from the first
// would be on the screen at row 12, where the cancel line goes.
TEST_F(WindowsTest, CancelLineIsNotLeftForTheNextBox) {
  m().press(pc::key::enter);
  run([] { msg_box_cancel("first"); });
  show_and_stay(msg_box, "second");
  EXPECT_EQ(m().row_text(12).find("ESC to cancel"), std::string::npos);
  EXPECT_EQ(text(10, 10, 17, 22)[0], "second");
}

// The lines below the message must still be drawn when its text is empty: an empty text alone
// doesn't end the list of lines.
TEST_F(WindowsTest, EmptyMessageKeepsTheWholeBox) {
  show_and_stay(msg_box, "");
  EXPECT_EQ(text(15, 15, 17, 40)[0], "Hit any key to continue ");
}

TEST_F(WindowsTest, HelpOnF1WhileTheBoxWaits) {
  m().write_file("HELP.EXE", "#!/bin/sh\n");
  // The help program is a script in the test folder, so it needs execute permission to be run.
  std::filesystem::permissions(m().folder() + "/HELP.EXE", std::filesystem::perms::owner_all);
  m().press(pc::key::f1);
  m().press('q');
  int got = 0;
  EXPECT_EQ(run([&] { got = msg_box("Wait"); }), 0);
  // F1 is used up by the help and not returned; the box goes on waiting and takes the next key,
  // 'q'.
  EXPECT_EQ(got, 'q');
  EXPECT_EQ(m().backend.exec_log.size(), 1u);
}

TEST_F(WindowsTest, BoxWithoutMemoryStaysOnTheScreen) {
  boot(ega, 0, true, 10);  // too little for a screen save
  m().press(pc::key::enter);
  int got = 0;
  EXPECT_EQ(run([&] { got = msg_box("No memory"); }), 0);
  // This 10 is the code for Enter, unrelated to the 10 passed to boot. The box still waits for its
  // key and returns it when the screen couldn't be saved.
  EXPECT_EQ(got, 10);
  EXPECT_EQ(text(10, 10, 17, 30)[0], "No memory     ");
}

TEST_F(WindowsTest, BoxBeforeVideoSetupRestoresThroughTheBios) {
  // With false, boot leaves the video setup undone, so the box has to save and restore the screen
  // without it.
  boot(ega, 0, false);
  paint_pattern();
  std::vector<std::string> before = m().screen_attrs();
  m().press('k');
  EXPECT_EQ(run([] { msg_box("Can't open PROFILE1.DAT"); }), 0);
  EXPECT_EQ(m().screen_attrs(), before);
}

TEST_F(WindowsTest, WindowLinesRulesAndTheCursor) {
  // Row and column of a line count from the window's corner: {1, 2} in a window at row 3, column 5
  // starts at row 4, column 7. The entry with row 0 ends the list, so the line after it, which
  // would land on row 7, must not appear.
  static const win_line lines[] = {
      {1, 2, "Short", 0x1E, 0x1E},
      {2, 1, "-", 0x1E, 0x1E},
      {3, 2, "A text longer than the window is wide", 0x4F, 0x4F},
      {0, 0, "", 0, 0},
      {4, 2, "after the end", 0x4F, 0x4F},
  };
  static const win_desc w = {0, 3, 5, 20, 6, 0x70, 0x70, lines};
  win_draw(w);
  EXPECT_EQ(text(4, 4, 5, 26)[0], "  Short             ##");
  EXPECT_EQ(text(5, 5, 5, 26)[0], " ------------       ##");  // width - 8 rule characters
  EXPECT_EQ(text(6, 6, 5, 26)[0], "  A text longer     ##");  // cut to width - 6
  EXPECT_EQ(text(7, 7, 5, 26)[0], "                    ##");
  EXPECT_EQ(text(8, 9, 5, 26),
            (std::vector<std::string>{"                    ##", "  ####################"}));
  EXPECT_EQ(attr_at(4, 7), 0x1E);
  EXPECT_EQ(attr_at(4, 20), 0x1E);  // the padding takes the line's attribute
  EXPECT_EQ(attr_at(4, 21), 0x70);
  int row, col;
  vid_getcursor(0, row, col);
  EXPECT_EQ(row, 6);  // where the last line ended
  // The last line starts at column 7 and its field is 20 - 6 = 14 cells wide, so the cursor stops
  // at 21.
  EXPECT_EQ(col, 21);
}

TEST_F(WindowsTest, WindowPastTheScreenEdgeStaysOnScreen) {
  // A line running past column 79 and lines below the last row: nothing wraps onto the next
  // row and the screen does not scroll.
  static const win_line lines[] = {{1, 4, "Over the edge", 0x4F, 0x4F},
                                   {7, 4, "Below the screen", 0x4F, 0x4F},
                                   {0, 0, "", 0, 0}};
  // The window covers rows 20 to 29 and columns 60 to 89 of a 25 by 80 screen. The first line
  // starts at row 21, column 64 with a field of 24 cells, of which 16 fit; the second falls on row
  // 27 and is left out entirely.
  static const win_desc w = {0, 20, 60, 30, 10, 0x70, 0x70, lines};
  vid_puts_at(1, 1, "top", 0x07);
  win_draw(w);
  EXPECT_EQ(text(21, 21, 64, 79)[0], "Over the edge   ");
  EXPECT_EQ(attr_at(21, 79), 0x4F);
  EXPECT_EQ(char_at(22, 0), ' ');
  EXPECT_EQ(attr_at(22, 0), 0x07);
  EXPECT_EQ(attr_at(24, 79), 0x70);
  EXPECT_EQ(m().row_text(0), "top");
}

TEST_F(WindowsTest, MessageBarInBothSchemes) {
  for (char monitor : {'C', 'M'}) {
    boot(ega, monitor);
    // Hides the cursor first, so that the shape 0x0607 read below shows that msg_bar turned it on
    // again.
    vid_cursor_off();
    msg_bar("File: MAIL.DAT  12 records");
    uint8_t bar = monitor == 'C' ? 0x17 : 0x07;
    EXPECT_EQ(text(22, 22)[0], std::string(80, '_'));
    EXPECT_EQ(text(24, 24)[0], std::string(80, '^'));
    EXPECT_EQ(m().row_text(23), " File: MAIL.DAT  12 records");
    EXPECT_EQ(attr_at(22, 0), bar);
    EXPECT_EQ(attr_at(24, 79), bar);
    EXPECT_EQ(attr_at(23, 0), 0x70);
    EXPECT_EQ(attr_at(23, 79), 0x70);
    int row, col;
    EXPECT_EQ(vid_getcursor(0, row, col), 0x0607);
    EXPECT_EQ(row, 23);
    // The text starts at column 1 and has 26 characters.
    EXPECT_EQ(col, 27);
  }
}

TEST_F(WindowsTest, EmptyHeaderBar) {
  paint_pattern();
  scr_clear_header();
  EXPECT_EQ(m().row_text(0), "");
  EXPECT_EQ(m().row_text(12), "");
  EXPECT_EQ(attr_at(0, 0), 0x2F);
  EXPECT_EQ(attr_at(0, 79), 0x2F);
  EXPECT_EQ(attr_at(1, 0), 0x1F);
  EXPECT_EQ(attr_at(24, 79), 0x1F);
}

TEST_F(WindowsTest, HeaderBarWithTheFileInformation) {
  // The label starts at column 15 in both cases, but the information doesn't follow at a fixed
  // distance: "FILE: " ends at column 20 with the information at 22, while "KEY FILE: " ends at 24
  // with the information at 25.
  struct Case {
    int key_kind;
    std::string label;
    int info_col;
  } cases[] = {{key_none, "FILE: ", 22}, {key_ky, "KEY FILE: ", 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    boot();
    std::snprintf(mail_ctx.mail_name, sel_size, "%s", "CLIENTS.DAT");
    std::snprintf(mail_ctx.key_ext, sizeof mail_ctx.key_ext, "%s", "KYZ");
    mail_ctx.key_kind = c.key_kind;
    // Built from the same mail_ctx that the header reads, so the context must be filled in before
    // this call and left alone until mail_header has run.
    std::string info = mail_info_line();
    mail_header("KEYSIFT");
    std::string row = m().row_text(0);
    EXPECT_EQ(row.substr(0, 15), " KEYSIFT       ");
    EXPECT_EQ(row.substr(15, c.label.size()), c.label);
    EXPECT_EQ(row.substr(c.info_col), info);
    EXPECT_EQ(attr_at(0, 1), 0x2F);
    EXPECT_EQ(attr_at(0, 15), 0x2F);
    EXPECT_EQ(attr_at(0, c.info_col), 0x20);
    // The information attribute ends with the last character; the rest of the row is back in the
    // header attribute.
    EXPECT_EQ(attr_at(0, c.info_col + static_cast<int>(info.size()) - 1), 0x20);
    EXPECT_EQ(attr_at(0, 79), 0x2F);
    EXPECT_EQ(attr_at(1, 0), 0x1F);
  }
}

}  // namespace
}  // namespace screen_test

// Viewing a file a screen at a time (pauses after 22 screen rows, wrapped rows counted),
// its text-mode reading (CR LF, Ctrl-Z, NUL, long lines), and printing it with the page end.
#include "fileutil_fixture.h"

namespace fileutil_test {
namespace {

class ViewTest : public FileutilTest {
 protected:
  // n lines "line 1" ... "line n", CR LF ended.
  static std::string numbered(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
  }
  int prompts() const {
    const std::string& log = m.backend.teletype_log;
    int n = 0;
    for (size_t at = log.find("Hit any key"); at != std::string::npos;
         at = log.find("Hit any key", at + 1))
      ++n;
    return n;
  }
};

TEST_F(ViewTest, FiftyLinesComeInScreensOf22And22And6) {
  m.write_file("L50.TXT", numbered(50));
  m.type("L50.TXT\r\r");  // no key at the first pause: the run ends there
  EXPECT_EQ(run_fileutil("V"), 3);
  for (int r = 0; r < 22; ++r) EXPECT_EQ(row(r), "line " + std::to_string(r + 1));
  EXPECT_EQ(row(22), "Hit any key to continue");

  fresh();
  m.write_file("L50.TXT", numbered(50));
  m.type("L50.TXT\r\r  ");  // two pauses answered; the end of the file waits
  EXPECT_EQ(run_fileutil("V"), 3);
  EXPECT_EQ(prompts(), 3);
  EXPECT_EQ(row(23), "line 50");
  EXPECT_EQ(row(24), "Hit any key to continue");
  EXPECT_EQ(row(18), "line 45");
  EXPECT_EQ(row(17), "Hit any key to continue");  // the second pause, just above the last six
  EXPECT_EQ(row(16), "line 44");

  fresh();
  m.write_file("L50.TXT", numbered(50));
  m.type("L50.TXT\r\r   ");
  EXPECT_EQ(run_fileutil("V"), 0);
  EXPECT_EQ(prompts(), 3);
}

TEST_F(ViewTest, WrappedLinesCountTheRowsTheyTake) {
  struct Case {
    int length, lines_on_first_screen;
  };
  // 79 characters take a row, 80 two (the wrap, then the line end starts another), 134 two,
  // 200 arrive in two pieces that take three rows: the pause waits for the end of the eighth.
  const Case cases[] = {{79, 22}, {80, 11}, {100, 11}, {134, 11}, {200, 8}};
  for (const Case& c : cases) {
    fresh();
    std::string text;
    for (int i = 0; i < 30; ++i)
      text += std::string(static_cast<size_t>(c.length), static_cast<char>('a' + i % 26)) + "\r\n";
    m.write_file("W.TXT", text);
    m.type("W.TXT\r\r");
    EXPECT_EQ(run_fileutil("V"), 3);
    EXPECT_EQ(prompts(), 1);
    // The last line of the first screen stands just above the prompt.
    const char last = static_cast<char>('a' + c.lines_on_first_screen - 1);
    int prompt_row = -1;
    for (int r = 0; r < 25; ++r)
      if (row(r) == "Hit any key to continue") prompt_row = r;
    ASSERT_GE(prompt_row, 1) << c.length;
    int text_row = prompt_row - 1;
    while (text_row > 0 && row(text_row).empty()) --text_row;
    EXPECT_EQ(row(text_row).back(), last) << c.length;
    EXPECT_EQ(m.screen_text()[0][0], 'a') << c.length;
  }
}

TEST_F(ViewTest, TextModeReading) {
  // CR LF is one line end, a lone CR stays, a NUL shows as a blank, Ctrl-Z ends the file.
  m.write_file("B.TXT", std::string("a\0b\r\nc\rd\r\ne\x1aZZZ\r\n", 17));
  m.type("B.TXT\r\r");
  EXPECT_EQ(run_fileutil("V"), 3);
  EXPECT_EQ(row(0), "a b");
  EXPECT_EQ(row(1), "d");  // the CR went back to the start of the row
  EXPECT_EQ(row(2), "eHit any key to continue");
  EXPECT_FALSE(screen_has("ZZZ"));
}

TEST_F(ViewTest, ALongLineWithoutLineEndsAndAnEmptyFile) {
  m.write_file("LONG.TXT", std::string(100000, 'x'));
  m.type("LONG.TXT\r\r");
  for (int i = 0; i < 60; ++i) m.type(" ");
  EXPECT_EQ(run_fileutil("V"), 0);
  EXPECT_GT(prompts(), 50);
  fresh();
  m.write_file("EMPTY.TXT", "");
  m.type("EMPTY.TXT\r\r");
  EXPECT_EQ(run_fileutil("V"), 3);
  EXPECT_EQ(row(0), "Hit any key to continue");
}

TEST_F(ViewTest, EscAtAPauseEndsTheView) {
  m.write_file("L50.TXT", numbered(50));
  fill_pattern();
  const std::vector<uint16_t> before = cells();
  m.type("L50.TXT\r\r\x1b");
  EXPECT_EQ(run_fileutil("V"), 0);
  EXPECT_EQ(prompts(), 1);
  EXPECT_EQ(cells(), before);
}

TEST_F(ViewTest, AMissingFileIsNamed) {
  m.type("NOPE.TXT\r\r");
  EXPECT_EQ(run_fileutil("V"), 3);
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "Can't find NOPE.TXT. Hit any key to continue");
}

TEST_F(ViewTest, PrintingEndsWithThePageEnd) {
  m.write_file("P.TXT", "one\r\ntwo\ntail");
  m.type("P.TXT\r\r");
  EXPECT_EQ(run_fileutil("P"), 0);
  // Without the page format a line feed prints as CR LF and the page end is a form feed.
  EXPECT_EQ(m.backend.printer_log, "one\r\ntwo\r\ntail\f\r");
  EXPECT_EQ(prompts(), 0);
}

TEST_F(ViewTest, PrintingWithThePageFormat) {
  m.write_file("PROFILE1.DAT", profile_bytes(1, 3));
  m.write_file("P.TXT", "one\r\ntwo\r\n");
  m.type("P.TXT\r\r");
  EXPECT_EQ(run_fileutil("P"), 0);
  EXPECT_EQ(m.backend.printer_log, "one\r\n   two\r\n   \f\r   ");
}

TEST_F(ViewTest, AKeyDuringPrintingAsksAndEscStopsWithThePageEnd) {
  m.write_file("P.TXT", "one\r\ntwo\r\nthree\r\n");
  m.type("P.TXT\r\r\x1b");  // the Esc is waiting when the first line is out
  EXPECT_EQ(run_fileutil("P"), 0);
  EXPECT_EQ(m.backend.printer_log, "one\r\n\f\r");
  EXPECT_EQ(prompts(), 1);

  fresh();
  m.write_file("P.TXT", "one\r\ntwo\r\nthree\r\n");
  m.type("P.TXT\r\rk");  // any other key goes on at once
  EXPECT_EQ(run_fileutil("P"), 0);
  EXPECT_EQ(m.backend.printer_log, "one\r\ntwo\r\nthree\r\n\f\r");
}

TEST_F(ViewTest, PrintingAMissingFilePrintsNothing) {
  m.type("NOPE\r\r");
  EXPECT_EQ(run_fileutil("P"), 3);
  EXPECT_TRUE(screen_has("Can't find NOPE. Hit any key to continue"));
  EXPECT_EQ(m.backend.printer_log, "");
}

}  // namespace
}  // namespace fileutil_test

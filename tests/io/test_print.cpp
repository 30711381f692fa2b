// Paged print output: the bytes each line end and page end send, depth 0, the margin, the
// line counter, and the printer status check's messages.
#include <gtest/gtest.h>

#include <string>

#include "lib/dialogue/printer_check.h"
#include "lib/io/print.h"
#include "lib/io/profile.h"
#include "pc/host/test_backend.h"
#include "pc/printer.h"
#include "tests/support/suite_machine.h"

namespace {

// The profile fields that shape the output. A lineprinter of 0 turns the format off; page_end is S
// to skip by line feeds, F for a form feed or P to pause for a key.
struct Format {
  uint8_t lineprinter, margin, depth, gap;
  char line_end, page_end;
};

// Runs body with the printer format set, returns what reached the printer.
std::string printed(LibraryMachine& m, const Format& f, const std::function<void()>& body) {
  // Some tests print several times on one machine, so the log is emptied to return this call's
  // bytes alone.
  m.backend.printer_log.clear();
  m.run_fresh([&] {
    prof.profile.lineprinter = f.lineprinter;
    prof.profile.margin = f.margin;
    prof.profile.page_depth = f.depth;
    prof.profile.page_gap = f.gap;
    prof.profile.line_end = f.line_end;
    prof.profile.page_end = f.page_end;
    body();
  });
  return m.backend.printer_log;
}

// A table row: the text printed with format f, and the bytes the printer must get.
struct PrintCase {
  const char* name;
  Format f;
  const char* text;
  std::string expected;
};

// In the CR LF rows with margin 5, the CR of the text sends a CR and five blanks, then its LF
// sends CR LF and five blanks more. Line end C sends no margin even with one set, and neither it
// nor the switched-off format ends a page at depth 1.
TEST(Print, LineEnds) {
  const PrintCase cases[] = {
      {"format off: CR LF and margin, not counted",
       {0, 3, 1, 0, 'B', 'F'},
       "x\ny\n",
       "x\r\n   y\r\n   "},
      {"line end C: a lone CR", {1, 3, 1, 0, 'C', 'F'}, "x\ny\n", "x\ry\r"},
      {"line end B: CR after CR, margin after each",
       {1, 5, 60, 0, 'B', 'F'},
       "abc\r\n",
       "abc\r     \r\n     "},
      {"line end L sends the same as B", {1, 5, 60, 0, 'L', 'F'}, "abc\r\n", "abc\r     \r\n     "},
      {"another line end sends CR LF", {1, 0, 60, 0, 'Q', 'F'}, "a\n", "a\r\n"},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryMachine m;
    EXPECT_EQ(printed(m, c.f, [&] { prn_puts(c.text); }), c.expected);
  }
}

TEST(Print, LineCounterByFormat) {
  LibraryMachine m;
  int counted = 0;
  printed(m, {0, 0, 2, 0, 'B', 'F'}, [&] {
    prn_puts("a\nb\nc\nd\n");
    counted = prn.line_no;
  });
  EXPECT_EQ(counted, 1);  // format off: never counted, never a page end
  printed(m, {1, 0, 1, 0, 'C', 'F'}, [&] {
    prn_puts("a\nb\nc\n");
    counted = prn.line_no;
  });
  EXPECT_EQ(counted, 1);  // line end C: never counted
  printed(m, {1, 0, 60, 0, 'B', 'F'}, [&] {
    prn_puts("a\nb\nc\n");
    counted = prn.line_no;
  });
  // The counter starts at 1 and gives the line about to be printed, so three line ends leave it at
  // 4, well short of depth 60.
  EXPECT_EQ(counted, 4);
}

// The margin follows each line end and is sent again after the page end. With a form feed a CR
// comes between the two; with an unset page end nothing does, so margin 1 puts two blanks before
// the 3. In the skip row the page is full after three lines and only the gap's two line feeds go
// out.
TEST(Print, PageEnds) {
  const PrintCase cases[] = {
      {"skip: depth 3, gap 2, four lines",
       {1, 0, 3, 2, 'B', 'S'},
       "1\n2\n3\n4\n",
       "1\r\n2\r\n3\r\n\n\n\r4\r\n"},
      {"form feed", {1, 2, 2, 0, 'B', 'F'}, "1\n2\n3", "1\r\n  2\r\n  \x0c\r  3"},
      {"unset page end moves no paper", {1, 1, 2, 4, 'B', '\0'}, "1\n2\n3", "1\r\n 2\r\n  3"},
      {"depth 0 ends a page after every line",
       {1, 0, 0, 1, 'B', 'S'},
       "1\n2\n",
       "1\r\n\n\r2\r\n\n\r"},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryMachine m;
    EXPECT_EQ(printed(m, c.f, [&] { prn_puts(c.text); }), c.expected);
  }
}

// Every row prints fewer lines than its depth, so no line end finishes the page by itself and the
// tail comes from prn_page_end alone. With the format off the page-end setting S is ignored and a
// form feed goes out.
TEST(Print, PageEndCalledAfterTheLastLine) {
  struct Case {
    const char* name;
    Format f;
    int lines;
    std::string expected_tail;
  } cases[] = {
      // k = 2 lines printed, depth 10, gap 3: 10 - 2 - 2 + 3 = 9 line feeds.
      {"skip to the page's end", {1, 0, 10, 3, 'B', 'S'}, 2, std::string(9, '\n') + "\r"},
      // depth 4, k = 3: 4 - 3 - 2 + 3 is not above the gap, so the gap alone.
      {"skip the gap when little is left", {1, 0, 4, 3, 'B', 'S'}, 3, std::string(3, '\n') + "\r"},
      {"format off sends FF, CR and the margin", {0, 3, 10, 3, 'B', 'S'}, 1, "\x0c\r   "},
      {"form feed", {1, 0, 10, 3, 'B', 'F'}, 1, "\x0c\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryMachine m;
    int after = 0;
    std::string body_bytes;
    std::string all = printed(m, c.f, [&] {
      for (int i = 0; i < c.lines; ++i) prn_putc('\n');
      // Marks where the line ends stop, so that the comparison below can cut them off.
      body_bytes = m.backend.printer_log;
      prn_page_end();
      after = prn.line_no;
    });
    EXPECT_EQ(all.substr(body_bytes.size()), c.expected_tail);
    EXPECT_EQ(after, 1);
  }
}

// A form feed inside the text goes out as it is, without the CR that prn_page_end adds, but it
// still takes the counter from 3 back to 1.
TEST(Print, FormFeedResetsTheCounter) {
  LibraryMachine m;
  int counted = 0;
  std::string out = printed(m, {1, 0, 60, 0, 'B', 'F'}, [&] {
    prn_puts("a\nb\n\x0c");
    counted = prn.line_no;
  });
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(out, "a\r\nb\r\n\x0c");
}

// Depth 1 ends the page after the first line. The prompt goes to the screen, not into the
// printer's bytes, and the gap's two line feeds are sent as in the skip form.
TEST(Print, PausePageEndWaitsForAKey) {
  LibraryMachine m;
  m.press(pc::key::esc);  // Esc too only goes on printing
  std::string out = printed(m, {1, 0, 1, 2, 'B', 'P'}, [&] { prn_puts("1\n2"); });
  EXPECT_EQ(out, "1\r\n\n\n\r2");
  EXPECT_NE(m.backend.teletype_log.find("End of page pause. Hit any key to continue "),
            std::string::npos);
  EXPECT_TRUE(m.backend.keys.empty());
}

// The rule brings its own line ends: CR LF before the five equal signs and CR LF after them, so
// the text that follows starts on a new line.
TEST(Print, RuleAndPrintf) {
  LibraryMachine m;
  std::string out = printed(m, {0, 0, 60, 0, 'B', 'F'}, [&] {
    prn_rule(5);
    prn_printf("%-4s|%u", "ab", 42u);
  });
  EXPECT_EQ(out, "\r\n=====\r\nab  |42");
  out =
      printed(m, {0, 0, 60, 0, 'B', 'F'}, [&] { prn_printf("%s", std::string(300, 'x').c_str()); });
  EXPECT_EQ(out, std::string(135, 'x'));  // the buffer holds 135 characters
}

// Both forms report missing paper first. The retrying form then looks at the selected bit before
// the error bit, the single form the other way round, so an error bit alone reads as off line in
// one and as an error in the other. A null result means there is nothing to report.
TEST(PrintStatus, ProblemsInTheOrderOfEachForm) {
  using namespace pc;
  struct Case {
    uint8_t status;
    const char* retrying;
    const char* single;
  } cases[] = {
      {prn_selected | prn_not_busy, nullptr, nullptr},
      {prn_selected | prn_out_of_paper | prn_io_error, "Printer out of paper. ",
       "Printer out of paper. "},
      {prn_io_error, "Printer off line. ", "Printer error. "},
      {prn_selected | prn_io_error, "Printer error. ", "Printer error. "},
      {0, "Printer off line. ", "Printer off line. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    const char* r = prn_status_problem(c.status);
    const char* s = prn_status_problem(c.status, true);
    EXPECT_STREQ(r ? r : "", c.retrying ? c.retrying : "");
    EXPECT_STREQ(s ? s : "", c.single ? c.single : "");
  }
}

// The backend's status never changes during a run, so only the fifth warning or Esc can end the
// retries. The extra key at the end of each row must stay queued: it shows that no further warning
// was given, and none at all when the printer is ready.
TEST(PrintStatus, RetriesFiveTimesOrUntilEsc) {
  struct Case {
    const char* name;
    int status;
    std::vector<uint16_t> keys;
    int result;
    size_t keys_left;  // one key is taken by each warning
  } cases[] = {
      {"ready", -1, {'x'}, 0, 1},
      {"paper out five times",
       pc::prn_selected | pc::prn_out_of_paper,
       {'a', 'a', 'a', 'a', 'a', 'z'},
       -1,
       1},
      {"Esc at the first warning", pc::prn_out_of_paper, {pc::key::esc, 'a'}, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryMachine m;
    m.backend.status_of_printer = c.status;
    // Plain characters in the table are below 256 and need turning into key words; pc::key::esc
    // already is one and goes in as it stands.
    for (uint16_t k : c.keys) m.press(k < 256 ? pc::key_word_of_char(static_cast<uint8_t>(k)) : k);
    // Neither expected result is 1, so a run that stopped inside prn_status would show.
    int result = 1;
    m.run_fresh([&] { result = prn_status(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(m.backend.keys.size(), c.keys_left);
  }
}

TEST(PrintStatus, EachProblemIsShownInTheBoxWithItsCancelLine) {
  struct Case {
    int status;
    const char* message;
  } cases[] = {
      {pc::prn_selected | pc::prn_out_of_paper, "Printer out of paper. "},
      {0, "Printer off line. "},
      {pc::prn_selected | pc::prn_io_error, "Printer error. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    LibraryMachine m;
    m.backend.status_of_printer = c.status;
    // No key to answer with: the run ends while the box is up.
    EXPECT_NE(m.run_fresh([&] { prn_status(); }), 0);
    // The rows are joined with line breaks between them, so each text must stand whole within one
    // row of the box to be found.
    std::string screen;
    for (const std::string& row : m.screen_text()) screen += row + "\n";
    EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    EXPECT_NE(screen.find("ESC to cancel"), std::string::npos) << screen;
  }
}

}  // namespace

// The printer test page: the printer check's three messages in their order, TESTPAGE missing,
// empty or cut by a Ctrl-Z, and the form feed through the paged output.
#include "fileutil_fixture.h"
#include "lib/io/print.h"

namespace fileutil_test {
namespace {

class TestPageTest : public FileutilTest {};

TEST_F(TestPageTest, ThePrinterCheck) {
  struct Case {
    int status;
    std::string message;
  };
  // Status bits: 0x20 out of paper, 0x10 selected, 0x08 I/O error.
  const Case cases[] = {{0x30, "Printer out of paper. "}, {0x28, "Printer out of paper. "},
                        {0x18, "Printer error. "},        {0x08, "Printer error. "},
                        {0x00, "Printer off line. "},     {0x80, "Printer off line. "}};
  for (const Case& c : cases) {
    fresh();
    m.write_file("TESTPAGE", "page\r\n");
    m.backend.status_of_printer = c.status;
    EXPECT_EQ(run_fileutil("T"), 3) << c.status;  // waits at the message
    EXPECT_EQ(row(23), c.message + "Hit any key to continue") << c.status;
    EXPECT_EQ(m.backend.bells, 1);
    EXPECT_EQ(m.backend.printer_log, "");

    fresh();
    m.write_file("TESTPAGE", "page\r\n");
    m.backend.status_of_printer = c.status;
    m.type(" ");
    EXPECT_EQ(run_fileutil("T"), 0);
    EXPECT_EQ(row(23), "");  // cleared again
    EXPECT_EQ(m.backend.printer_log, "");
  }
}

TEST_F(TestPageTest, ThePageUpToACtrlZAndAFormFeed) {
  struct Case {
    std::string file, printed;
  };
  const Case cases[] = {
      {"", "\f"},
      {"AB\x1a"
       "CD",
       "AB\f"},
      {"A\nB", "A\r\nB\f"},  // a line feed through the page layer
      {std::string(70000, 'z'), std::string(70000, 'z') + "\f"},
  };
  for (const Case& c : cases) {
    fresh();
    m.write_file("TESTPAGE", c.file);
    EXPECT_EQ(run_fileutil("T"), 0);
    EXPECT_EQ(m.backend.printer_log, c.printed) << c.file.substr(0, 10);
  }
}

TEST_F(TestPageTest, TheFormFeedStartsANewPageCount) {
  m.write_file("PROFILE1.DAT", profile_bytes(1, 0));
  m.write_file("TESTPAGE", "a\nb\nc\n");
  EXPECT_EQ(run_fileutil("T"), 0);
  EXPECT_EQ(prn.line_no, 1);
}

TEST_F(TestPageTest, AMissingTestPage) {
  EXPECT_EQ(run_fileutil("T"), 3);
  EXPECT_EQ(row(23), "Can't open TESTPAGEHit any key to continue");
  EXPECT_EQ(m.backend.printer_log, "");
}

}  // namespace
}  // namespace fileutil_test

// The listing formats: printer entries through the page format (title, date, rule, entries,
// group ends, page end) for both passes, and the list area's count of screen lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/dialogue/profile_start.h"
#include "lib/screen/console.h"
#include "lib/screen/video.h"
#include "pc/video.h"
#include "tests/twinsift/fixture.h"
#include "twinsift/dup.h"
#include "twinsift/listing.h"
#include "twinsift/state.h"
#include "twinsift/twinsift.h"

using namespace twinsift_test;

namespace {

std::string pad(const std::string& s, size_t n) {
  return s.size() >= n ? s : s + std::string(n - s.size(), ' ');
}

int run_printed_pass(TwinsiftMachine& m, char field) {
  return m.run_fresh([&] {
    ASSERT_EQ(twinsift_start(false), 0);
    ts.options.dup_field = field;
    ts.options.dup_level = 1;
    ts.listing.printer = true;
    twinsift_pass();
  });
}

// Page format off, margin 0: each LF reaches the printer as CR LF, the page end as FF CR.
TEST(PrinterListing, FieldPassTitleEntriesGroupEndAndPageEnd) {
  TwinsiftMachine m;
  mailbuild::Profile p;
  p.lineprinter = 0;
  Entry a = person("SMITH", "Al", "1 Elm St");
  a.memo[0] = "memo";
  write_list(m, {a, a, person("JONES")}, "", mailbuild::KeyOn::last, p);
  ASSERT_EQ(run_printed_pass(m, 'L'), 0);
  auto entry = [&](const char* n) {
    return std::string(n) + "      SMITH, Al   \r\n" + pad("       1 Elm St", 41) + pad("", 34) +
           "\r\n" + "       NEW YORK NY, 10027\r\n" + pad("       ", 24) + "      memo\r\n\r\n";
  };
  std::string expect = "\rDUPLICATE NAME LISTING / MAIL.DAT\r" + std::string(61, ' ') +
                       "15 JAN 88" + "\r\n" + std::string(70, '=') + "\r\n\r\n" + entry("1") +
                       entry("2") + "\r\n\r\n\r\n" + "\x0c\r";
  EXPECT_EQ(m.backend.printer_log, expect);
  // With the printer on, the screen gets the short lines but no group end.
  EXPECT_EQ(m.row_text(2).substr(0, 12), "1      SMITH");
  EXPECT_EQ(m.row_text(3).substr(0, 12), "2      SMITH");
  EXPECT_EQ(pc::video_cursor().row, 4);  // no blank line for the group's end
}

// The zip-key layout: entry number on line 2, phone_line on line 4, two line feeds after a
// group; with a margin every line start gets it.
TEST(PrinterListing, ZipKeyPassWithMargin) {
  TwinsiftMachine m;
  mailbuild::Profile p;
  p.lineprinter = 0;
  p.margin = 2;
  Entry a = person("KING", "Bo", "9 Oak");
  a.phone = "212-555-1234";
  a.memo[0] = "m1";
  auto f = write_list(m, {a, a}, "", mailbuild::KeyOn::last, p);
  m.write_file("MAIL.KYZ", mailbuild::ky_image(f.mail, "MAIL.DAT", mailbuild::KeyOn::zip));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYZ"));
  ASSERT_EQ(run_printed_pass(m, 'K'), 0);
  const std::string nl = "\r\n  ";
  auto entry = [&](const char* rec, const char* ent) {
    return std::string(rec) + "      KING, Bo   " + nl + ent + "      " + pad("9 Oak", 34) +
           pad("", 34) + nl + "       NEW YORK NY, 10027" + nl + "       " +
           pad("(212)555-1234", 14) + "        m1" + nl + nl;
  };
  std::string expect = "\r  KEYSIFT / DUPLICATE NAME LISTING / MAIL.DAT\r  " +
                       std::string(66, ' ') + "15 JAN 88" + nl + std::string(75, '=') + nl + nl +
                       entry("1", "1") + entry("2", "2") + nl + nl + "\x0c\r  ";
  EXPECT_EQ(m.backend.printer_log, expect);
}

// With the page format on and a page depth of 3, the fourth line starts a new page.
TEST(PrinterListing, PageFormatEndsPagesInTheListing) {
  TwinsiftMachine m;
  mailbuild::Profile p;
  p.lineprinter = 1;
  p.depth = 3;
  p.gap = 0;
  p.page_end = 'F';
  write_list(m, {person("A"), person("A")}, "", mailbuild::KeyOn::last, p);
  ASSERT_EQ(run_printed_pass(m, 'L'), 0);
  const std::string& log = m.backend.printer_log;
  // Title line feed, rule, blank line: the third line feed ends the first page.
  size_t ff = log.find('\x0c');
  ASSERT_NE(ff, std::string::npos);
  EXPECT_EQ(log.substr(0, ff).find("1      A"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.begin() + static_cast<long>(ff), '\n'), 3);
}

// After the 20th line the list area is cleared; with the listing on the screen alone the
// operator is asked for a key first (on row 24).
TEST(ListCountLine, ClearsAfterTwentyLinesAndWaitsOnlyForTheScreen) {
  struct {
    const char* name;
    bool printer;
    bool disk;
    bool waits;
  } cases[] = {{"screen alone", false, false, true},
               {"printer", true, false, false},
               {"disk file", false, true, false}};
  for (auto& c : cases) {
    TwinsiftMachine m;
    if (c.waits) m.type("k");
    int status = m.run_fresh([&] {
      m.write_file("PROFILE1.DAT", mailbuild::profile_image({}));
      prof_load();
      con_use_clear_form(ClearForm::window);
      vid_setup();
      ts.listing.printer = c.printer;
      ts.listing.disk = c.disk;
      for (int i = 0; i < 19; ++i) {
        con_puts("line\n");
        list_count_line();
      }
      EXPECT_EQ(ts.listing.screen_lines, 19) << c.name;
      EXPECT_EQ(m.backend.teletype_log.find("Hit any key"), std::string::npos) << c.name;
      con_puts("twentieth\n");
      list_count_line();
    });
    EXPECT_EQ(status, 0) << c.name;  // a wait with no key would end the run with 3
    EXPECT_EQ(m.backend.teletype_log.find("Hit any key to continue ") != std::string::npos, c.waits)
        << c.name;
    EXPECT_EQ(ts.listing.screen_lines, 0) << c.name;
    for (int row = 2; row < 25; ++row) EXPECT_EQ(m.row_text(row), "") << c.name << " row " << row;
    pc::CursorState cur = pc::video_cursor();
    EXPECT_EQ(cur.row, 2) << c.name;
    EXPECT_EQ(cur.col, 0) << c.name;
  }
}

// The closing steps in their order: the count of near duplicates kept and its wait, then the
// page end, then the mail file's close (which writes its end block again).
TEST(ListClose, NearDuplicateCountBeforeThePageEndAndTheClose) {
  for (bool answered : {false, true}) {
    TwinsiftMachine m;
    mailbuild::Profile p;
    p.lineprinter = 0;
    Entry a = person("SMITH", "John", "12 Oak Ave", "10027", "ACME");
    Entry b = a;
    b.company = "OTHER";  // level 3 pairs them, the companies keep both
    auto f = write_list(m, {a, b}, "", mailbuild::KeyOn::last, p);
    m.write_file("MAIL.DAT", f.mail.substr(0, f.mail.size() - 128));
    // Keys wait from the start, so the pass's pause takes two; a third answers the count.
    m.type(answered ? "abc" : "ab");
    int status = m.run_fresh([&] {
      ASSERT_EQ(twinsift_start(false), 0);
      ts.options.dup_field = 'L';
      ts.options.dup_level = 3;
      ts.options.auto_delete = true;
      ts.listing.printer = true;
      twinsift_pass();
    });
    EXPECT_NE(m.row_text(23).find("1 near duplicates not deleted. Hit any key"), std::string::npos)
        << answered;
    EXPECT_EQ(status, answered ? 0 : 3);
    const std::string& log = m.backend.printer_log;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.substr(log.size() - 2) == "\x0c\r", answered);
    EXPECT_EQ(m.read_file("MAIL.DAT") == f.mail, answered);
  }
}

}  // namespace

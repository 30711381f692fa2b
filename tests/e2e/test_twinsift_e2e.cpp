// The built twinsift, end to end: headless runs driven by keys on standard input, and runs in
// a real terminal (tmux, 80 x 25) through every menu to a finished pass. The mail lists are
// made with the built mailtool from small CSV texts, as a user would make them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"
#include "support/tmux.h"

using namespace e2e;
using testsupport::TmuxSession;

namespace {

// Two SMITHs at one address, a JONES, two identical BROWNs.
const char five_csv[] =
    "Last,First,Company,Address1,City,State,Zip\n"
    "SMITH,John,,12 Oak Ave,NEW YORK,NY,10027\n"
    "SMITH,Jane,,12 Oak Ave,NEW YORK,NY,10027\n"
    "JONES,Ann,ACME,1 Elm St,BOSTON,MA,02110\n"
    "BROWN,Bob,ACME,5 Pine Rd,DALLAS,TX,75201\n"
    "BROWN,Bob,ACME,5 Pine Rd,DALLAS,TX,75201\n";

// MAIL.DAT from the CSV, its last-name and zip key files, a profile, and the selection.
void make_list(const TempFolder& f, const std::string& selection,
               const std::string& csv = five_csv) {
  make_mail_folder(f, csv, selection, /*zip_key=*/true);
}

// The offsets at which two files differ.
std::vector<size_t> differences(const std::string& a, const std::string& b) {
  std::vector<size_t> out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
  return out;
}

// Only the four Selection Code bytes of the given records may change (and the header's
// count_at_open, bytes 9 and 10, which closing sets to the count); they must read "####".
void expect_only_deleted(const std::string& before, const std::string& after,
                         const std::vector<size_t>& records) {
  ASSERT_EQ(before.size(), after.size());
  for (size_t off : differences(before, after)) {
    bool allowed = off == 9 || off == 10;
    for (size_t r : records) allowed = allowed || (off >= r * 256 + 237 && off < r * 256 + 241);
    EXPECT_TRUE(allowed) << "byte " << off << " changed";
  }
  for (size_t r : records) EXPECT_EQ(after.substr(r * 256 + 237, 4), "####") << "record " << r;
}

TEST(TwinsiftHeadless, LastNameLevel1AutoDeleteDiskFile) {
  TempFolder f;
  make_list(f, "MAIL.DAT");
  std::string before = f.read("MAIL.DAT");
  // The input ends while "Done. " waits, which ends the run as Ctrl-C does.
  ProcessResult r = run_process({twinsift}, auto_delete_keys, f.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find(" Done. Hit any key to continue"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DUPELIST"), std::string::npos);
  expect_only_deleted(before, f.read("MAIL.DAT"), {1, 4});
  std::string list = f.read("DUPELIST.TXT");
  EXPECT_EQ(list.substr(0, 28), "1      SMITH, John   \r\n     ");
  EXPECT_EQ(list.find("\n\n"), std::string::npos);  // every line end is CR LF
  EXPECT_NE(list.find("\r\n5      BROWN, Bob   ACME\r\n"), std::string::npos);
  ProcessResult check = run_process({mailtool, "check", "MAIL.DAT"}, "", f.path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(TwinsiftHeadless, KeysSentAheadAnswerTheWaitsAndNeverPauseThePass) {
  TempFolder f;
  make_list(f, "MAIL.DAT");
  std::string before = f.read("MAIL.DAT");
  // One key more than the last run: it is not taken as a key pressed during the pass (which
  // would pause it) but answers "Done. ", and the program ends normally.
  ProcessResult r = run_process({twinsift}, auto_delete_keys + " ", f.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" Done. Hit any key to continue"), std::string::npos) << r.out;
  expect_only_deleted(before, f.read("MAIL.DAT"), {1, 4});
}

TEST(TwinsiftHeadless, CompanyLevel3InKeyOrder) {
  TempFolder f;
  make_list(f, "MAIL.KYL");
  std::string before = f.read("MAIL.DAT");
  ProcessResult r = run_process(
      {twinsift}, "C" + std::string("\x1b[B\x1b[B\r") + right + "\r" + right + right + "\r ",
      f.path());
  EXPECT_NE(r.out.find(" Done. Hit any key to continue"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("KEY FILE: KYL / MAIL.DAT"), std::string::npos) << r.out;
  // The BROWNs agree on everything: the later one goes; JONES has the same company but not
  // the same address.
  expect_only_deleted(before, f.read("MAIL.DAT"), {5});
}

TEST(TwinsiftHeadless, ZipKeyPassKeepsTheFirstOfEachGroup) {
  TempFolder f;
  make_list(f, "MAIL.KYZ");
  std::string before = f.read("MAIL.DAT");
  ProcessResult r = run_process({twinsift}, "Z" + right + "\r" + right + right + "\r ", f.path());
  EXPECT_NE(r.out.find("KEYSIFT"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Done. Hit any key to continue"), std::string::npos) << r.out;
  expect_only_deleted(before, f.read("MAIL.DAT"), {2, 5});
}

TEST(TwinsiftHeadless, QuitAndTheBanner) {
  TempFolder f;
  make_list(f, "MAIL.DAT");
  ProcessResult plain = run_process({twinsift}, "Q", f.path());
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("Tessaly MAIL / TWINSIFT version 4.0b"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find(" File: MAIL.DAT  5 records"), std::string::npos) << plain.out;
  ProcessResult quiet = run_process({twinsift, "x"}, esc, f.path());
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out.find("TWINSIFT"), std::string::npos) << quiet.out;
}

TEST(TwinsiftHeadless, ZipKeyWithoutKyzEndsTheProgram) {
  TempFolder f;
  make_list(f, "MAIL.KYL");
  ProcessResult r = run_process({twinsift}, "Z", f.path());
  EXPECT_EQ(r.status, 3);  // the warning waits for a key that never comes
  EXPECT_NE(r.out.find("Must be KYZ file for key dupe"), std::string::npos) << r.out;
  ProcessResult ended = run_process({twinsift}, "Zk", f.path());
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(f.read("DUPELIST.TXT").empty());
}

// ---- in a real terminal ----

class TwinsiftTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// Answers every "Hit any key to continue " until "Done. " shows, then ends the program.
// Counts the pauses answered.
void finish_listing(const TmuxSession& s, int* pauses = nullptr) {
  std::string last;
  int answered = 0;
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(s.wait_for_text("Hit any key to continue", 10000)) << s.screen_text();
    std::string screen = s.screen_text();
    if (screen.find("Done. ") != std::string::npos) break;
    if (screen == last) {  // the key sent has not been taken yet
      usleep(20000);
      continue;
    }
    last = screen;
    s.send_text("k");
    ++answered;
  }
  if (pauses) *pauses = answered;
  s.send_text("k");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status, 10000));
  EXPECT_EQ(status, 0);
}

TEST_F(TwinsiftTmux, LastNameLevel2ListOnTheScreenOfTheDemo) {
  TempFolder f;
  tool({"demo", f.path()}, f.path());
  tool({"select", "DEMO.KYL", "--dir", f.path()}, f.path());
  std::string before = f.read("DEMO.DAT");
  TmuxSession s({twinsift}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("Eliminate dupes by")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("File: DEMO.DAT  3000 records"), std::string::npos);
  s.send_text("L");
  ASSERT_TRUE(s.wait_for_text("Duplicate checking level")) << s.screen_text();
  s.send_key("Down");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("What shall I do with duplicates ?")) << s.screen_text();
  s.send_key("Enter");  // List
  ASSERT_TRUE(s.wait_for_text("Display duplicates where ?")) << s.screen_text();
  s.send_key("Right");
  s.send_key("Enter");  // Screen
  ASSERT_TRUE(s.wait_for_text("DUPELIST")) << s.screen_text();
  // The screen listing pauses every 20 lines on row 24.
  ASSERT_TRUE(s.wait_for_text("Hit any key to continue")) << s.screen_text();
  EXPECT_NE(s.screen()[23].find("Hit any key to continue"), std::string::npos) << s.screen_text();
  int pauses = 0;
  finish_listing(s, &pauses);
  EXPECT_GT(pauses, 2);
  expect_only_deleted(before, f.read("DEMO.DAT"), {});  // List deletes nothing
}

TEST_F(TwinsiftTmux, ZipKeyAutoDeleteToTheDiskFile) {
  TempFolder f;
  make_list(f, "MAIL.KYZ");
  std::string before = f.read("MAIL.DAT");
  TmuxSession s({twinsift}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("Eliminate dupes by")) << s.screen_text();
  s.send_text("z");
  ASSERT_TRUE(s.wait_for_text("What shall I do with duplicates ?")) << s.screen_text();
  s.send_key("Right");
  s.send_key("Enter");  // Auto Delete
  ASSERT_TRUE(s.wait_for_text("Display duplicates where ?")) << s.screen_text();
  s.send_key("Right");
  s.send_key("Right");
  s.send_key("Enter");  // Disk File
  ASSERT_TRUE(s.wait_for_text("Duplicate names in file: DUPELIST.TXT")) << s.screen_text();
  s.send_text(" ");
  ASSERT_TRUE(s.wait_for_text("Done. ")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("KEYSIFT"), std::string::npos);
  finish_listing(s);
  expect_only_deleted(before, f.read("MAIL.DAT"), {2, 5});
  EXPECT_NE(f.read("DUPELIST.TXT").find("\r\n"), std::string::npos);
}

TEST_F(TwinsiftTmux, AddressLevel3ToThePrinterAfterEscBack) {
  TempFolder f;
  make_list(f, "MAIL.DAT");
  std::string printer = f.path() + "/PRINTED.TXT";
  TmuxSession s({twinsift}, f.path(), {{"TESSALY_PRINTER", printer}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("Eliminate dupes by")) << s.screen_text();
  s.send_text("A");
  ASSERT_TRUE(s.wait_for_text("Duplicate checking level")) << s.screen_text();
  s.send_key("Escape");  // back to the main menu
  ASSERT_TRUE(s.wait_for_text("Eliminate dupes by")) << s.screen_text();
  s.send_key("Down");  // Address Field, by the arrow this time
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Duplicate checking level")) << s.screen_text();
  s.send_key("Up");  // from the first level up to the third
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("What shall I do with duplicates ?")) << s.screen_text();
  s.send_key("Enter");  // List
  ASSERT_TRUE(s.wait_for_text("Display duplicates where ?")) << s.screen_text();
  s.send_key("Enter");  // Printer
  ASSERT_TRUE(s.wait_for_text("Done. ")) << s.screen_text();
  finish_listing(s);
  std::string printed = f.read("PRINTED.TXT");
  EXPECT_NE(printed.find("DUPLICATE NAME LISTING / MAIL.DAT"), std::string::npos) << printed;
  // Address level 3 pairs the two SMITHs (one address, ZIP and last name) and the BROWNs.
  EXPECT_NE(printed.find("1      SMITH, John"), std::string::npos) << printed;
  EXPECT_NE(printed.find("2      SMITH, Jane"), std::string::npos) << printed;
  EXPECT_NE(printed.find("5      BROWN, Bob"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("JONES"), std::string::npos) << printed;
}

// In a 70 x 20 window the program tells what it needs instead of a cut screen; it goes on
// meanwhile: L typed then is taken, and the resize to 80 x 25 shows the level menu it led to.
TEST_F(TwinsiftTmux, ASmallTerminalShowsTheSizeNoticeUntilItIsLargeEnough) {
  TempFolder f;
  make_list(f, "MAIL.KYL");
  TmuxSession s({twinsift}, f.path(), {}, 70, 20);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("This program needs a terminal of at least 80 x 25"))
      << s.screen_text();
  EXPECT_NE(s.screen_text().find("terminal is 70 x 20. Make the window larger to go on."),
            std::string::npos)
      << s.screen_text();
  s.send_text("L");
  s.tmux({"resize-window", "-t", "t", "-x", "80", "-y", "25"});
  ASSERT_TRUE(s.wait_for_text("Duplicate checking level")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("File: MAIL.DAT"), std::string::npos)
      << "the whole screen: " << s.screen_text();
  EXPECT_EQ(s.screen_text().find("This program needs"), std::string::npos);
  s.send_key("Escape");
  ASSERT_TRUE(s.wait_for_text("Eliminate dupes by")) << s.screen_text();
  s.send_text("Q");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status)) << s.screen_text();
  EXPECT_EQ(status, 0);
}

}  // namespace

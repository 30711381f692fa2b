// The built textkit, end to end: every operation of this side of the menu from the keys on
// standard input (headless) and in a real terminal (tmux, 80 x 25), with the files they
// write compared byte for byte; bad sources, a full disk, and names as long as the fields.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"
#include "support/tmux.h"

using namespace e2e;
using testsupport::TmuxSession;

namespace {

const std::string down3 = "\x1b[B\x1b[B\x1b[B";  // from TEST to UNCAPS, which has no letter

void make_profile(const TempFolder& f) {
  e2e::tool({"profile", "--format", "0", "PROFILE1.DAT"}, f.path());
}

// Runs textkit in the folder on the keys; Esc at the menu afterwards ends it with status 0.
ProcessResult run_keys(const TempFolder& f, const std::string& keys,
                       const testsupport::EnvAdditions& env = {}) {
  return run_process({textkit}, keys + esc, f.path(), env);
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const std::string list =
    "JOHN MCDONALD, 12B NE MAIN ST\r\n"
    "PO BOX 12, BANK OF AMERICA\r\n"
    "O'BRIEN AND SONS AT IBM USA";
const std::string unix_text = "Main St.\nline two\x8d\x0a\xc1\x0c\x1a";

TEST(TextkitHeadless, CopiesFromTheMenuByteForByte) {
  struct {
    std::string source, keys, output;
  } cases[] = {
      {list, "A",
       "JOHN MCDONALD, 12B NE MAIN ST\r\nPO BOX 12, BANK OF AMERICA\r\nO'BRIEN AND SONS AT IBM "
       "USA"},
      {list, down3 + "\r",
       "John McDonald, 12B NE Main St\r\nPO Box 12, Bank of America\r\nO'Brien and Sons at IBM "
       "USA"},
      {unix_text, "C", "Main St.\r\nline two\r\nA"},
  };
  for (auto& c : cases) {
    TempFolder f;
    make_profile(f);
    f.write("IN.TXT", c.source);
    f.write("OUT.TXT", "an older file, replaced after y");
    ProcessResult r = run_keys(f, c.keys + "IN.TXT\rOUT.TXT\ry ");
    EXPECT_EQ(r.status, 0) << r.out << r.err;  // Esc at the menu after "Done. " ended it
    EXPECT_TRUE(has(r.out, " Done. Hit any key to continue")) << r.out;
    EXPECT_EQ(f.read("OUT.TXT"), c.output) << c.keys;
    EXPECT_EQ(f.read("IN.TXT"), c.source);
  }
}

TEST(TextkitHeadless, TestAndViewToThePrinter) {
  TempFolder f;
  make_profile(f);
  f.write("IN.TXT", list);
  // TEST, the key after the counts, then VIEW to the printer.
  ProcessResult counted = run_process({textkit}, "LIN.TXT\r", f.path());
  EXPECT_EQ(counted.status, 3);  // the input ran out at the key wait after the counts
  EXPECT_TRUE(has(counted.out, "FILE: IN.TXT\n\n2 lines\n18 words\n86 characters")) << counted.out;
  std::string printer = f.path() + "/PRINTED.TXT";
  ProcessResult viewed = run_keys(f, "VIN.TXT\rN ", {{"TESSALY_PRINTER", printer}});
  EXPECT_EQ(viewed.status, 0) << viewed.out;
  std::string marked = list;
  for (char& c : marked)
    if (static_cast<unsigned char>(c) < 31) c = static_cast<char>(0xFE);
  EXPECT_EQ(f.read("PRINTED.TXT"), marked);
}

// VIEW to a printer file the disk cannot take whole (here a file-size limit) ends as always,
// but the run fails (status 1 rather than 3 when the keys ran out at "End of File. ") with the
// printer file named: the printout is short.
TEST(TextkitHeadless, APrintoutThatDidNotFitFailsTheRun) {
  TempFolder f;
  make_profile(f);
  f.write("IN.TXT", std::string(300000, 'p'));
  ProcessResult r =
      run_process({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\"", textkit},
                  "VIN.TXT\rN", f.path(), {{"TESSALY_PRINTER", "OUT.PRN"}});
  EXPECT_TRUE(has(r.out, "End of File. ")) << r.out;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "textkit: " + f.path() +
                       "/OUT.PRN: printer output could not be written (File too large)\n");
  EXPECT_LT(f.read("OUT.PRN").size(), 300000u);
}

// Sources that are no text file to read are refused in the form; binary, empty and one-line
// files of 10 MB go through every copy with its rule.
TEST(TextkitHeadless, BadSources) {
  TempFolder f;
  make_profile(f);
  ASSERT_EQ(mkfifo((f.path() + "/PIPE.TXT").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((f.path() + "/FOLDER").c_str(), 0755), 0);
  for (std::string name : {"PIPE.TXT", "FOLDER", "NUL", "MISSING.TXT"}) {
    ProcessResult r = run_process({textkit}, "A" + name + "\rOUT.TXT\r", f.path());
    EXPECT_EQ(r.status, 3) << name;
    EXPECT_TRUE(has(r.out, "Can't open Source " + name)) << r.out;
    EXPECT_FALSE(has(r.out, "Done.")) << name;
  }
  EXPECT_EQ(access((f.path() + "/OUT.TXT").c_str(), F_OK), -1);

  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37));
  std::string one_line(10 << 20, 'w');
  // Each run writes OUT.TXT anew (none there, so no question whether to replace it).
  auto fresh_output = [&](const std::string& keys) {
    unlink((f.path() + "/OUT.TXT").c_str());
    return run_keys(f, keys);
  };
  for (const std::string& source : {binary, std::string(), one_line}) {
    f.write("IN.TXT", source);
    ProcessResult caps = fresh_output("AIN.TXT\rOUT.TXT\r ");
    EXPECT_EQ(caps.status, 0);
    std::string upper = source;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    EXPECT_EQ(f.read("OUT.TXT"), upper);
    ProcessResult clean = fresh_output("CIN.TXT\rOUT.TXT\r ");
    EXPECT_EQ(clean.status, 0);
    std::string cleaned = f.read("OUT.TXT");
    for (size_t i = 0; i < cleaned.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(cleaned[i]);
      ASSERT_TRUE(c == 9 || c == 13 || c == 10 || (c >= 32 && c < 128)) << i;
      if (c == 10) {
        ASSERT_TRUE(i > 0 && cleaned[i - 1] == '\r') << i;
      }
    }
    ProcessResult words = fresh_output(down3 + "\rIN.TXT\rOUT.TXT\r ");
    EXPECT_EQ(words.status, 0);
    EXPECT_TRUE(has(words.out, "Done. ")) << words.out.substr(0, 300);
    EXPECT_EQ(f.read("IN.TXT"), source);
  }
  EXPECT_EQ(f.read("OUT.TXT"), "W" + std::string((10 << 20) - 1, 'w'));
}

// A disk that takes no more (here a file-size limit) ends the copy with "Disk write error. ";
// the run, ended from the menu afterwards, fails (status 1) and names the file on stderr.
TEST(TextkitHeadless, FullDisk) {
  TempFolder f;
  make_profile(f);
  f.write("IN.TXT", std::string(1 << 20, 'a'));
  for (const std::string& op : std::vector<std::string>{"A", "C", down3 + "\r"}) {
    unlink((f.path() + "/OUT.TXT").c_str());  // the last op's short output: no question
    std::string keys = op + "IN.TXT\rOUT.TXT\r " + esc;
    ProcessResult r = run_process(
        {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 100; exec \"$0\"", textkit}, keys, f.path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "textkit: OUT.TXT: Disk write error\ntextkit: OUT.TXT: File too large\n");
    EXPECT_TRUE(has(r.out, "Disk write error. Hit any key to continue")) << r.out;
    EXPECT_EQ(f.read("IN.TXT"), std::string(1 << 20, 'a'));
  }
}

// Names as long as the fields: 22 characters in the source-and-output form, 28 in TEST's.
TEST(TextkitHeadless, NamesAsLongAsTheFields) {
  TempFolder f;
  make_profile(f);
  std::string in22 = "ABCDEFGHIJKLMNOPQR.TXT", out22 = "OUTPUTFILE_LONGNAM.TXT";
  std::string in28 = "ABCDEFGHIJKLMNOPQRSTUVWX.TXT";
  ASSERT_EQ(in22.size(), 22u);
  ASSERT_EQ(in28.size(), 28u);
  f.write(in22, "abc");
  f.write(in28, "x y");
  // A field typed to its end is left by itself; after the last one the form starts again at
  // the first, where two Enters complete it.
  ProcessResult r = run_keys(f, "A" + in22 + out22 + "\r\r ");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(f.read(out22), "ABC");
  ProcessResult t = run_process({textkit}, "L" + in28 + "\r", f.path());
  EXPECT_TRUE(has(t.out, "FILE: " + in28 + "\n\n0 lines\n2 words\n3 characters")) << t.out;
}

// ---- in a real terminal ----

class TextkitTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TextkitTmux, UncapsAllcapsAndViewInAnEightyByTwentyFiveTerminal) {
  TempFolder f;
  make_profile(f);
  f.write("LIST.TXT", list);
  TmuxSession s({textkit}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  for (int i = 0; i < 3; ++i) s.send_key("Down");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Enter Input and Output Filenames")) << s.screen_text();
  s.send_text("LIST.TXT");
  s.send_key("Enter");
  s.send_text("MIXED.TXT");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Done. Hit any key to continue")) << s.screen_text();
  EXPECT_TRUE(has(s.screen_text(), "John McDonald, 12B NE Main St")) << s.screen_text();
  EXPECT_TRUE(has(s.screen()[0], "Convert all caps to caps & lower"));
  EXPECT_EQ(
      f.read("MIXED.TXT"),
      "John McDonald, 12B NE Main St\r\nPO Box 12, Bank of America\r\nO'Brien and Sons at IBM USA");
  s.send_text(" ");
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  s.send_text("a");
  ASSERT_TRUE(s.wait_for_text("Enter Input and Output Filenames")) << s.screen_text();
  // The form offers the names used last: the source stays, the output is typed anew.
  s.send_key("Enter");
  s.send_text("UPPER.TXT");  // typed over the old name of the same length
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Done. Hit any key to continue")) << s.screen_text();
  EXPECT_EQ(
      f.read("UPPER.TXT"),
      "JOHN MCDONALD, 12B NE MAIN ST\r\nPO BOX 12, BANK OF AMERICA\r\nO'BRIEN AND SONS AT IBM USA");
  s.send_text(" ");
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  s.send_text("v");
  ASSERT_TRUE(s.wait_for_text("Enter name of file to view")) << s.screen_text();
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Display file where ?")) << s.screen_text();
  s.send_key("Enter");  // Screen
  ASSERT_TRUE(s.wait_for_text("End of File. Hit any key to continue")) << s.screen_text();
  std::vector<std::string> screen = s.screen();
  EXPECT_TRUE(has(screen[0], "VIEW    File: LIST.TXT")) << s.screen_text();
  EXPECT_TRUE(has(screen[1], "    5   10   15")) << s.screen_text();
  EXPECT_TRUE(has(screen[3], "JOHN MCDONALD, 12B NE MAIN ST\u25a0\u25a0PO BOX 12"))
      << s.screen_text();
  s.send_text(" ");
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  s.send_key("Escape");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status, 10000));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f.read("LIST.TXT"), list);
}

}  // namespace

// The built textkit's SPLIT, RECOMBINE and BLOCK, end to end: headless runs driven by keys on
// standard input and runs in a real terminal (tmux, 80 x 25), each from the menu, their files
// compared byte for byte; a file-size limit as a full disk, a folder the user cannot write,
// empty and binary files.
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

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Every byte value, each followed by LF every 37 bytes: a binary file with lines.
std::string binary_bytes() {
  std::string s;
  for (int i = 0; i < 4096; ++i) {
    s += static_cast<char>(i * 7 % 256);
    if (i % 37 == 0) s += '\n';
  }
  return s;
}

// A folder with a profile, so that textkit starts without a warning.
void with_profile(const TempFolder& f) { e2e::tool({"profile", "PROFILE1.DAT"}, f.path()); }

ProcessResult run_textkit(const TempFolder& f, const std::string& keys) {
  return run_process({textkit}, keys, f.path());
}

bool exists(const TempFolder& f, const std::string& name) {
  struct stat st;
  return stat((f.path() + "/" + name).c_str(), &st) == 0;
}

// The keys of SPLIT with n lines a file, the key after "Done. " and Esc at the menu.
std::string split_keys(const std::string& source, const std::string& output, const std::string& n) {
  return "S" + source + "\r" + output + "\r" + n + "\r " + esc;
}

TEST(TextkitExtentHeadless, SplitThenRecombineGivesTheSourceBack) {
  TempFolder f;
  with_profile(f);
  const std::string text = numbered_lines(250);
  f.write("IN.TXT", text);
  ProcessResult split = run_textkit(f,
                                    "S"
                                    "IN.TXT\rOUT.TXT\r100\r");
  EXPECT_EQ(split.status, 3);  // the input ended at "Done. "
  EXPECT_NE(split.out.find("Split ASCII text file into smaller files"), std::string::npos)
      << split.out;
  EXPECT_NE(split.out.find(" Done. Hit any key to continue"), std::string::npos) << split.out;
  size_t first = text.find("line 101\r\n"), second = text.find("line 201\r\n");
  EXPECT_EQ(f.read("OUT.TXT"), text.substr(0, first));
  EXPECT_EQ(f.read("OUT.1"), text.substr(first, second - first));
  EXPECT_EQ(f.read("OUT.2"), text.substr(second));
  EXPECT_FALSE(exists(f, "OUT.3"));

  ProcessResult join = run_textkit(f, "RALL.TXT\ryOUT.TXT\rOUT.1\rOUT.2\r" + esc + " " + esc);
  EXPECT_EQ(join.status, 0) << join.out;
  EXPECT_EQ(f.read("ALL.TXT"), text);
  for (const char* part : {"OUT.TXT", "OUT.1", "OUT.2"}) EXPECT_FALSE(exists(f, part)) << part;
  EXPECT_EQ(f.read("IN.TXT"), text);
}

// The forms keep the names typed last, so Enter, Enter after a SPLIT names one of its files
// as BLOCK's output: it is emptied only after y to the question, n leaves it and the form
// comes back (Esc there and at the menu end the run).
TEST(TextkitExtentHeadless, AFileWithBytesIsReplacedOnlyAfterYes) {
  const std::string text = numbered_lines(30);
  struct {
    std::string answer;
    bool replaced;
    int status;
  } cases[] = {
      {"n" + esc + esc, false, 0},
      {"y5\r " + esc, true, 0},
  };
  for (auto& c : cases) {
    TempFolder f;
    with_profile(f);
    f.write("IN.TXT", text);
    f.write("OUT.TXT", "kept");
    const std::string screens = f.path() + "/screens.txt";
    ProcessResult r = run_process({textkit},
                                  "B"
                                  "IN.TXT\rOUT.TXT\r" +
                                      c.answer,
                                  f.path(), {{"TESSALY_SCREENLOG", screens}});
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(f.read("screens.txt").find(" OUT.TXT exists. Replace it? (y/n) -\n"),
              std::string::npos)
        << c.answer;
    EXPECT_EQ(f.read("OUT.TXT"), c.replaced ? text.substr(5) : "kept") << c.answer;
  }
}

// An output the user may write but not read can hold bytes all the same: it is asked about too
// (run as an ordinary user: the owner may read every file).
TEST(TextkitExtentHeadless, AnOutputThatCannotBeReadIsAskedAbout) {
  std::vector<std::string> as_user = {textkit};
  if (geteuid() == 0)
    as_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", textkit};
  TempFolder f;
  with_profile(f);
  f.write("IN.TXT", numbered_lines(3));
  f.write("OUT.TXT", "kept");
  chmod(f.path().c_str(), 0777);
  chmod((f.path() + "/PROFILE1.DAT").c_str(), 0666);
  chmod((f.path() + "/IN.TXT").c_str(), 0644);
  chmod((f.path() + "/OUT.TXT").c_str(), 0222);
  ProcessResult r = run_process(as_user,
                                "B"
                                "IN.TXT\rOUT.TXT\rn" +
                                    esc + esc,
                                f.path());
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(f.read("OUT.TXT"), "kept");
}

// Empty and binary files through each operation: exactly the bytes defined, the source as
// it was.
TEST(TextkitExtentHeadless, EmptyAndBinaryFiles) {
  const std::string binary = binary_bytes();
  struct {
    std::string source;
    std::string keys;
    std::string output;  // the file written
    std::string expected;
  } cases[] = {
      {"", split_keys("IN.DAT", "OUT.TXT", "5"), "OUT.TXT", ""},
      {"",
       "B"
       "IN.DAT\rOUT.TXT\r0\r " +
           esc,
       "OUT.TXT", ""},
      {"", "RALL.TXT\rnIN.DAT\r" + esc + " " + esc, "ALL.TXT", ""},
      {binary,
       "B"
       "IN.DAT\rOUT.TXT\r100\r " +
           esc,
       "OUT.TXT", binary.substr(100)},
      {binary, "RALL.TXT\rnIN.DAT\r" + esc + " " + esc, "ALL.TXT",
       binary.substr(0, binary.find('\x1a'))},
  };
  for (auto& c : cases) {
    TempFolder f;
    with_profile(f);
    f.write("IN.DAT", c.source);
    ProcessResult r = run_textkit(f, c.keys);
    EXPECT_EQ(r.status, 0) << c.keys << r.out;
    EXPECT_TRUE(f.read(c.output) == c.expected) << c.keys;
    EXPECT_TRUE(f.read("IN.DAT") == c.source);
  }
  TempFolder f;  // a binary file split at its LFs comes back whole
  with_profile(f);
  f.write("IN.DAT", binary);
  EXPECT_EQ(run_textkit(f, split_keys("IN.DAT", "B.DAT", "20")).status, 0);
  std::string joined = f.read("B.DAT");
  for (int i = 1; exists(f, "B." + std::to_string(i)); ++i)
    joined += f.read("B." + std::to_string(i));
  EXPECT_TRUE(joined == binary);
  EXPECT_TRUE(exists(f, "B.5"));
}

// A file-size limit of 64 KB (ignored SIGXFSZ, so that writes past it fail as on a full disk):
// each operation ends with "Disk write error. ", nothing is deleted, the source stays; the run
// fails (status 1, also when the keys ran out later) with the file written named on stderr.
TEST(TextkitExtentHeadless, AFullDiskIsReported) {
  const std::string text = numbered_lines(20000);  // about 250 KB
  struct {
    std::string keys;
    std::string told;
    std::string file;  // the one the write failed on
  } cases[] = {
      {"S"
       "IN.TXT\rOUT.TXT\r100000\r",
       " Disk write error. Hit any key to continue", "OUT.TXT"},
      {"S"
       "IN.TXT\rOUT.TXT\r3000\r",
       " Disk write error. Hit any key to continue", "OUT.1"},  // found at its close
      {"B"
       "IN.TXT\rOUT.TXT\r5\r",
       " Disk write error. Hit any key to continue", "OUT.TXT"},
      {"RALL.TXT\ryIN.TXT\r", " File not deleted. Hit any key to continue", "ALL.TXT"},
      {"RALL.TXT\ryIN.TXT\r ", " Disk write error. Hit any key to continue", "ALL.TXT"},
  };
  for (auto& c : cases) {
    TempFolder f;
    with_profile(f);
    f.write("IN.TXT", text);
    ProcessResult r = run_process(
        {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\"", textkit}, c.keys, f.path());
    EXPECT_EQ(r.status, 1) << c.keys;
    EXPECT_EQ(r.err, "textkit: " + c.file + ": Disk write error\ntextkit: " + c.file +
                         ": File too large\n")
        << c.keys;
    if (c.file == "OUT.1") {
      EXPECT_FALSE(exists(f, "OUT.2"));  // none made after the failed one
    }
    EXPECT_NE(r.out.find(c.told), std::string::npos) << c.keys << r.out;
    EXPECT_EQ(f.read("IN.TXT"), text);
  }
}

// A folder the user cannot write: outputs there cannot be created; a file added from there
// cannot be deleted and stays. (Run as an ordinary user: the owner of every file may write.)
TEST(TextkitExtentHeadless, AFolderThatCannotBeWritten) {
  std::vector<std::string> as_user = {textkit};
  if (geteuid() == 0)
    as_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", textkit};
  struct {
    std::string keys;
    int status;
    std::string told, err;
  } cases[] = {
      {"SIN.TXT\rRO/OUT.TXT\r", 1, "Can't create output file",
       "textkit: RO/OUT.TXT: Can't create output file\ntextkit: RO/OUT.TXT: Permission denied\n"},
      {"BIN.TXT\rRO/OUT.TXT\r", 1, "Can't create output file",
       "textkit: RO/OUT.TXT: Can't create output file\ntextkit: RO/OUT.TXT: Permission denied\n"},
      {"RRO/ALL.TXT\r ", 1, "Can't create output file",
       "textkit: RO/ALL.TXT: Can't create output file\ntextkit: RO/ALL.TXT: Permission denied\n"},
      {"R\r ", 1, "Can't create output file",
       "textkit: Can't create output file\n"},                    // no name typed
      {"RALL.TXT\ryRO/PART.TXT\r", 3, "File not deleted. ", ""},  // kept, and nothing failed
  };
  for (auto& c : cases) {
    TempFolder f;
    with_profile(f);
    f.write("IN.TXT", "some text\r\n");
    ASSERT_EQ(mkdir((f.path() + "/RO").c_str(), 0755), 0);
    f.write("RO/PART.TXT", "a part\r\n");
    chmod((f.path() + "/RO").c_str(), 0555);
    chmod(f.path().c_str(), 0777);
    chmod((f.path() + "/PROFILE1.DAT").c_str(),
          0666);  // a profile the user cannot write reads as missing
    ProcessResult r = run_process(as_user, c.keys, f.path());
    EXPECT_EQ(r.status, c.status) << c.keys << r.err;
    EXPECT_EQ(r.err, c.err) << c.keys;
    EXPECT_NE(r.out.find(c.told), std::string::npos) << c.keys << r.out;
    EXPECT_FALSE(exists(f, "RO/OUT.TXT"));
    EXPECT_EQ(f.read("RO/PART.TXT"), "a part\r\n");
    chmod((f.path() + "/RO").c_str(), 0755);
  }
}

// ---- in a real terminal ----

class TextkitExtentTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    with_profile(f);
    f.write("IN.TXT", text);
  }
  TempFolder f;
  const std::string text = numbered_lines(30);  // the source, IN.TXT
  // From the menu: SPLIT of IN.TXT into OUT.TXT, OUT.1 ... of 12 lines each, back at the menu.
  static void split_in_twelves(const TmuxSession& s) {
    s.send_text("S");
    ASSERT_TRUE(s.wait_for_text("Enter Input and Output Filenames")) << s.screen_text();
    s.send_text("IN.TXT");
    s.send_key("Enter");
    s.send_text("OUT.TXT");
    s.send_key("Enter");
    ASSERT_TRUE(s.wait_for_text("How many lines per file:")) << s.screen_text();
    EXPECT_EQ(s.screen()[0].substr(0, 40), "Split ASCII text file into smaller files");
    ASSERT_NO_FATAL_FAILURE(count_to_done(s, "12"));
  }
  // The count asked for typed and Enter, then the key after "Done. ": back at the menu.
  static void count_to_done(const TmuxSession& s, const char* count) {
    s.send_text(count);
    s.send_key("Enter");
    ASSERT_TRUE(s.wait_for_text("Done. Hit any key to continue")) << s.screen_text();
    s.send_text(" ");
    ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  }
  // Esc at the menu ends textkit with status 0.
  static void end_at_the_menu(const TmuxSession& s) {
    s.send_key("Escape");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(status, 10000));
    EXPECT_EQ(status, 0);
  }
};

// SPLIT, BLOCK and RECOMBINE one after the other in one session, as a user types them.
TEST_F(TextkitExtentTmux, SplitStripAndRecombineFromTheMenu) {
  TmuxSession s({textkit}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(split_in_twelves(s));

  s.send_text("B");
  ASSERT_TRUE(s.wait_for_text("Enter Input and Output Filenames")) << s.screen_text();
  // The form offers the names used last; Ctrl-K empties a field from the cursor on.
  s.send_key("C-k");
  s.send_text("OUT.2");
  s.send_key("Enter");
  s.send_key("C-k");
  s.send_text("TAIL.TXT");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("How many characters to strip:")) << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(count_to_done(s, "9"));

  s.send_text("R");
  ASSERT_TRUE(s.wait_for_text("Base filename:")) << s.screen_text();
  EXPECT_EQ(s.screen()[0].substr(0, 47), "RECOMBINE - Put split files back together again");
  s.send_text("ALL.TXT");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Delete files after adding:")) << s.screen_text();
  s.send_text("n");
  for (const char* part : {"OUT.TXT", "OUT.1", "OUT.2"}) {
    ASSERT_TRUE(s.wait_for_text("File to add (ESC to exit):")) << s.screen_text();
    s.send_text(part);
    s.send_key("Enter");
    ASSERT_TRUE(s.wait_for_text(part)) << s.screen_text();
  }
  s.send_key("Escape");
  ASSERT_TRUE(s.wait_for_text("Done. Hit any key to continue")) << s.screen_text();
  s.send_text(" ");
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  end_at_the_menu(s);

  size_t at13 = text.find("line 13\r\n"), at25 = text.find("line 25\r\n");
  EXPECT_EQ(f.read("OUT.TXT"), text.substr(0, at13));
  EXPECT_EQ(f.read("OUT.1"), text.substr(at13, at25 - at13));
  EXPECT_EQ(f.read("OUT.2"), text.substr(at25));
  EXPECT_EQ(f.read("TAIL.TXT"), text.substr(at25 + 9));
  EXPECT_EQ(f.read("ALL.TXT"), text);
}

// After a SPLIT, BLOCK's form offers the split's own names: Enter, Enter would name OUT.TXT,
// which holds the first split file. The message bar asks first; n keeps it and shows the
// form again, y replaces it.
TEST_F(TextkitExtentTmux, ASplitFileIsNotReplacedUnasked) {
  TmuxSession s({textkit}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(split_in_twelves(s));
  const std::string first_split = f.read("OUT.TXT");

  for (const char* answer : {"n", "y"}) {
    s.send_text("B");
    ASSERT_TRUE(s.wait_for_text("Enter Input and Output Filenames")) << s.screen_text();
    s.send_key("Enter");
    s.send_key("Enter");
    ASSERT_TRUE(s.wait_for_text("OUT.TXT exists. Replace it? (y/n) -")) << s.screen_text();
    s.send_text(answer);
    if (std::string(answer) == "n") {
      EXPECT_TRUE(s.wait_for_text("Name for Output File:  OUT.TXT")) << s.screen_text();
      // The question leaves the screen with its answer (a y typed now is the form's).
      bool asked = true;
      for (int i = 0; i < 50 && asked; ++i) {
        asked = s.screen_text().find("Replace it?") != std::string::npos;
        if (asked) usleep(100000);
      }
      EXPECT_FALSE(asked) << s.screen_text();
      EXPECT_EQ(f.read("OUT.TXT"), first_split);
      s.send_key("Escape");  // the form, back to the menu
      ASSERT_TRUE(s.wait_for_text("ASCII text file manipulation")) << s.screen_text();
      continue;
    }
    ASSERT_TRUE(s.wait_for_text("How many characters to strip:")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(count_to_done(s, "9"));
  }
  end_at_the_menu(s);
  EXPECT_EQ(f.read("OUT.TXT"), text.substr(9));
}

}  // namespace

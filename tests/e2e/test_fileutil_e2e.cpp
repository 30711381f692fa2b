// The built fileutil, end to end: headless runs driven by keys on standard input (every chore
// from the menu and from the command line, the menu screen back as it was, viewing, printing
// and the test page into the printer file), and runs in a real terminal (tmux, 80 x 25).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"
#include "support/tmux.h"

using namespace e2e;
using testsupport::TmuxSession;

namespace {

// A folder with a profile, a text file and a test page.
void prepare(const TempFolder& f) {
  ASSERT_NO_FATAL_FAILURE(e2e::tool({"profile", "--format", "0", "PROFILE1.DAT"}, f.path()));
  std::string notes;
  for (int i = 1; i <= 30; ++i) notes += "note " + std::to_string(i) + "\r\n";
  f.write("NOTES.TXT", notes);
  f.write("TESTPAGE",
          "TEST PAGE\r\n\x1a"
          "after the end");
}

ProcessResult run(const TempFolder& f, const std::string& keys,
                  const std::vector<std::string>& args = {}) {
  std::vector<std::string> argv = {fileutil};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, keys, f.path());
}

TEST(FileutilHeadless, TheMenuAndLeavingIt) {
  TempFolder f;
  prepare(f);
  for (const std::string& key : {esc, std::string("\r")}) {
    ProcessResult r = run(f, key);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(
                  "\n\n\n\n\nTessaly DOS FILE UTILITIES vsn 3.0\n"
                  "        Press the capital letter of a chore, or Esc to leave\n\n"
                  "Select option (Dir/Copy/Erase/Rename/View/List/Testlp/Program/Esc to exit) -\n"),
              std::string::npos)
        << r.out;
  }
}

// Every chore from the menu, then Enter: the last screen is the menu exactly as leaving at
// once shows it, so everything a chore showed was taken away again. (Enter rather than Esc
// ends the scripts: a lone Esc at the end of the input is known to be a key only when the
// input ends, which a key check during printing would then see as a key pressed.)
TEST(FileutilHeadless, EveryChoreFromTheMenuLeavesTheMenuScreenAsItWas) {
  TempFolder f;
  prepare(f);
  const std::string menu = run(f, "\r").out;
  const std::vector<std::string> chores = {
      "d\r\r ",           "dx\rx",      "cNOTES.TXT\rSUB\rx", "eNOPE\r\r ", "rNOPE\rNEW\rx",
      "vNOTES.TXT\r\r  ", "vNOPE\r\r ", "lNOTES.TXT\r\r",     "t",          "px\rx",
      "ea b\r k\rx",
  };
  for (const std::string& keys : chores) {
    ProcessResult r = run(f, keys + "\r");
    EXPECT_EQ(r.status, 0) << keys << "\n" << r.out;
    EXPECT_EQ(r.out, menu) << keys;
  }
}

// With an argument one chore runs over the empty screen and the program ends with the screen
// empty again, saying nothing on standard error; an unknown letter runs nothing.
TEST(FileutilHeadless, EveryChoreFromTheCommandLine) {
  TempFolder f;
  prepare(f);
  const std::string empty(25, '\n');
  struct Case {
    std::string arg, keys;
  };
  const Case cases[] = {{"f", "\r\r "},         {"C", "NOTES.TXT\rSUB\rx"},
                        {"R", "A\rB\rx"},       {"v", "NOTES.TXT\r\r  "},
                        {"p", "NOTES.TXT\r\r"}, {"T", ""},
                        {"x", "x\rx"},          {"z", ""},
                        {"Erase", ""}};
  for (const Case& c : cases) {
    ProcessResult r = run(f, c.keys, {c.arg});
    EXPECT_EQ(r.status, 0) << c.arg << "\n" << r.out;
    EXPECT_EQ(r.out, empty) << c.arg;
    EXPECT_EQ(r.err, "") << c.arg;
  }
}

// A chore named on the command line that fails (its command ends with a code other than 0, its
// file is not there, it says why it cannot go on) fails the run: status 1, and standard error
// says what failed, as every failed run of the suite does.
TEST(FileutilHeadless, AFailedChoreFromTheCommandLineSaysWhy) {
  TempFolder f;
  prepare(f);
  struct Case {
    std::string arg, keys, err;
  } cases[] = {
      {"d", "NOPE\r\r ", "fileutil: del NOPE: ended with code 1\n"},
      {"R", "NOPE\rNEW\r\r ", "fileutil: rename NOPE NEW: ended with code 1\n"},
      {"x", "exit 7\r\r ", "fileutil: exit 7: ended with code 7\n"},
      {"v", "NOPE\r\r ", "fileutil: Can't find NOPE\n"},
      {"p", "NOPE\r\r ", "fileutil: Can't find NOPE\n"},
  };
  for (const Case& c : cases) {
    ProcessResult r = run(f, c.keys, {c.arg});
    EXPECT_EQ(r.status, 1) << c.arg << "\n" << r.out;
    EXPECT_EQ(r.err, c.err) << c.arg;
  }
  std::filesystem::remove(std::filesystem::path(f.path()) / "TESTPAGE");
  ProcessResult r = run(f, " ", {"T"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.err, "fileutil: Can't open TESTPAGE\n");
}

TEST(FileutilHeadless, ViewShowsTheFileAScreenAtATime) {
  TempFolder f;
  prepare(f);
  ProcessResult r = run(f, "NOTES.TXT\r\r", {"v"});
  EXPECT_EQ(r.status, 3);  // the input ran out at the first pause
  EXPECT_EQ(r.out.substr(0, 14), "note 1\nnote 2\n");
  EXPECT_NE(r.out.find("note 22\nHit any key to continue\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("note 23"), std::string::npos);
}

TEST(FileutilHeadless, PrintAndTestPageGoToThePrinter) {
  TempFolder f;
  prepare(f);
  EXPECT_EQ(run(f, "NOTES.TXT\r\r", {"P"}).status, 0);
  std::string printed = f.read("PRN.TXT");
  EXPECT_EQ(printed.substr(0, 16), "note 1\r\nnote 2\r\n");
  EXPECT_NE(printed.find("note 30\r\n\f"), std::string::npos);
  EXPECT_EQ(run(f, "", {"t"}).status, 0);
  EXPECT_EQ(f.read("PRN.TXT").substr(printed.size()), "TEST PAGE\r\r\n\f");
}

// The names in a folder.
std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    out.insert(e.path().filename().string());
  return out;
}

// Copy, erase and rename carried out by COMMAND.COM with names that a shell would take apart:
// each is a name and nothing of it runs (no file PWNED appears, no command output shows).
TEST(FileutilHeadless, NamesAreNamesAndNothingOfThemRuns) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    std::string file;                   // made before the run
    std::set<std::string> added, gone;  // in the folder (SUB/ for the copy's folder)
    std::string shown;
  };
  const Case cases[] = {
      {{}, "ea;id>PWNED\r\r", "a;id>PWNED", {}, {"a;id>PWNED"}, "del a;id>PWNED"},
      {{"D"}, "-rf\r\r", "-rf", {}, {"-rf"}, "del -rf"},
      {{}, "c$(id>PWNED)\rSUB\r\r", "$(id>PWNED)", {"SUB/$(id>PWNED)"}, {}, "1 File(s) copied"},
      {{"c"}, "x|y\rSUB\r\r", "x|y", {"SUB/x|y"}, {}, "copy x|y SUB"},
      {{}, "r<in\r>out;`id`\r\r", "<in", {">out;`id`"}, {"<in"}, "rename <in >out;`id`"},
      {{"R"}, "a&b\rc'd'\r\r", "a&b", {"c'd'"}, {"a&b"}, "rename a&b c'd'"},
  };
  for (const Case& c : cases) {
    TempFolder f;
    prepare(f);
    std::filesystem::create_directory(f.path() + "/SUB");
    f.write(c.file, "data\r\n");
    std::set<std::string> before = names_in(f.path());
    // The command has run when "Hit any key to continue " waits; the input ends there.
    ProcessResult r = run(f, c.keys, c.args);
    EXPECT_EQ(r.status, 3) << c.keys << r.out;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.keys << "\n" << r.out;
    EXPECT_NE(r.out.find("Hit any key to continue"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("uid="), std::string::npos) << r.out;
    std::set<std::string> after = names_in(f.path());
    for (const std::string& n : names_in(f.path() + "/SUB")) after.insert("SUB/" + n);
    std::set<std::string> want = before;
    for (const std::string& n : c.gone) want.erase(n);
    for (const std::string& n : c.added) want.insert(n);
    if (c.gone.empty() && c.added.count("SUB/" + c.file)) want.insert(c.file);
    EXPECT_EQ(after, want) << c.keys;
    EXPECT_EQ(after.count("PWNED"), 0u);
  }
}

TEST(FileutilHeadless, DirectoryAndRunShowTheirOutputOnTheClearedScreen) {
  TempFolder f;
  prepare(f);
  ProcessResult dir = run(f, "d\r\r");
  EXPECT_EQ(dir.status, 3);
  EXPECT_NE(dir.out.find("NOTES.TXT"), std::string::npos) << dir.out;
  EXPECT_NE(dir.out.find("TESTPAGE"), std::string::npos) << dir.out;
  EXPECT_EQ(dir.out.find("Select option"), std::string::npos) << dir.out;
  ProcessResult prog = run(f, "echo made >MADE.TXT; echo shown\r\r", {"X"});
  EXPECT_EQ(prog.status, 3);
  EXPECT_EQ(prog.out.rfind("echo made >MADE.TXT; echo shown\nshown\nHit any key to continue", 0),
            0u)
      << prog.out;
  EXPECT_EQ(f.read("MADE.TXT"), "made\n");  // the run chore is meant to run what is typed
}

// ---- in a real terminal ----

class FileutilTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(FileutilTmux, ViewFromTheMenuAndTheMenuComesBack) {
  TempFolder f;
  prepare(f);
  TmuxSession s({fileutil}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("Esc to exit) -")) << s.screen_text();
  const std::vector<std::string> menu = s.screen();
  s.send_text("v");
  ASSERT_TRUE(s.wait_for_text("VIEW ASCII TEXT FILE")) << s.screen_text();
  ASSERT_TRUE(s.wait_for_text("File to view:")) << s.screen_text();
  s.send_text("NOTES.TXT");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("CANCEL")) << s.screen_text();
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Hit any key to continue")) << s.screen_text();
  std::vector<std::string> page = s.screen();
  EXPECT_EQ(page[0], "note 1");
  EXPECT_EQ(page[21], "note 22");
  s.send_text("k");
  ASSERT_TRUE(s.wait_for_text("note 30")) << s.screen_text();
  s.send_text("k");
  ASSERT_TRUE(s.wait_for_text("Esc to exit) -")) << s.screen_text();
  usleep(100000);
  EXPECT_EQ(s.screen(), menu);
  s.send_key("Escape");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status, 10000));
  EXPECT_EQ(status, 0);
}

TEST_F(FileutilTmux, AChoreFromTheCommandLineWithAMessageWindow) {
  TempFolder f;
  prepare(f);
  TmuxSession s({fileutil, "D"}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("File to delete:")) << s.screen_text();
  s.send_text("a b");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("No spaces allowed in filenames")) << s.screen_text();
  s.send_text("k");
  ASSERT_TRUE(s.wait_for_text("DELETE FILE")) << s.screen_text();
  for (int i = 0; i < 50 && s.screen_text().find("No spaces") != std::string::npos; ++i)
    usleep(20000);
  EXPECT_EQ(s.screen_text().find("No spaces"), std::string::npos) << s.screen_text();
  s.send_key("Escape");  // left in the first cell: the buttons
  ASSERT_TRUE(s.wait_for_text("CANCEL")) << s.screen_text();
  s.send_text("x");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status, 10000)) << s.screen_text();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.screen_text().find("DELETE"), std::string::npos);
}

// Answers the key prompt and waits for the menu to be drawn again exactly as it was.
void back_to_menu(const TmuxSession& s, const std::vector<std::string>& menu) {
  s.send_text("k");
  ASSERT_TRUE(s.wait_for_text("Esc to exit) -")) << s.screen_text();
  for (int i = 0; i < 100 && s.screen() != menu; ++i) usleep(20000);
  EXPECT_EQ(s.screen(), menu);
}

TEST_F(FileutilTmux, CopyDirectoryAndRunCarriedOutByCommandCom) {
  TempFolder f;
  prepare(f);
  std::filesystem::create_directory(f.path() + "/SUB");
  f.write("$(id>PWNED)", "x");
  TmuxSession s({fileutil}, f.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("Esc to exit) -")) << s.screen_text();
  const std::vector<std::string> menu = s.screen();

  s.send_text("c");
  ASSERT_TRUE(s.wait_for_text("File to copy:")) << s.screen_text();
  s.send_text("$(id>PWNED)");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Copy to drive:")) << s.screen_text();
  s.send_text("SUB");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("CANCEL")) << s.screen_text();
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Hit any key to continue")) << s.screen_text();
  EXPECT_EQ(s.screen()[0], "copy $(id>PWNED) SUB");
  EXPECT_NE(s.screen_text().find("1 File(s) copied"), std::string::npos) << s.screen_text();
  back_to_menu(s, menu);
  EXPECT_EQ(f.read("SUB/$(id>PWNED)"), "x");
  EXPECT_FALSE(std::filesystem::exists(f.path() + "/PWNED"));

  s.send_text("d");
  ASSERT_TRUE(s.wait_for_text("Enter drive:")) << s.screen_text();
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("CANCEL")) << s.screen_text();
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("Hit any key to continue")) << s.screen_text();
  EXPECT_NE(s.screen_text().find("NOTES.TXT"), std::string::npos) << s.screen_text();
  EXPECT_NE(s.screen_text().find("[SUB]"), std::string::npos) << s.screen_text();
  back_to_menu(s, menu);

  // The run chore hands the terminal to the command; one key after it brings the menu back,
  // and the next letter is the menu's.
  s.send_text("p");
  ASSERT_TRUE(s.wait_for_text("Program to run:")) << s.screen_text();
  s.send_text("echo shown");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("CANCEL")) << s.screen_text();
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("shown\n")) << s.screen_text();
  ASSERT_TRUE(s.wait_for_text("Press any key to return to the program . . .")) << s.screen_text();
  back_to_menu(s, menu);
  s.send_text("d");
  ASSERT_TRUE(s.wait_for_text("Enter drive:")) << s.screen_text();
  s.send_key("Escape");
  ASSERT_TRUE(s.wait_for_text("CANCEL")) << s.screen_text();
  s.send_key("Escape");
  for (int i = 0; i < 100 && s.screen() != menu; ++i) usleep(20000);
  EXPECT_EQ(s.screen(), menu);

  s.send_key("Escape");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status, 10000));
  EXPECT_EQ(status, 0);
}

}  // namespace

// The terminal backend in a real terminal: the fixture program in tmux, its screen as a person
// sees it, keys typed as a terminal sends them, the terminal given back on every way out, a
// child program, a resize; and the stand-in HELP.EXE.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/process.h"
#include "support/tmux.h"

#if defined(TESSALY_TERM_FIXTURE) && defined(TESSALY_HELP_EXE)

namespace {

using testsupport::TmuxSession;

// It has to be a macro: GTEST_SKIP returns from the function it stands in, and inside a helper
// function the test itself would run on.
#define REQUIRE_TMUX() \
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // the sanitizer reports a crash itself, on the terminal
#else
constexpr bool sanitized = false;
#endif

// 10 + 69 + 1 characters fill all 80 columns, so the Z shows whether the last cell is drawn
// without scrolling the terminal.
const std::string bottom_row = "BOTTOM ROW" + std::string(69, ' ') + "Z";

// Looks every 20 ms until the whole row equals the text. The test at the end of the loop gives at
// least one look, however short the timeout.
bool wait_row(const TmuxSession& s, size_t row, const std::string& text, int timeout_ms = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    auto lines = s.screen();
    if (row < lines.size() && lines[row] == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::string row_of(const TmuxSession& s, size_t row) {
  auto lines = s.screen();
  // A row the window does not have reads as empty, so a comparison fails normally instead of
  // reaching past the vector.
  return row < lines.size() ? lines[row] : "";
}

// The fixture under sh, which records the terminal's settings after it ends.
struct Fixture {
  testsupport::TempFolder dir;
  TmuxSession tmux;
  explicit Fixture(int rows = 25, const testsupport::EnvAdditions& env = {}, int cols = 80)
      : tmux({"sh", "-c",
              std::string("ulimit -c 0; ") + TESSALY_TERM_FIXTURE +
                  "; s=$?; stty -a > stty.txt; exit $s"},
             dir.path(), env, cols, rows) {}
  bool ready() { return tmux.started() && wait_row(tmux, 0, "TERMINAL FIXTURE"); }
  int pid() { return atoi(row_of(tmux, 3).c_str() + 4); }
};

TEST(Terminal, DrawsThePageWithGlyphsColoursAndTheCursor) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  auto lines = f.tmux.screen();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[1], "╔═╗ ☺☻♥ été");
  EXPECT_EQ(lines[2], "REVERSE UNDER BRIGHT");
  EXPECT_EQ(lines[24], bottom_row);
  TmuxSession::Cursor c = f.tmux.cursor();
  EXPECT_EQ(c.row, 5);
  EXPECT_EQ(c.col, 10);
  EXPECT_TRUE(c.visible);
  // With -e the capture keeps the colour sequences. The pattern starts at the colour number and
  // runs into the word, so it ties the background to that text whatever else the sequence sets
  // before it.
  std::string coloured = f.tmux.tmux({"capture-pane", "-p", "-e", "-t", "t"}).out;
  EXPECT_NE(coloured.find("44mTERMINAL FIXTURE"), std::string::npos) << "blue background";
  EXPECT_NE(coloured.find("47mREVERSE"), std::string::npos) << "grey background";
}

TEST(Terminal, MonochromeAttributesAreReverseUnderlineAndBright) {
  REQUIRE_TMUX();
  Fixture f(25, {{"TESSALY_ADAPTER", "mono"}});
  ASSERT_TRUE(f.ready());
  std::string shown = f.tmux.tmux({"capture-pane", "-p", "-e", "-t", "t"}).out;
  // Here the whole sequence is matched, so 7 (reverse), 4 (underline) and 1 (bold) must each stand
  // alone before their word.
  EXPECT_NE(shown.find("\x1b[7mREVERSE"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[4mUNDER"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[1mBRIGHT"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("44m"), std::string::npos) << "no colours in mode 7";
}

TEST(Terminal, KeysArriveAsBiosWords) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  struct {
    const char* key;
    bool literal;
    const char* shown;
  } cases[] = {
      {"a", true, "KEY 1E61"},     {"Up", false, "KEY 4800"},     {"C-Home", false, "KEY 7700"},
      {"F1", false, "KEY 3B00"},   {"F10", false, "KEY 4400"},    {"Escape", false, "KEY 011B"},
      {"M-r", false, "KEY 1300"},  {"C-c", false, "KEY 2E03"},    {"C-s", false, "KEY 1F13"},
      {"BTab", false, "KEY 0F00"}, {"BSpace", false, "KEY 0E08"}, {"Enter", false, "KEY 1C0D"},
      {"DC", false, "KEY 5300"},   {"NPage", false, "KEY 5100"},  {"C-Right", false, "KEY 7400"},
      {"é", true, "KEY 0082"},
  };
  int row = 6;
  for (const auto& c : cases) {
    if (c.literal)
      f.tmux.send_text(c.key);
    else
      f.tmux.send_key(c.key);
    EXPECT_TRUE(wait_row(f.tmux, row, c.shown)) << c.key << ": " << row_of(f.tmux, row);
    row = row == 15 ? 6 : row + 1;
  }
}

TEST(Terminal, AKeyRedrawsOnlyTheCellsThatChanged) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  std::string log = f.dir.path() + "/output.log";
  // pipe-pane copies the output from now on, so the first full drawing is not in the log. The
  // pause after it gives cat time to start.
  f.tmux.tmux({"pipe-pane", "-o", "-t", "t", "cat > '" + log + "'"});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  f.tmux.send_text("a");
  ASSERT_TRUE(wait_row(f.tmux, 6, "KEY 1E61"));
  // The row can be on the screen before the cursor's bytes and the log file are complete. The next
  // call, without a command, closes the pipe.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  f.tmux.tmux({"pipe-pane", "-t", "t"});
  std::string bytes = f.dir.read("output.log");
  EXPECT_NE(bytes.find("1E61"), std::string::npos);
  // The whole screen would be some thousands of bytes; the line and the cursor are a few dozen.
  EXPECT_LT(bytes.size(), 80u) << bytes;
  EXPECT_EQ(bytes.find("TERMINAL FIXTURE"), std::string::npos);
}

TEST(Terminal, CursorShapeHidesAndShows) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  f.tmux.send_text("h");
  // The key's own line shows that the key has been handled; asking for the cursor earlier could
  // still find the old state.
  ASSERT_TRUE(wait_row(f.tmux, 6, "KEY 2368"));
  EXPECT_FALSE(f.tmux.cursor().visible);
  f.tmux.send_text("u");
  ASSERT_TRUE(wait_row(f.tmux, 7, "KEY 1675"));
  EXPECT_TRUE(f.tmux.cursor().visible);
}

TEST(Terminal, GivesTheTerminalBackOnEveryWayOut) {
  REQUIRE_TMUX();
  struct {
    const char* name;
    const char* key;  // typed, or nullptr to send the signal
    int signal;
    int status;
  } cases[] = {
      {"return", "q", 0, 0},
      {"DOS terminate", "x", 0, 7},
      {"exception", "e", 0, 1},
      {"crash", "s", 0, 128 + SIGSEGV},
      {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM},
      {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP},
  };
  for (const auto& c : cases) {
    Fixture f(30);  // taller than the PC screen: nothing scrolls at the end
    ASSERT_TRUE(f.ready()) << c.name;
    if (c.key)
      f.tmux.send_text(c.key);
    else
      kill(f.pid(), c.signal);
    int status = -1;
    ASSERT_TRUE(f.tmux.wait_exit(status)) << c.name;
    bool reported = sanitized && c.status == 128 + SIGSEGV;
    EXPECT_EQ(status, reported ? 1 : c.status) << c.name;
    std::string stty = " " + f.dir.read("stty.txt") + " ";
    for (char& ch : stty) ch = ch == '\n' || ch == ';' ? ' ' : ch;
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon", "opost"}) {
      EXPECT_NE(stty.find(std::string(" ") + mode + " "), std::string::npos)
          << c.name << ": " << mode << " not set again";
    }
    if (reported) continue;  // its report has scrolled the screen away
    auto lines = f.tmux.screen();
    ASSERT_GE(lines.size(), 26u) << c.name;
    EXPECT_EQ(lines[0], "TERMINAL FIXTURE") << c.name << ": the last screen stays";
    EXPECT_EQ(lines[24], bottom_row) << c.name;
    TmuxSession::Cursor cur = f.tmux.cursor();
    EXPECT_TRUE(cur.visible) << c.name;
    if (c.status == 1) {
      EXPECT_NE(lines[25].find("fixture failure"), std::string::npos)
          << c.name << ": the error below the screen";
    } else if (c.status > 128) {
      EXPECT_GE(cur.row, 25) << c.name
                             << ": the shell's report of the signal comes below the screen";
    } else {
      EXPECT_EQ(cur.row, 25) << c.name;
    }
    EXPECT_EQ(cur.col, 0) << c.name;
  }
}

TEST(Terminal, TakesTheTerminalAgainAfterAStop) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  int pid = f.pid();
  ASSERT_GT(pid, 0);
  // A program can catch SIGTSTP and tidy up before it stops, but not SIGSTOP. After the second
  // signal the terminal can be set up again only once SIGCONT has arrived.
  for (int sig : {SIGTSTP, SIGSTOP}) {
    kill(pid, sig);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    f.tmux.tmux({"send-keys", "-t", "t", "-R"});  // the shell may have cleared the screen meanwhile
    ASSERT_EQ(kill(pid, SIGCONT), 0);
  }
  f.tmux.send_text("a");  // raw again: the key arrives without Enter
  EXPECT_TRUE(wait_row(f.tmux, 6, "KEY 1E61")) << f.tmux.screen_text();
  EXPECT_EQ(row_of(f.tmux, 0), "TERMINAL FIXTURE");
  EXPECT_EQ(row_of(f.tmux, 24), bottom_row);
}

TEST(Terminal, OnAScreenOfTwentyFiveRowsTheEndScrollsOneLine) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  f.tmux.send_text("q");
  int status = -1;
  ASSERT_TRUE(f.tmux.wait_exit(status));
  EXPECT_EQ(status, 0);
  auto lines = f.tmux.screen();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "╔═╗ ☺☻♥ été");
  EXPECT_EQ(lines[23], bottom_row);
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(f.tmux.cursor().row, 24);
}

TEST(Terminal, ChildGetsACookedTerminalThenTheScreenComesBack) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  f.tmux.send_text("c");
  ASSERT_TRUE(f.tmux.wait_for_text("CHILD WAS HERE"));
  f.tmux.send_text("typed");
  EXPECT_TRUE(f.tmux.wait_for_text("CHILD WAS HEREtyped")) << "the child's terminal echoes";
  f.tmux.send_key("Enter");
  ASSERT_TRUE(wait_row(f.tmux, 4, "CHILD 5")) << f.tmux.screen_text();
  auto lines = f.tmux.screen();
  EXPECT_EQ(lines[0], "TERMINAL FIXTURE");
  EXPECT_EQ(lines[24], bottom_row);
  EXPECT_EQ(f.tmux.screen_text().find("CHILD WAS HERE"), std::string::npos)
      << "drawn again in full";
  f.tmux.send_text("a");  // raw again: one key, no Enter needed
  EXPECT_TRUE(wait_row(f.tmux, 7, "KEY 1E61"));
}

// The screen's lines joined by blanks: a wrapped notice reads as one sentence.
std::string words_on(const TmuxSession& s) {
  std::string text;
  for (const std::string& line : s.screen())
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  return text;
}

bool wait_words(const TmuxSession& s, const std::string& words, int timeout_ms = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    if (words_on(s).find(words) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::string size_notice(int cols, int rows) {
  return "This program needs a terminal of at least 80 x 25 characters; this terminal is " +
         std::to_string(cols) + " x " + std::to_string(rows) + ". Make the window larger to go on.";
}

// Too small at start: the notice instead of a cut screen; keys typed meanwhile reach the
// program in order; each resize tells the new size; once large enough the whole screen.
TEST(Terminal, ASmallWindowShowsTheSizeNoticeAndAResizeRedraws) {
  REQUIRE_TMUX();
  Fixture f(20, {}, 70);
  ASSERT_TRUE(f.tmux.started());
  ASSERT_TRUE(wait_words(f.tmux, size_notice(70, 20))) << f.tmux.screen_text();
  EXPECT_EQ(f.tmux.screen_text().find("FIXTURE"), std::string::npos);
  EXPECT_FALSE(f.tmux.cursor().visible);
  f.tmux.send_text("ab");
  f.tmux.tmux({"resize-window", "-t", "t", "-x", "90", "-y", "24"});
  ASSERT_TRUE(wait_words(f.tmux, size_notice(90, 24))) << f.tmux.screen_text();
  f.tmux.tmux({"resize-window", "-t", "t", "-x", "80", "-y", "25"});
  ASSERT_TRUE(wait_row(f.tmux, 24, bottom_row)) << f.tmux.screen_text();
  auto lines = f.tmux.screen();
  EXPECT_EQ(lines[0], "TERMINAL FIXTURE");
  EXPECT_EQ(lines[6], "KEY 1E61");
  EXPECT_EQ(lines[7], "KEY 3062");
  EXPECT_EQ(words_on(f.tmux).find("This program needs"), std::string::npos);
  EXPECT_TRUE(f.tmux.cursor().visible);
  // Smaller again during the run: the notice comes back.
  f.tmux.tmux({"resize-window", "-t", "t", "-x", "79", "-y", "25"});
  ASSERT_TRUE(wait_words(f.tmux, size_notice(79, 25))) << f.tmux.screen_text();
  f.tmux.send_text("q");
  int status = -1;
  ASSERT_TRUE(f.tmux.wait_exit(status));
  EXPECT_EQ(status, 0);
}

// A program that ends in a small terminal leaves what fits of its last screen, not a notice
// that asks for a larger window (moved up a line, as the give-back puts the prompt below it).
TEST(Terminal, TheEndInASmallWindowLeavesWhatFits) {
  REQUIRE_TMUX();
  Fixture f(12, {}, 40);
  ASSERT_TRUE(f.tmux.started());
  ASSERT_TRUE(wait_words(f.tmux, size_notice(40, 12))) << f.tmux.screen_text();
  f.tmux.send_text("q");
  int status = -1;
  ASSERT_TRUE(f.tmux.wait_exit(status));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(wait_row(f.tmux, 0, "╔═╗ ☺☻♥ été")) << f.tmux.screen_text();
  EXPECT_EQ(row_of(f.tmux, 1), "REVERSE UNDER BRIGHT");
  EXPECT_EQ(words_on(f.tmux).find("This program needs"), std::string::npos);
}

// In a terminal too the settings record the run: the picture and the log hold what was drawn.
TEST(Terminal, PictureAndScreenLogOfATerminalRun) {
  REQUIRE_TMUX();
  testsupport::TempFolder out;
  Fixture f(25, {{"TESSALY_SVG", out.path() + "/last.svg"},
                 {"TESSALY_SCREENLOG", out.path() + "/log.txt"}});
  ASSERT_TRUE(f.ready());
  f.tmux.send_text("a");
  ASSERT_TRUE(wait_row(f.tmux, 6, "KEY 1E61"));
  f.tmux.send_text("q");
  int status = -1;
  ASSERT_TRUE(f.tmux.wait_exit(status));
  EXPECT_EQ(status, 0);
  std::string svg = out.read("last.svg");
  EXPECT_NE(svg.find("fill=\"#ffffff\">TERMINAL FIXTURE</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#0000aa\"/>"), std::string::npos);
  EXPECT_NE(svg.find(">KEY 1071</text>"), std::string::npos);
  std::string log = out.read("log.txt");
  EXPECT_NE(log.find("--- screen 2: key wait ---\nTERMINAL FIXTURE\n"), std::string::npos) << log;
  EXPECT_NE(log.find("--- screen 3: end, status 0 ---\n"), std::string::npos) << log;
}

TEST(Terminal, LongOutputIsDrawnAndTheProgramGoesOn) {
  REQUIRE_TMUX();
  Fixture f;
  ASSERT_TRUE(f.ready());
  f.tmux.send_text("l");
  // Sent without waiting for the long output, so q may arrive while it is still being drawn and
  // must neither be lost nor cut it short.
  f.tmux.send_text("q");
  int status = -1;
  ASSERT_TRUE(f.tmux.wait_exit(status, 10000));
  EXPECT_EQ(status, 0);
  auto lines = f.tmux.screen();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[10], "LONG OUTPUT LINE");
}

TEST(HelpProgram, ShowsItsContextAndWaitsForAKey) {
  REQUIRE_TMUX();
  testsupport::TempFolder dir;
  TmuxSession s({TESSALY_HELP_EXE, "SETUP", "SETSYS"}, dir.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("HELP  SETUP / SETSYS")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("system date"));
  int status = -1;
  // Here the wait is meant to run out: 200 ms later the program must still be there. Then a single
  // key, without Enter, ends it.
  EXPECT_FALSE(s.wait_exit(status, 200)) << "it waits for a key";
  s.send_key("Up");
  ASSERT_TRUE(s.wait_exit(status));
  EXPECT_EQ(status, 0);
}

// The key that closes the help, with the rest of its sequence, is the help's; keys typed right
// after it belong to the program that asked for help.
TEST(HelpProgram, TakesOnlyTheKeyThatClosesIt) {
  REQUIRE_TMUX();
  testsupport::TempFolder dir;
  TmuxSession s(
      {"sh", "-c", "\"$0\" SETUP SETSYS; stty raw -echo; head -c 2 > after.txt", TESSALY_HELP_EXE},
      dir.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("HELP  SETUP / SETSYS")) << s.screen_text();
  s.tmux({"send-keys", "-t", "t", "Up", "a", "b"});
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status)) << s.screen_text();
  EXPECT_EQ(dir.read("after.txt"), "ab");
}

TEST(HelpProgram, AnswersHelpAndVersion) {
  testsupport::ProcessResult help = testsupport::run_process({TESSALY_HELP_EXE, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tessaly-help", 0), 0u) << help.out;
  testsupport::ProcessResult version = testsupport::run_process({TESSALY_HELP_EXE, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tessaly-help (Tessaly suite) " TESSALY_VERSION "\n");
}

TEST(HelpProgram, WithoutATerminalItWritesTheTextAndReturns) {
  struct {
    std::vector<std::string> argv;
    const char* expected;
  } cases[] = {{{TESSALY_HELP_EXE}, "Ctrl-C"},
               {{TESSALY_HELP_EXE, "", ""}, "Ctrl-C"},
               {{TESSALY_HELP_EXE, "setup", "setsys"}, "PROFILE1.DAT"},
               {{TESSALY_HELP_EXE, "FILEUTIL", "MENU"}, "TESTPAGE"}};
  for (const auto& c : cases) {
    testsupport::ProcessResult r = testsupport::run_process(c.argv, "", "", {}, 5000);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    // On a terminal the text starts at row 4, column 3, and "Press any key" follows it after
    // a blank row: 20 lines of at most 77 columns fit the 80 x 25 screen.
    std::vector<std::string> lines;
    for (size_t at = 0; at < r.out.size();) {
      size_t end = r.out.find('\n', at);
      lines.push_back(r.out.substr(at, end - at));
      at = end == std::string::npos ? r.out.size() : end + 1;
    }
    EXPECT_LE(lines.size(), 22u) << "title, blank, text: " << r.out;
    for (const std::string& line : lines)
      EXPECT_LE(line.size(), 77u) << line;  // the help texts are ASCII
  }
}

}  // namespace

#endif

// F1 in every program of a folder without HELP.EXE: the suite's help program beside the
// programs shows that program's own keys, also for the programs that ask with no context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"

using namespace e2e;

namespace {

TEST(HelpOnF1, EachProgramGetsItsOwnKeys) {
  struct {
    const char* program;
    const char* keys;      // F1 at the first key wait, then the keys that end the program
    const char* title;     // the help screen's first line (headless: on standard error)
    const char* own_line;  // a line of that program's text alone
    const char* foreign;   // a line of another program's text
  } cases[] = {
      {"twinsift/twinsift", "\x1bOPQ", "HELP  twinsift\n", "Z, A, L, C          Zip code key",
       "textkit"},
      {"textkit/textkit", "\x1bOP\x1b", "HELP  textkit\n", "L V C A S R B       TEST, VIEW",
       "List / Auto Delete"},
      {"setup/setup", "\x1bOPEN", "HELP  SETUP / SETSYS\n", "Y writes the settings back",
       "textkit"},
      {"fileutil/fileutil", "\x1bOP\x1b", "HELP  FILEUTIL / MENU\n", "TESTPAGE",
       "List / Auto Delete"},
  };
  TempFolder folder;
  folder.write("in.csv", "Last,First\nBaker,Anna\n");
  e2e::tool({"init", "in.csv", "data"}, folder.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // A word starts twinsift without its banner, so F1 meets the first menu.
    std::vector<std::string> argv = {TESSALY_BIN_DIR "/" + std::string(c.program)};
    if (std::string(c.program) == "twinsift/twinsift") argv.push_back("x");
    ProcessResult r = run_process(argv, c.keys, folder.path() + "/data", {}, 20000);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind(c.title, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.own_line), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(c.foreign), std::string::npos) << r.err;
  }
}

// On a terminal the text starts on row 4 at column 3 and "Press any key to return." follows
// one row below it: 20 lines of at most 78 characters fit the 80 x 25 screen.
TEST(HelpOnF1, EveryTextFitsTheScreen) {
  const std::vector<std::vector<std::string>> asked = {
      {"twinsift"}, {"textkit"}, {"setup", "SETSYS"}, {"fileutil", "MENU"}, {"nothing"}};
  for (const auto& words : asked) {
    std::vector<std::string> argv = {TESSALY_BIN_DIR "/tools/help/tessaly-help"};
    argv.insert(argv.end(), words.begin(), words.end());
    ProcessResult r = run_process(argv, "", ".");
    ASSERT_EQ(r.status, 0) << words[0];
    size_t body = r.out.find("\n\n");
    ASSERT_NE(body, std::string::npos) << r.out;
    std::vector<std::string> lines;
    for (size_t at = body + 2; at < r.out.size();) {
      size_t end = r.out.find('\n', at);
      lines.push_back(r.out.substr(at, end - at));
      at = end + 1;
    }
    EXPECT_GT(lines.size(), 5u) << r.out;
    EXPECT_LE(lines.size(), 20u) << words[0];
    for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << words[0] << ": " << line;
  }
}

}  // namespace

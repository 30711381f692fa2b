// The shell path: a host command's output converted for the PC's screen, the headless run
// with its output on the screen and empty input, and the run in a real terminal, where the
// command has the terminal and the PC's screen comes back in full afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host/shell_output.h"
#include "pc/host/test_backend.h"
#include "support/process.h"
#include "support/tmux.h"

namespace {

using testsupport::TmuxSession;

std::string converted(const std::vector<std::string>& pieces) {
  pc::ShellText text;
  std::string out;
  for (const std::string& p : pieces)
    text.feed(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out);
  text.finish(out);
  return out;
}

TEST(CommandShell, OutputBecomesTeletypeText) {
  struct Case {
    std::vector<std::string> pieces;
    std::string shown;
  };
  const Case cases[] = {
      {{"one\ntwo\n"}, "one\r\ntwo\r\n"},
      {{"a\tb\n\tc"}, "a       b\r\n        c"},
      {{"caf\xC3\xA9 \xE2\x94\x80 \xE2\x82\xAC"}, "caf\x82 \xC4 ?"},  // é, a box line, no euro sign
      {{"caf\xC3", "\xA9"}, "caf\x82"},  // a character cut between reads
      {{"\xC3"}, "?"},                   // cut at the end
      {{"\xFF\xC3(\x80x"},
       "?"
       "?(?x"},  // bytes that are not UTF-8
      {{"\x1B[1;31mred\x1B[0m \x1B]0;title\x07ok \x1B]2;t\x1B\\!"},
       "red ok !"},                 // colours and titles dropped
      {{"\x1B[", "2J", "x"}, "x"},  // a sequence cut between reads
      {{"\x01\x02\x0C\x7F"}, ""},   // controls the PC would draw
      {{"bell\x07 back\b"}, "bell\x07 back\b"},
      {{std::string(78, 'x') + "\tz"}, std::string(78, 'x') + "  z"},  // a tab at the line's end
  };
  for (const Case& c : cases) EXPECT_EQ(converted(c.pieces), c.shown) << c.pieces[0];
}

TEST(CommandShell, HeadlessRunWritesOutputAndErrorsOnTheScreen) {
  pc::TestMachine m;
  int code = pc::host_run_shell_to_screen(
      "printf 'out\\n'; echo err >&2; if read x; then echo INPUT; else echo EMPTY; fi; exit 3");
  EXPECT_EQ(code, 3);
  EXPECT_EQ(m.row_text(0), "out");
  EXPECT_EQ(m.row_text(1), "err");
  EXPECT_EQ(m.row_text(2), "EMPTY");
  // A job left running in the background does not hold the command up.
  EXPECT_EQ(pc::host_run_shell_to_screen("sleep 5 & echo started"), 0);
  EXPECT_EQ(m.row_text(3), "started");
  EXPECT_EQ(pc::host_run_shell_to_screen("kill -9 $$"), -1);
}

// The real program headless: the shell command's output on the last screen, keys left to the PC.
TEST(CommandShell, HeadlessProgram) {
  testsupport::TempFolder folder;
  folder.write("a;b", "");
  auto r = testsupport::run_process(
      {TESSALY_COMMAND_FIXTURE, "/cls; printf 'caf\\303\\251\\n'; cat"}, "q", folder.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")), "a;b\ncafé\nRETURN 0 0");
  auto dir = testsupport::run_process({TESSALY_COMMAND_FIXTURE, "/cdir/w"}, "q", folder.path());
  EXPECT_NE(dir.out.find("\n[.]   [..]  a;b\n"), std::string::npos) << dir.out;
}

TEST(CommandShell, TerminalHandsOverAndRedraws) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testsupport::TempFolder folder;
  TmuxSession s(
      {TESSALY_COMMAND_FIXTURE, "/cif [ -t 0 ]; then echo TERMINAL; fi; read x; echo GOT $x"},
      folder.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("TERMINAL"));
  s.send_text("typed");
  s.send_key("Enter");
  ASSERT_TRUE(s.wait_for_text("GOT typed"));
  ASSERT_TRUE(s.wait_for_text("Press any key to return to the program . . ."));
  s.send_text("k");
  ASSERT_TRUE(s.wait_for_text("RETURN 0 0"));
  std::string shown = s.screen_text();
  EXPECT_EQ(shown.find("GOT typed"), std::string::npos) << shown;  // the PC's screen, drawn in full
  s.send_text("q");
  int status = -1;
  ASSERT_TRUE(s.wait_exit(status));
  EXPECT_EQ(status, 0);
}

}  // namespace

// Starting COMMAND.COM: the command shown on the cleared screen and the two reports of a
// start that failed, told apart by whether \COMMAND.COM can be opened.
#include "fileutil_fixture.h"
#include "pc/dos.h"

namespace fileutil_test {
namespace {

class RunTest : public FileutilTest {};

TEST_F(RunTest, AFailedStartIsReported) {
  m.type("  ");
  bool interpreter_there = false;
  EXPECT_EQ(m.run([&] {
    const int h = pc::dos_open("\\COMMAND.COM", pc::open_read);
    interpreter_there = h >= 0;
    if (h >= 0) pc::dos_close(h);
    fu.save_screen = 1;
    fu_run("\\NOSUCH.COM", "/cdel X");
  }),
            0);
  // A start that was found but failed waits for a key of its own before the closing one.
  EXPECT_EQ(m.backend.keys.empty(), interpreter_there);
  // The screen was put back; what was shown went through the teletype.
  const std::string& log = m.backend.teletype_log;
  EXPECT_NE(log.find("del X\r\n"), std::string::npos);
  if (interpreter_there) {
    EXPECT_NE(
        log.find("\r\nERROR function abortedHit any key to continue Hit any key to continue "),
        std::string::npos)
        << log;
  } else {
    EXPECT_NE(log.find("\r\n\r\nCan't find COMMAND.COM - Hit any key to continue "),
              std::string::npos)
        << log;
  }
}

// After a command the chore waits once: its own "Hit any key to continue " unless the command
// went to a host shell in a terminal, which waited already ("Press any key to return to the
// program . . ."); a second wait would eat the next menu key.
TEST_F(RunTest, OneKeyWaitAfterTheCommand) {
  struct {
    const char* command;
    bool terminal;
    bool own_wait;
  } cases[] = {
      {"/cecho shown", true, false},
      {"/cecho shown", false, true},  // headless: the output is on the PC's screen
      {"/cdir", true, true},          // a built-in writes on the PC's screen
  };
  for (auto& c : cases) {
    m.backend.keys.clear();
    m.backend.teletype_log.clear();
    m.backend.shell_key_wait = c.terminal;
    m.type("x");
    EXPECT_EQ(m.run([&] {
      fu.save_screen = 1;
      fu_run("\\COMMAND.COM", c.command);
    }),
              0);
    const bool waited =
        m.backend.teletype_log.find("Hit any key to continue ") != std::string::npos;
    EXPECT_EQ(waited, c.own_wait) << c.command << c.terminal;
    EXPECT_EQ(m.backend.keys.empty(), c.own_wait) << "the key stays for the menu: " << c.command;
  }
}

}  // namespace
}  // namespace fileutil_test

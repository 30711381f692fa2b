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
              fu_save_screen = 1;
              fu_run("\\NOSUCH.COM", "/cdel X");
            }),
            0);
  // A start that was found but failed waits for a key of its own before the closing one.
  EXPECT_EQ(m.backend.keys.empty(), interpreter_there);
  // The screen was put back; what was shown went through the teletype.
  const std::string& log = m.backend.teletype_log;
  EXPECT_NE(log.find("del X\r\n"), std::string::npos);
  if (interpreter_there) {
    EXPECT_NE(log.find("\r\nERROR function abortedHit any key to continue Hit any key to continue "), std::string::npos) << log;
  } else {
    EXPECT_NE(log.find("\r\n\r\nCan't find COMMAND.COM - Hit any key to continue "), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace fileutil_test

// A start that fails is never silent: with no profile, no selection, or a mail or key file
// missing or damaged, every program ends with status 1 and says "PROGRAM: MESSAGE" on
// standard error, headless with no keys, with a key sent ahead, and in a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"
#include "support/tmux.h"

using namespace e2e;

namespace {

bool built(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A folder from a small CSV: MAIL.DAT, its key files, a profile and a selection of MAIL.KYL.
void ready_folder(const TempFolder& f) {
  f.write("list.csv", "Last,First\nSmith,John\nSmith,Jane\n");
  e2e::tool({"init", "list.csv", "data"}, f.path());
}

struct Case {
  const char* name;
  void (*make)(const TempFolder& f);  // the folder "data" the program starts in
  const char* program;                // under the build folder
  const char* message;
};

const Case cases[] = {
    {"twinsift without a profile",
     [](const TempFolder& f) {
       ready_folder(f);
       std::remove((f.path() + "/data/PROFILE1.DAT").c_str());
     },
     "twinsift/twinsift", "twinsift: Can't open PROFILE1.DAT"},
    {"twinsift without a selection",
     [](const TempFolder& f) {
       ready_folder(f);
       std::remove((f.path() + "/data/TSMAIL.DAT").c_str());
     },
     "twinsift/twinsift", "twinsift: No mail file selected"},
    {"twinsift without its key file",
     [](const TempFolder& f) {
       ready_folder(f);
       std::remove((f.path() + "/data/MAIL.KYL").c_str());
     },
     "twinsift/twinsift", "twinsift: MAIL.KYL file not found"},
    {"twinsift without its mail file",
     [](const TempFolder& f) {
       ready_folder(f);
       std::remove((f.path() + "/data/MAIL.DAT").c_str());
       e2e::tool({"select", "MAIL.DAT", "--dir", "data"}, f.path());
     },
     "twinsift/twinsift", "twinsift: MAIL.DAT file not found"},
    {"twinsift with a damaged mail file",
     [](const TempFolder& f) {
       ready_folder(f);
       f.write("data/MAIL.DAT", f.read("data/MAIL.DAT").substr(0, 600));
     },
     "twinsift/twinsift", "twinsift: Damaged mail file MAIL.DAT"},
    {"setup without a profile",
     [](const TempFolder& f) { mkdir((f.path() + "/data").c_str(), 0777); }, "setup/setup",
     "setup: Can't open PROFILE1.DAT"},
    {"textkit without a profile",
     [](const TempFolder& f) { mkdir((f.path() + "/data").c_str(), 0777); }, "textkit/textkit",
     "textkit: Can't open PROFILE1.DAT"},
    {"fileutil without a profile",
     [](const TempFolder& f) { mkdir((f.path() + "/data").c_str(), 0777); }, "fileutil/fileutil",
     "fileutil: Can't open PROFILE1.DAT"},
};

TEST(FailedStart, HeadlessEndsWithStatusOneAndTheMessageOnStandardError) {
  for (const Case& c : cases) {
    if (!built(bin + "/" + c.program)) continue;  // a program not in this build
    for (const char* keys : {"", " ", "x\r\x1b"}) {
      SCOPED_TRACE(std::string(c.name) + ", keys \"" + keys + "\"");
      TempFolder f;
      c.make(f);
      ProcessResult r = run_process({bin + "/" + c.program}, keys, f.path() + "/data");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string(c.message) + "\n");
    }
  }
}

TEST(FailedStart, InATerminalTheMessageIsOnStandardErrorAfterTheScreen) {
  if (!testsupport::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder f;
  cases[0].make(f);
  testsupport::TmuxSession t({"sh", "-c", "'" + bin + "/twinsift/twinsift' 2>err.txt"},
                             f.path() + "/data");
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for_text("Can't open PROFILE1.DAT")) << t.screen_text();
  t.send_key("Enter");
  int status = -1;
  ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(f.read("data/err.txt"), "twinsift: Can't open PROFILE1.DAT\n");
}

}  // namespace

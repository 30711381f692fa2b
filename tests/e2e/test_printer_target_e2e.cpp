// The printer target of the built programs: a print job's bytes are in the target when the job
// ends, while the program goes on, not only when it ends; and a target that is a file the
// program reads or writes (its journal, its list under another name or link) never takes them:
// the refusal is said on standard error, the run fails, and the file is left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/live_process.h"
#include "support/process.h"

using testsupport::LiveProcess;
using namespace e2e;

namespace {

struct Job {
  const char* what;
  std::string program;
  std::vector<std::string>
      sends;  // each sent when the program waits; the last ends at a wait after the job
};

// Each job, run live: while the program waits after it, PRN.TXT already holds every byte the
// run ever prints there.
TEST(PrinterTarget, AJobIsInTheTargetWhenItEnds) {
  const Job jobs[] = {
      {"a twinsift listing", twinsift, {"L\r\r\r"}},  // Lastname Field, level 1, List, Printer
      {"a textkit view", textkit, {"VLONG.TXT\r" + right + "\r"}},
      {"fileutil's test page", fileutil, {"T"}},
      {"a fileutil printout", fileutil, {"LDEMO.TXT\r", "\r"}},
  };
  for (const Job& job : jobs) {
    TempFolder f;
    e2e::tool({"demo", f.path()}, f.path());
    f.write("TESTPAGE", "TEST PAGE\r\n\x1a");
    LiveProcess p({job.program}, f.path());
    for (const std::string& keys : job.sends) {
      p.send(keys);
      ASSERT_TRUE(p.wait_idle(300)) << job.what;
    }
    std::string while_waiting = f.read("PRN.TXT");
    p.close_input();
    int status = -1;
    ASSERT_TRUE(p.wait_exit(status)) << job.what;
    EXPECT_FALSE(while_waiting.empty()) << job.what;
    EXPECT_TRUE(while_waiting == f.read("PRN.TXT"))
        << job.what << ": " << while_waiting.size() << " of " << f.read("PRN.TXT").size()
        << " bytes while waiting";
  }
}

// An Auto Delete pass listed on the printer, its target the journal or the list itself by a
// hard or a symbolic link: the printout goes nowhere, said with the reason, status 1. The list
// keeps its length and the journal its lines, with no printed byte in either; undo puts back
// every record the pass deleted. (The list under another name is refused at the printer check
// already, before the pass.)
TEST(PrinterTarget, AFileTheProgramUsesIsNeverTheTarget) {
  const char* const targets[] = {"DEMO.UND", "HARD.LNK", "SOFT.LNK"};
  for (const char* target : targets) {
    TempFolder f;
    e2e::tool({"demo", f.path()}, f.path());
    fs::create_hard_link(f.path() + "/DEMO.DAT", f.path() + "/HARD.LNK");
    fs::create_symlink("DEMO.DAT", f.path() + "/SOFT.LNK");
    const std::string list = f.read("DEMO.DAT");
    // Lastname Field, level 1, Auto Delete, Printer.
    ProcessResult r =
        run_process({twinsift}, "L\r" + right + "\r\r", f.path(), {{"TESSALY_PRINTER", target}});
    EXPECT_EQ(r.status, 1) << target << r.out;
    std::string said =
        f.path() + "/" + target +
        ": printer output could not be written (is a file this program reads or writes)";
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_EQ(f.read("DEMO.DAT").size(), list.size()) << target;
    EXPECT_EQ(f.read("DEMO.DAT").find("LISTING"), std::string::npos) << target;
    EXPECT_EQ(f.read("DEMO.UND").find("LISTING"), std::string::npos) << target;
    if (fs::exists(f.path() + "/DEMO.UND")) {
      ProcessResult undone = run_process({mailtool, "undo", "DEMO.DAT"}, "", f.path());
      EXPECT_EQ(undone.status, 0) << target << undone.out << undone.err;
      EXPECT_NE(undone.out.find("Selection Codes put back, 0 records left alone"),
                std::string::npos)
          << undone.out;
    }
    EXPECT_FALSE(fs::exists(f.path() + "/PRN.TXT")) << target;
  }
}

// The journal of earlier passes is the run's file from the start: a List pass, which never
// opens it, prints nothing into it either.
TEST(PrinterTarget, TheJournalOfEarlierPassesTakesNoListing) {
  TempFolder f;
  e2e::tool({"demo", f.path()}, f.path());
  run_process({twinsift}, auto_delete_keys, f.path());
  const std::string journal = f.read("DEMO.UND");
  ASSERT_FALSE(journal.empty());
  ProcessResult r = run_process({twinsift}, "L\r\r\r", f.path(),
                                {{"TESSALY_PRINTER", "DEMO.UND"}});  // List, Printer
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find(
          "DEMO.UND: printer output could not be written (is a file this program reads or writes)"),
      std::string::npos)
      << r.err;
  EXPECT_TRUE(f.read("DEMO.UND") == journal);
}

}  // namespace

namespace {

// A printer command that fails has not printed: the run fails too, naming the command and how
// it ended. A command that ends well, though it read nothing, is a printer that took the job.
TEST(PrinterTarget, ACommandThatFailsFailsTheRun) {
  struct {
    const char* command;
    int status;
    const char* said;  // after "fileutil: TESSALY_PRINTER=COMMAND: "
  } cases[] = {
      {"|cat >/dev/null; exit 3", 1, "the command ended with status 3"},
      {"|kill -9 $$", 1, "the command was ended by signal 9"},
      {"|true", 0, nullptr},
  };
  for (const auto& c : cases) {
    TempFolder f;
    e2e::tool({"demo", f.path()}, f.path());
    f.write("TESTPAGE", "TEST PAGE\r\n\x1a");
    ProcessResult r = run_process({fileutil, "T"}, " ", f.path(), {{"TESSALY_PRINTER", c.command}});
    EXPECT_EQ(r.status, c.status) << c.command << ": " << r.err;
    if (c.said) {
      EXPECT_NE(r.err.find(std::string("fileutil: TESSALY_PRINTER=") + c.command + ": " + c.said),
                std::string::npos)
          << r.err;
    }
  }
}

}  // namespace

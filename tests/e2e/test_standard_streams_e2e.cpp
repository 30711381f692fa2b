// The built programs and their standard descriptors: one closed at start takes no file the
// program opens (its bytes were read as keys, or a screen written into it), and output that
// cannot be written (standard output on /dev/full) fails the run with status 1 and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"

using namespace e2e;

namespace {

std::map<std::string, std::string> files_of(const TempFolder& f) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(f.path()))
    files[entry.path().filename()] = f.read(entry.path().filename());
  return files;
}

// Runs argv through the shell with the redirection applied first (e.g. "<&-", ">/dev/full").
ProcessResult run_redirected(const std::vector<std::string>& argv, const std::string& redirection,
                             const std::string& input, const std::string& cwd) {
  std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$@\" " + redirection, "sh"};
  shell.insert(shell.end(), argv.begin(), argv.end());
  return run_process(shell, input, cwd);
}

struct ProgramRun {
  std::vector<std::string> argv;
  std::string keys;
};

const std::vector<ProgramRun> runs = {
    {{twinsift}, auto_delete_keys},
    {{textkit}, ""},
    {{fileutil}, ""},
    {{setup}, "En"},
    {{mailtool, "export", "DEMO.DAT", "OUT.CSV"}, ""},
    {{mailtool, "check", "DEMO.DAT"}, ""},
};

// Each program with one standard descriptor closed leaves its folder exactly as the same run
// with all three open does (with standard input closed, a run that reads no key): no file it
// opened got descriptor 0, 1 or 2.
TEST(StandardStreams, AClosedDescriptorTakesNoFile) {
  for (const ProgramRun& run : runs) {
    for (const char* closing : {"<&-", ">&-", "2>&-"}) {
      std::string keys = closing[0] == '<' ? "" : run.keys;
      TempFolder normal, f;
      e2e::tool({"demo", normal.path()}, normal.path());
      e2e::tool({"demo", f.path()}, f.path());
      run_process(run.argv, keys, normal.path());
      ProcessResult r = run_redirected(run.argv, closing, keys, f.path());
      EXPECT_FALSE(r.timed_out) << run.argv[0] << " " << closing;
      std::map<std::string, std::string> expected = files_of(normal), got = files_of(f);
      EXPECT_EQ(got.size(), expected.size()) << run.argv[0] << " " << closing;
      for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(got[name] == bytes)
            << run.argv[0] << " " << closing << ": " << name << " differs";
    }
  }
}

// A standard output closed at start stays one that takes nothing: what a run writes there is
// lost, and the run fails as on a full disk (its files are as a normal run leaves them).
TEST(StandardStreams, OutputToAClosedStandardOutputFailsTheRun) {
  TempFolder f;
  e2e::tool({"demo", f.path()}, f.path());
  const std::vector<ProgramRun> closed = {
      {{twinsift}, auto_delete_keys + " "},
      {{textkit}, "\x1b"},
      {{mailtool, "export", "DEMO.DAT", "-"}, ""},
      {{mailtool, "check", "DEMO.DAT"}, ""},
  };
  for (const ProgramRun& run : closed) {
    ProcessResult r = run_redirected(run.argv, ">&-", run.keys, f.path());
    std::string name = fs::path(run.argv[0]).filename();
    EXPECT_EQ(r.status, 1) << name << ": " << r.err;
    EXPECT_NE(r.err.find(name + ": standard output: Bad file descriptor"), std::string::npos)
        << r.err;
  }
  EXPECT_TRUE(fs::exists(f.path() + "/DEMO.UND"));  // the pass was made all the same
}

// Output to a full disk is a failed run, whatever the program did before it: the last screen
// of the PC programs, every mailtool command's standard output.
TEST(StandardStreams, OutputToAFullDiskFailsTheRun) {
  TempFolder f;
  e2e::tool({"demo", f.path()}, f.path());
  run_process({twinsift}, auto_delete_keys, f.path());
  ASSERT_TRUE(fs::exists(f.path() + "/DEMO.UND"));
  const std::vector<ProgramRun> full = {
      {{twinsift}, ""},
      {{textkit}, ""},
      {{fileutil}, ""},
      {{setup}, "En"},
      {{mailtool, "check", "DEMO.DAT"}, ""},
      {{mailtool, "export", "DEMO.DAT", "-"}, ""},
      {{mailtool, "undo", "DEMO.DAT"}, ""},
  };
  for (const ProgramRun& run : full) {
    ProcessResult r = run_redirected(run.argv, ">/dev/full", run.keys, f.path());
    std::string name = fs::path(run.argv[0]).filename();
    std::string said = name + ": standard output: No space left on device";
    EXPECT_EQ(r.status, 1) << name << " " << (run.argv.size() > 1 ? run.argv[1] : "") << ": "
                           << r.err;
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
  }
}

}  // namespace

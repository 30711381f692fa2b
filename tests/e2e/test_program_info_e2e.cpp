// --help and --version of every program: answered before the machine starts (no setting
// read, no profile needed, nothing drawn), status 0, and 1 when standard output is full.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/built_programs.h"
#include "support/process.h"

using namespace e2e;

namespace {

struct Program {
  const char* name;
  std::string path;
};

const Program programs[] = {
    {"twinsift", twinsift},
    {"setup", setup},
    {"textkit", textkit},
    {"fileutil", fileutil},
};

// An empty folder and a setting the machine would refuse: only an answer given before
// either is looked at can succeed.
ProcessResult ask(const Program& p, const std::string& option, const TempFolder& dir) {
  return run_process({p.path, option}, "", dir.path(), {{"TESSALY_ADAPTER", "vga"}});
}

TEST(ProgramInfo, HelpIsTheUsageTextAlone) {
  for (const Program& p : programs) {
    TempFolder dir;
    ProcessResult r = ask(p, "--help", dir);
    EXPECT_EQ(r.status, 0) << p.name << r.err;
    EXPECT_EQ(r.err, "") << p.name;
    EXPECT_EQ(r.out.rfind(std::string("Usage: ") + p.name, 0), 0u) << p.name << ":\n" << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos) << p.name;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 79u) << p.name << ": " << line;
  }
}

TEST(ProgramInfo, VersionIsOneLineOfTheSuiteVersion) {
  for (const Program& p : programs) {
    TempFolder dir;
    ProcessResult r = ask(p, "--version", dir);
    EXPECT_EQ(r.status, 0) << p.name << r.err;
    EXPECT_EQ(r.out, std::string(p.name) + " (Tessaly suite) " TESSALY_VERSION "\n");
    EXPECT_EQ(dir.read("PROFILE1.DAT"), "") << "nothing written";
  }
}

TEST(ProgramInfo, FullStandardOutputIsAFailureNamed) {
  for (const Program& p : programs) {
    for (const char* option : {"--help", "--version"}) {
      ProcessResult r = run_process({"sh", "-c", "exec \"$0\" \"$1\" > /dev/full", p.path, option});
      EXPECT_EQ(r.status, 1) << p.name << " " << option;
      EXPECT_NE(r.err.find(std::string(p.name) + ": standard output: "), std::string::npos)
          << r.err;
    }
  }
}

// Only the first word is an option; a later --help is one of the program's own words, and
// an unknown option is not answered as help.
TEST(ProgramInfo, OtherArgumentsReachTheProgram) {
  TempFolder dir;
  ProcessResult r = run_process({programs[0].path, "x", "--help"}, "", dir.path());
  EXPECT_EQ(r.out.find("Usage:"), std::string::npos);
  ProcessResult h = run_process({programs[0].path, "--hel"}, "", dir.path());
  EXPECT_EQ(h.out.find("Usage:"), std::string::npos);
}

// A setting the machine cannot use stops every program before anything is drawn: headless,
// the last screen would otherwise come out on standard output.
TEST(ProgramInfo, AnUnknownSettingStopsTheProgramAtStart) {
  for (const Program& p : programs) {
    TempFolder dir;
    ProcessResult r = run_process({p.path}, "q", dir.path(), {{"TESSALY_ADAPTER", "vga"}});
    EXPECT_EQ(r.status, 1) << p.name;
    EXPECT_EQ(r.out, "") << p.name;
    EXPECT_EQ(r.err, std::string(p.name) +
                         ": TESSALY_ADAPTER=vga: unknown value (accepted: ega, cga, mono or bw)\n");
  }
}

}  // namespace

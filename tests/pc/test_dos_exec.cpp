// Starting a child program: HELP.EXE found in the current folder without regard to case, its
// command line split into words, the return code; a missing program fails without a trace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"

namespace {

using Argv = std::vector<std::string>;

// The mode is set with chmod after writing, so the execute bits are exactly those asked for.
// Passing 0644 makes a file that exists but cannot be run.
void make_program(const pc::TestMachine& m, const std::string& name, mode_t mode = 0755) {
  m.write_file(name, "#!/bin/sh\nexit 0\n");
  chmod((m.folder() + "/" + name).c_str(), mode);
}

TEST(DosExec, HelpRunsWithTheWordsOfItsTail) {
  struct Case {
    const char* file;
    const char* tail;
    Argv argv;
  };
  // The first word is the name as spelled on the host, not as asked for. Runs of blanks and tabs
  // separate words and leave no empty ones, so "  A\tB  " gives A and B.
  const Case cases[] = {
      {"HELP.EXE", " SETUP SETSYS", {"./HELP.EXE", "SETUP", "SETSYS"}},
      {"help.exe", " ", {"./help.exe"}},
      {"Help.Exe", "  A\tB  ", {"./Help.Exe", "A", "B"}},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    make_program(m, c.file);
    m.backend.child_result = 4;
    // Zero only means that the child ran. Its own result, 4 here, has to be fetched with
    // dos_return_code.
    EXPECT_EQ(pc::dos_exec("HELP.EXE", c.tail), 0) << c.file;
    ASSERT_EQ(m.backend.exec_log.size(), 1u) << c.file;
    EXPECT_EQ(m.backend.exec_log[0], c.argv) << c.file;
    EXPECT_EQ(pc::dos_return_code(), 4) << c.file;
  }
}

TEST(DosExec, MissingOrUnusableProgramsFailQuietly) {
  pc::TestMachine m;
  EXPECT_EQ(pc::dos_exec("HELP.EXE", " SETUP SETSYS"), -pc::err_file_not_found);
  EXPECT_EQ(pc::dos_exec("", " "), -pc::err_file_not_found);
  make_program(m, "PLAIN.EXE", 0644);
  EXPECT_EQ(pc::dos_exec("PLAIN.EXE", ""), -pc::err_invalid_format);
  EXPECT_TRUE(m.backend.exec_log.empty());
  EXPECT_EQ(m.backend.teletype_log, "");
  EXPECT_EQ(m.row_text(0), "");
}

// Without a HELP.EXE in the current folder the machine's help program runs in its place, with
// the same words; the folder's own HELP.EXE still comes first, and no other name falls back.
TEST(DosExec, TheMachinesHelpProgramStandsInForAMissingHelpExe) {
  pc::Settings settings;
  pc::TestMachine m(settings);
  make_program(m, "tessaly-help");
  settings.help = m.folder() + "/tessaly-help";
  pc::machine_reset(settings);
  EXPECT_EQ(pc::dos_exec("HELP.EXE", " SETUP SETSYS"), 0);
  EXPECT_EQ(pc::dos_exec("help.exe", ""), 0);
  EXPECT_EQ(pc::dos_exec("OTHER.EXE", " SETUP SETSYS"), -pc::err_file_not_found);
  EXPECT_EQ(pc::dos_exec("\\NOFOLDER\\HELP.EXE", " A"), -pc::err_path_not_found);
  make_program(m, "HELP.EXE");
  EXPECT_EQ(pc::dos_exec("HELP.EXE", " TEXTKIT"), 0);
  const Argv expected[] = {
      {settings.help, "SETUP", "SETSYS"}, {settings.help}, {"./HELP.EXE", "TEXTKIT"}};
  ASSERT_EQ(m.backend.exec_log.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m.backend.exec_log[i], expected[i]);
}

TEST(DosExec, ChildThatCannotStart) {
  pc::TestMachine m;
  make_program(m, "HELP.EXE");
  // The file is found this time, and -1 from the backend means the start itself failed. The caller
  // sees the same error as for a missing file.
  m.backend.child_result = -1;
  EXPECT_EQ(pc::dos_exec("HELP.EXE", " "), -pc::err_file_not_found);
}

TEST(DosExec, TerminateClosesHandlesAndUnwinds) {
  pc::TestMachine m;
  bool after = false;
  int status = m.run([&] {
    int h = pc::dos_create("KEEP.TXT");
    pc::dos_write(h, "kept", 4);
    // Control leaves the lambda here and comes back from m.run with status 3. The handle is still
    // open, so the text reaches the file only if terminating flushes it.
    pc::dos_terminate(3);
    after = true;
  });
  EXPECT_EQ(status, 3);
  EXPECT_FALSE(after);
  EXPECT_EQ(m.read_file("KEEP.TXT"), "kept");
}

}  // namespace

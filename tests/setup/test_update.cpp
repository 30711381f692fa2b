// How setup ends: the update question, the missing profile, a failed write, help on F1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cerrno>

#include <string>
#include <vector>

#include "setup/setup_run.h"

namespace {

using namespace setup_fixture;

// Drives whole runs of setup on a simulated PC and checks what they leave behind. Each test
// prepares a profile file, or none, queues the keys in advance, calls run_setup, and then compares
// the screen rows, the file bytes, the noted failures or the programs started. The keys must be
// queued before the run, since nothing feeds them in later. A queue that is empty afterwards shows
// that the last prompt really took its key.
struct Ending {
  const char* name;
  std::string keys;
  bool written;
};

TEST(SetupUpdate, OnlyYesWritesTheProfile) {
  const Ending endings[] = {
      {"E then Y", "EY", true},
      {"E then y", "Ey", true},
      {"Esc then Y", "\x1bY", true},
      {"E then N", "EN", false},
      {"Esc then Enter", "\x1b\r", false},
      {"E then x", "Ex", false},
  };
  Profile installed = profile_of('A');
  Profile changed = installed;
  changed.data_drive = 'B';
  // A fresh machine for each case, so a profile written by one ending cannot reach the next.
  for (const Ending& e : endings) {
    SetupMachine m;
    m.write_file("PROFILE1.DAT", bytes_of(installed));
    // The answer is typed as a small b, while the file and the screen are expected to hold a
    // capital B.
    m.type("Db" + e.keys);
    EXPECT_EQ(run_setup(m), 0) << e.name;
    EXPECT_EQ(m.read_file("PROFILE1.DAT"), bytes_of(e.written ? changed : installed)) << e.name;
    // Only the 22 characters of the question are compared, so whatever follows the dash does not
    // matter.
    EXPECT_EQ(line(m, 23).substr(0, 22), "Update profile (y/n) -") << e.name;
    EXPECT_EQ(line(m, 7), "Drive for data files:         B")
        << e.name << ": the screen is left as it was";
  }
}

TEST(SetupUpdate, WritingBackKeepsTheFileLengthAndTheBytesBeyondTheRecord) {
  SetupMachine m;
  std::string tail = "beyond the record";
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('I')) + tail);
  m.type("DzEY");
  EXPECT_EQ(run_setup(m), 0);
  Profile expected = profile_of('I');
  expected.data_drive = 'Z';
  // Comparing the whole file catches both a cut-off tail and one that was overwritten.
  EXPECT_EQ(m.read_file("PROFILE1.DAT"), bytes_of(expected) + tail);
}

TEST(SetupUpdate, MissingProfileEndsWithTheMessageAndStatusOne) {
  SetupMachine m;
  // This one key answers "Hit any key"; the check for an empty queue below relies on it.
  m.type("x");
  EXPECT_EQ(run_setup(m), 1);
  // The message stands on line 24 of the PC's own screen; nothing else is on the screen.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(line(m, row), row == 24 ? "Can't open PROFILE1.DAT Hit any key to continue" : "")
        << "row " << row;
  }
  EXPECT_TRUE(m.backend.keys.empty()) << "a key is awaited";
  EXPECT_FALSE(m.file_exists("PROFILE1.DAT"));
}

// A profile that opens but cannot be read (a bad sector) ends setup as a missing one does:
// E then Y must not write the record it never read (all zeros) over the real settings.
TEST(SetupUpdate, UnreadableProfileEndsTheRunAndIsNeverWritten) {
  const std::string installed = bytes_of(profile_of('A'));
  SetupMachine m;
  m.write_file("PROFILE1.DAT", installed);
  // The fault is set on the read alone, so the file is there and the failure comes after the point
  // a missing file reaches.
  m.backend.host_faults.push_back({"PROFILE1.DAT", pc::HostCall::read, EIO});
  // The x answers the message. DbEY would change the drive and save it if the run wrongly went on.
  m.type("xDbEY");
  EXPECT_EQ(run_setup(m), 1);
  EXPECT_EQ(line(m, 24), "Can't open PROFILE1.DAT Hit any key to continue");
  EXPECT_EQ(m.read_file("PROFILE1.DAT"), installed);
  EXPECT_EQ(pc::noted_failures(), (std::vector<std::string>{"PROFILE1.DAT: Input/output error",
                                                            "Can't open PROFILE1.DAT"}));
}

TEST(SetupUpdate, FailedWriteIsReportedAndAwaitsAKey) {
  SetupMachine m;
  std::string installed = bytes_of(profile_of('A'));
  m.write_file("PROFILE1.DAT", installed);
  // No host error is given here, so the message is the only failure noted; the second machine
  // below supplies EIO and gets the reason as well.
  m.backend.writes_until_failure = 0;
  m.type("DbEYx");
  run_setup(m);
  EXPECT_EQ(line(m, 24).substr(0, 24), "Can't write PROFILE1.DAT");
  EXPECT_TRUE(m.backend.keys.empty()) << "a key is awaited";
  EXPECT_EQ(m.read_file("PROFILE1.DAT"), installed);
  // The run fails (status 1 from the harness), with the host's reason when it gave one.
  EXPECT_EQ(pc::noted_failures(), std::vector<std::string>{"Can't write PROFILE1.DAT"});
  SetupMachine denied;
  denied.write_file("PROFILE1.DAT", installed);
  denied.backend.host_faults.push_back({"PROFILE1.DAT", pc::HostCall::write, EIO});
  denied.type("DbEYx");
  run_setup(denied);
  EXPECT_EQ(pc::noted_failures(), (std::vector<std::string>{"Can't write PROFILE1.DAT",
                                                            "PROFILE1.DAT: Input/output error"}));
  EXPECT_EQ(denied.read_file("PROFILE1.DAT"), installed);
}

TEST(SetupUpdate, F1AtAnOptionPromptStartsHelpWithTheSetupContext) {
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('A')));
  m.write_file("HELP.EXE", "#!/bin/sh\n");
  chmod((m.folder() + "/HELP.EXE").c_str(), 0755);
  m.press(pc::key::f1);
  m.type("P");
  m.press(pc::key::f1);
  // P has opened a further level of prompts, so one more E is needed here before the N.
  m.type("EEN");
  EXPECT_EQ(run_setup(m), 0);
  // ASSERT stops the test here, so the loop cannot pass on an empty log.
  ASSERT_EQ(m.backend.exec_log.size(), 2u);
  for (const auto& argv : m.backend.exec_log) {
    ASSERT_EQ(argv.size(), 3u);
    EXPECT_EQ(argv[1], "SETUP");
    EXPECT_EQ(argv[2], "SETSYS");
  }
}

TEST(SetupUpdate, F1AtASingleKeyAnswerIsNoHelpButANonLetter) {
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('A')));
  m.write_file("HELP.EXE", "#!/bin/sh\n");
  chmod((m.folder() + "/HELP.EXE").c_str(), 0755);
  m.type("V");
  m.press(pc::key::f1);
  m.type("EN");
  EXPECT_EQ(run_setup(m), 0);
  // HELP.EXE is present and executable, so an empty log means that F1 was taken as the answer.
  EXPECT_TRUE(m.backend.exec_log.empty());
  EXPECT_EQ(line(m, 18), "VIDEO MONITOR:");
}

}  // namespace

// The test backend itself: key words of script text, the fresh folder, and the faults it
// injects on request.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "pc/dos.h"
#include "pc/host/test_backend.h"

namespace {

// Checks the simulated PC itself: how a character becomes a key word, how the machine's folder and
// exit status behave, and how writes are made to fail. Each machine is local to its test, so its
// files and counters end with it.
TEST(TestBackend, KeyWordsOfScriptText) {
  struct Case {
    uint8_t ch;
    uint16_t word;
  };
  // The high byte is the scan code and the low byte the character, so 'a' and 'A' share 0x1E. A
  // line feed gives Enter's word, and 0x82 has scan code 0.
  const Case cases[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'z', 0x2C7A},  {'m', 0x326D},  {'1', 0x0231},  {'0', 0x0B30},
      {'!', 0x0221}, {')', 0x0B29}, {' ', 0x3920},  {'-', 0x0C2D},  {'.', 0x342E},  {'/', 0x352F},
      {'?', 0x353F}, {';', 0x273B}, {'\r', 0x1C0D}, {'\n', 0x1C0D}, {27, 0x011B},   {8, 0x0E08},
      {9, 0x0F09},   {3, 0x2E03},   {19, 0x1F13},   {5, 0x1205},    {0x82, 0x0082},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::key_word_of_char(c.ch), c.word) << int(c.ch);
}

TEST(TestBackend, FreshFolderIsCurrentAndRemovedAfterwards) {
  std::string before = std::filesystem::current_path().string();
  std::string folder;
  {
    // The inner block destroys the machine before the last two checks look at the folder.
    pc::TestMachine m;
    folder = m.folder();
    EXPECT_EQ(std::filesystem::current_path().string(), folder);
    m.write_file("A.TXT", "abc");
    EXPECT_TRUE(m.file_exists("A.TXT"));
    EXPECT_EQ(m.read_file("A.TXT"), "abc");
  }
  EXPECT_EQ(std::filesystem::current_path().string(), before);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(TestBackend, RunReportsHowTheProgramEnded) {
  pc::TestMachine m;
  EXPECT_EQ(m.run([] {}), 0);
  EXPECT_EQ(m.backend.finished_status, 0);
  EXPECT_EQ(m.run([] { pc::dos_terminate(7); }), 7);
  EXPECT_EQ(m.backend.finished_status, 7);
}

TEST(TestBackend, WritesFailAfterTheGivenCount) {
  pc::TestMachine m;
  m.backend.writes_until_failure = 2;
  int h = pc::dos_create("F.DAT");
  // Handles 0 to 4 are the standard DOS devices.
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::dos_write(h, "aa", 2), 2);
  EXPECT_EQ(pc::dos_write(h, "bb", 2), 2);
  // A failing write reports 0 bytes, and the close still succeeds.
  EXPECT_EQ(pc::dos_write(h, "cc", 2), 0);
  EXPECT_EQ(pc::dos_write(h, "dd", 2), 0);
  EXPECT_EQ(pc::dos_close(h), 0);
  EXPECT_EQ(m.read_file("F.DAT"), "aabb");
}

}  // namespace

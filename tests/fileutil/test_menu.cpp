// The menu screen, its keys, the one-chore command-line argument and the missing profile.
#include "fileutil_fixture.h"

namespace fileutil_test {
namespace {

class MenuTest : public FileutilTest {};

TEST_F(MenuTest, TheMenuScreenAndItsWaysOut) {
  for (const std::string keys : {"\x1b", "\r"}) {
    fresh();
    m.type(keys);
    EXPECT_EQ(run_fileutil(), 0);
    EXPECT_EQ(row(5), "Tessaly DOS FILE UTILITIES vsn 3.0");
    EXPECT_EQ(row(6), "        Press the capital letter of a chore, or Esc to leave");
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(8),
              "Select option (Dir/Copy/Erase/Rename/View/List/Testlp/Program/Esc to exit) -");
    for (int r : {0, 4, 9, 24}) EXPECT_EQ(row(r), "");
  }
}

TEST_F(MenuTest, AnUnknownKeyShowsItsCodeWaitsRingsAndShowsTheMenuAgain) {
  m.type("q");
  EXPECT_EQ(run_fileutil(), 3);  // waiting for the key after the code
  EXPECT_EQ(row(8),
            "Select option (Dir/Copy/Erase/Rename/View/List/Testlp/Program/Esc to exit) -  51");
  EXPECT_EQ(m.backend.bells, 0);

  fresh();
  m.type("q \x1b");
  EXPECT_EQ(run_fileutil(), 0);
  EXPECT_EQ(m.backend.bells, 1);
  EXPECT_EQ(row(8), "Select option (Dir/Copy/Erase/Rename/View/List/Testlp/Program/Esc to exit) -");
}

TEST_F(MenuTest, MenuKeysLowerOrUpperCaseOpenTheirChore) {
  struct Case {
    std::string key, marker;
  };
  const Case cases[] = {{"d", "Enter drive: "},          {"C", " COPY FILE "},
                        {"e", " DELETE FILE "},          {"R", " RENAME FILE "},
                        {"v", " VIEW ASCII TEXT FILE "}, {"l", " PRINT ASCII TEXT FILE "},
                        {"p", " RUN DOS PROGRAM "}};
  for (const Case& c : cases) {
    fresh();
    m.type(c.key);
    EXPECT_EQ(run_fileutil(), 3) << c.key;  // waiting in the chore's entry
    EXPECT_TRUE(screen_has(c.marker)) << c.key;
  }
}

// The argument's first letter names the chore by its command letter, which is not always the
// menu key: D erases, F lists the folder, P prints, X runs a program.
TEST_F(MenuTest, TheArgumentRunsOneChoreAndEnds) {
  struct Case {
    std::string arg, marker;
  };
  const Case cases[] = {{"f", "Enter drive: "},
                        {"copy", " COPY FILE "},
                        {"D", " DELETE FILE "},
                        {"r", " RENAME FILE "},
                        {"view", " VIEW ASCII TEXT FILE "},
                        {"P", " PRINT ASCII TEXT FILE "},
                        {"x", " RUN DOS PROGRAM "}};
  for (const Case& c : cases) {
    fresh();
    EXPECT_EQ(run_fileutil(c.arg), 3) << c.arg;
    EXPECT_TRUE(screen_has(c.marker)) << c.arg;
    EXPECT_FALSE(screen_has("Select option")) << c.arg;
  }
  // Once done, the program ends instead of showing the menu.
  fresh();
  m.type("NOPE\r\r \x1b");
  EXPECT_EQ(run_fileutil("v"), 0);
  EXPECT_EQ(m.backend.keys.size(), 1u);  // the Esc was never read
  EXPECT_FALSE(screen_has("Select option"));
}

TEST_F(MenuTest, AnUnknownLetterRunsNothing) {
  for (const std::string arg : {"z", "E", "L", "-v", "1"}) {
    fresh();
    m.type("\x1b");
    EXPECT_EQ(run_fileutil(arg), 0) << arg;
    EXPECT_EQ(m.backend.keys.size(), 1u) << arg;
    for (int r = 0; r < 25; ++r) EXPECT_EQ(row(r), "") << arg;
  }
}

TEST_F(MenuTest, AMissingProfileEndsTheProgram) {
  std::remove("PROFILE1.DAT");
  m.type(" ");
  EXPECT_EQ(run_fileutil(), 1);
  EXPECT_TRUE(screen_has("Can't open PROFILE1.DAT"));
}

}  // namespace
}  // namespace fileutil_test

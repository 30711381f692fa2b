// The chores that build COMMAND.COM command lines: each chore's line from the names typed,
// names taken exactly as typed, every length up to the field, the exit keys of the entries,
// the refusal of blanks, and the screen put back after every chore.
#include <filesystem>

#include "fileutil_fixture.h"
#include "pc/dos.h"

namespace fileutil_test {
namespace {

class ChoresTest : public FileutilTest {};

// The menu keys of a chore and its entries, 'x' (CANCEL) at the buttons, then Esc leaves the
// menu. The command line is built before the choice, so nothing has to run.
TEST_F(ChoresTest, CommandLinesFromTheNamesTyped) {
  struct Case {
    std::string keys, command;
  };
  const Case cases[] = {
      {"cA.TXT\rb\rx", "/ccopy A.TXT b:"},
      {"cA.TXT\rD:\\MAIL\rx", "/ccopy A.TXT D:\\MAIL"},
      {"eX.TXT\rx", "/cdel X.TXT"},
      {"rOLD.TXT\rNEW.TXT\rx", "/crename OLD.TXT NEW.TXT"},
      {"pecho a b\rx", "/cecho a b"},  // blanks belong in a command
      {"e$(id>P);x|y<z>w\rx", "/cdel $(id>P);x|y<z>w"},
      {"e-rf\rx", "/cdel -rf"},
      {"eq\"w\"`v`&'\rx", "/cdel q\"w\"`v`&'"},  // quotes are exit keys only in the first cell
      {"rA\rb\rx", "/crename A b"},              // no colon for a one-letter new name
  };
  for (const Case& c : cases) {
    fresh();
    m.type(c.keys + "\x1b");
    EXPECT_EQ(run_fileutil(), 0) << c.keys;
    EXPECT_EQ(std::string(fu.command), c.command) << c.keys;
  }
}

// The directory chore builds its line only on OK; the command's end waits for a key.
TEST_F(ChoresTest, DirectoryLines) {
  struct Case {
    std::string keys, command;
  };
  const Case cases[] = {{"\r", "/cdir/w/p"}, {"b\r", "/cdir/w b:"}, {"SUB\r", "/cdir/w SUB"}};
  for (const Case& c : cases) {
    fresh();
    m.type(c.keys + "\r ");
    EXPECT_EQ(run_fileutil("F"), 0) << c.keys;
    EXPECT_EQ(std::string(fu.command), c.command) << c.keys;
  }
}

TEST_F(ChoresTest, CancelledDirectoryRunsNothing) {
  m.type("b\rx");
  EXPECT_EQ(run_fileutil("F"), 0);
  EXPECT_EQ(std::string(fu.command), "");
}

TEST_F(ChoresTest, NamesOfEveryLengthUpToTheFieldWidth) {
  for (int len = 1; len <= fu_entry_width; ++len) {
    fresh();
    std::string name;
    for (int i = 0; i < len; ++i) name.push_back(static_cast<char>('A' + i % 26));
    // A name of the full width ends the entry by itself.
    m.type(name + (len < fu_entry_width ? "\r" : "") + "x");
    EXPECT_EQ(run_fileutil("D"), 0) << len;
    EXPECT_EQ(std::string(fu.command), "/cdel " + name) << len;
  }
  // A longer entry keeps its first 32 characters; the rest are keys of the buttons.
  fresh();
  m.type(std::string(40, 'Q') + "x");
  EXPECT_EQ(run_fileutil("D"), 0);
  EXPECT_EQ(std::string(fu.command), "/cdel " + std::string(32, 'Q'));
}

TEST_F(ChoresTest, EscInTheFirstCellOfFileToCopyGoesStraightToTheButtons) {
  m.type("c\x1b");  // and then no key: the program ends waiting at the buttons
  EXPECT_EQ(run_fileutil(), 3);
  EXPECT_TRUE(screen_has("File to copy: "));
  EXPECT_FALSE(screen_has("Copy to drive"));
  EXPECT_EQ(text_at(14, 28, 24), "  OK             CANCEL ");
  EXPECT_EQ(std::string(fu.command), "/ccopy  ");
}

TEST_F(ChoresTest, EscInCopyToDriveGoesBackToFileToCopy) {
  m.type(
      "cA\r\x1b"
      "B\rC\rx\x1b");
  EXPECT_EQ(run_fileutil(), 0);
  EXPECT_EQ(std::string(fu.command), "/ccopy B C:");
}

TEST_F(ChoresTest, RenameLeftAtTheFirstEntryStillBuildsItsLine) {
  m.type("r\x1bx\x1b");
  EXPECT_EQ(run_fileutil(), 0);
  EXPECT_EQ(std::string(fu.command), "/crename  ");
}

TEST_F(ChoresTest, ANameWithABlankIsRefusedAndAskedAgain) {
  m.type("ea b");
  m.type("\r");  // the message window waits for one key
  EXPECT_EQ(run_fileutil(), 3);
  EXPECT_TRUE(screen_has("No spaces allowed in filenames"));
  EXPECT_TRUE(screen_has("   OK   "));
  EXPECT_EQ(m.backend.bells, 1);

  fresh();
  m.type("ea b\r k\rx\x1b");
  EXPECT_EQ(run_fileutil(), 0);
  EXPECT_EQ(std::string(fu.command), "/cdel k");
  EXPECT_FALSE(screen_has("No spaces"));
}

TEST_F(ChoresTest, TheChoreWindowAndItsTitles) {
  struct Case {
    std::string letter, title;
  };
  const Case cases[] = {{"C", " COPY FILE "},
                        {"D", " DELETE FILE "},
                        {"R", " RENAME FILE "},
                        {"V", " VIEW ASCII TEXT FILE "},
                        {"P", " PRINT ASCII TEXT FILE "},
                        {"X", " RUN DOS PROGRAM "}};
  for (const Case& c : cases) {
    fresh();
    EXPECT_EQ(run_fileutil(c.letter), 3);  // ends waiting in the first entry
    const std::string top = m.screen_text()[5].substr(14, 52);
    const size_t at = 26 - c.title.size() / 2;  // centred in the 52-cell top border
    EXPECT_EQ(top.substr(at, c.title.size()), c.title) << c.letter;
    EXPECT_EQ(top[0], '\xDA');
    EXPECT_EQ(attr_at(5, 14), 0x17);
    EXPECT_EQ(attr_at(7, 20), 0x70);
    EXPECT_EQ(text_at(7, 16, 28),
              c.letter == "X" ? "Program to run:             " : "Sample filename a:myfile.ext");
  }
}

// Every chore run from the command line over a patterned screen, confirmed or cancelled,
// ends with every cell as it was.
TEST_F(ChoresTest, TheScreenComesBackAsItWas) {
  struct Case {
    std::string letter, keys;
  };
  const Case cases[] = {
      {"F", "\r\r "},     {"F", "a\rx"},       {"C", "A\rb\r\r "},  {"C", "A\rb\rx"},
      {"D", "NOPE\r\r "}, {"D", "NOPE\rx"},    {"R", "A\rB\r\r "},  {"R", "A\rB\rc"},
      {"V", "NOPE\r\r "}, {"V", "T.TXT\r\r "}, {"P", "NOPE\r\r "},  {"P", "T.TXT\r\r"},
      {"X", "echo\rx"},   {"T", ""},           {"D", "a b\r k\rx"},
  };
  for (const Case& c : cases) {
    fresh();
    m.write_file("T.TXT", "one\r\ntwo\r\n");
    m.write_file("TESTPAGE", "page\r\n");
    fill_pattern();
    const std::vector<uint16_t> before = cells();
    m.type(c.keys);
    EXPECT_EQ(run_fileutil(c.letter), 0) << c.letter << " " << c.keys;
    EXPECT_EQ(cells(), before) << c.letter << " " << c.keys;
  }
}

// What a confirmed chore shows: the command on the cleared screen, its output or the failed
// start, and the key prompt.
TEST_F(ChoresTest, AConfirmedChoreShowsItsCommandOnTheClearedScreen) {
  m.type("NOPE.TXT\r\r");
  EXPECT_EQ(run_fileutil("D"), 3);  // ends at the last key prompt
  EXPECT_EQ(row(0), "del NOPE.TXT");
  EXPECT_TRUE(screen_has("Hit any key to continue"));
}

// "Copy to drive:" takes a drive letter, or a path that names its drive with one: text
// that would become a host file called ".:", "1:" or "/:" is refused with the DOS message,
// and the entry is asked for again.
TEST_F(ChoresTest, CopyToDriveRefusesWhatIsNoDrive) {
  for (const std::string typed : {".", "\\", "1", "1:", ".:", "A.TXT:"}) {
    fresh();
    m.type("cA.TXT\r" + typed + "\r");
    m.type(" ");  // the message's key
    m.type("b\rx\x1b");
    bool told = false;
    m.backend.on_wait = [&] { told = told || screen_has("Invalid drive specification"); };
    EXPECT_EQ(run_fileutil(), 0) << typed;
    EXPECT_TRUE(told) << typed;
    EXPECT_EQ(std::string(fu.command), "/ccopy A.TXT b:") << typed;
  }
  for (const std::string typed : {"b", "B:", "d:\\MAIL", "SUB", ""}) {
    fresh();
    m.type("cA.TXT\r" + typed + "\rx\x1b");
    bool told = false;
    m.backend.on_wait = [&] { told = told || screen_has("Invalid drive specification"); };
    EXPECT_EQ(run_fileutil(), 0) << typed;
    EXPECT_FALSE(told) << typed;
    EXPECT_EQ(std::string(fu.command), "/ccopy A.TXT " + (typed.size() == 1 ? typed + ":" : typed))
        << typed;
  }
}

// Run with a chore's letter, fileutil ends with status 1 when the chore's command failed,
// and 0 when it did its work.
TEST_F(ChoresTest, OneChoreRunEndsWithTheStatusOfItsCommand) {
  struct Case {
    const char* arg;
    std::string keys;  // the names, Enter at OK, a key after the command
    int status;
    const char* left;  // the file that is there afterwards
  };
  const Case cases[] = {
      {"C", "NOPE.TXT\rSUB\r\r ", 1, "A.TXT"},
      {"C", "A.TXT\rSUB\r\r ", 0, "SUB/A.TXT"},
      {"D", "NOPE.TXT\r\r ", 1, "A.TXT"},
      {"D", "A.TXT\r\r ", 0, ""},
      {"R", "NOPE.TXT\rNEW.TXT\r\r ", 1, "A.TXT"},
      {"R", "A.TXT\rNEW.TXT\r\r ", 0, "NEW.TXT"},
      {"C", "A.TXT\rSUB\rx", 0, "A.TXT"},  // cancelled: nothing ran, nothing failed
      // The chores without a command fail alike when their file is not there.
      {"V", "NOPE.TXT\r\r ", 1, "A.TXT"},
      {"V", "A.TXT\r\r ", 0, "A.TXT"},
      {"P", "NOPE.TXT\r\r ", 1, "A.TXT"},
      {"P", "A.TXT\r\r ", 0, "A.TXT"},
      {"T", " ", 1, "A.TXT"},  // no TESTPAGE in the folder
  };
  for (const Case& c : cases) {
    fresh();
    std::filesystem::remove_all(m.folder() + "/SUB");
    std::filesystem::create_directory(m.folder() + "/SUB");
    for (const char* name : {"A.TXT", "NEW.TXT"}) std::filesystem::remove(m.folder() + "/" + name);
    m.write_file("A.TXT", "a");
    m.type(c.keys);
    int status = -1;
    m.run([&] {
      std::string name = "fileutil", arg = c.arg;
      char* argv[] = {name.data(), arg.data(), nullptr};
      status = fu_main(2, argv);
    });
    EXPECT_EQ(status, c.status) << c.arg << " " << c.keys;
    if (c.left[0])
      EXPECT_TRUE(m.file_exists(c.left)) << c.arg << " " << c.keys;
    else
      EXPECT_FALSE(m.file_exists("A.TXT")) << c.arg << " " << c.keys;
  }
}

class SmallPoolTest : public FileutilTest {
 protected:
  SmallPoolTest() : FileutilTest(settings_with(0, 200)) {}
};

TEST_F(SmallPoolTest, WithoutMemoryForTheWindowOrTheScreenSaveTheChoreSaysSo) {
  struct Case {
    uint16_t take;  // paragraphs taken before the run
    std::string letter, keys;
  };
  // 200 paragraphs hold the 82 of a chore window but not the 251 of a screen save; with
  // 150 taken not even the window fits.
  const Case cases[] = {
      {150, "D", ""}, {0, "D", "A\r\r"}, {0, "V", "A\r\r"}, {150, "F", ""}, {0, "F", "\r\r"}};
  for (const Case& c : cases) {
    fresh();
    if (c.take) {
      uint16_t seg;
      ASSERT_EQ(pc::dos_alloc(c.take, seg), 0);
    }
    m.type(c.keys);
    EXPECT_EQ(run_fileutil(c.letter), 3) << c.letter << c.keys;  // waits at the error line
    EXPECT_EQ(row(23), "Not enough memory. Hit any key to continue") << c.letter << c.keys;
  }
}

}  // namespace
}  // namespace fileutil_test

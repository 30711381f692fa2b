// The two key readers and the help program: key values, F1, Ctrl-C and the help command line.
#include <cstring>
#include <filesystem>

#include "lib/io/keyboard.h"
#include "tests/support/library_test.h"

namespace {

namespace key = pc::key;

// Each test queues keys on the machine m first and then calls the reader inside m.run, whose
// return value is the status the program ended with, 0 when the body ran to its end.
class Keyboard : public LibraryTest {
 protected:
  // An executable HELP.EXE in the program's folder (the test backend runs no host program).
  void install_help() {
    m.write_file("HELP.EXE", "#!/bin/sh\n");
    std::filesystem::permissions(m.folder() + "/HELP.EXE", std::filesystem::perms::owner_all);
  }
  // Presses one key and returns what kbd_getkey makes of it. No row expects -100, so it shows a
  // run that ended before the reader returned; the run's status stays in the fixture for the
  // caller to check.
  int getkey_of(uint16_t word) {
    m.press(word);
    int value = -100;
    status = m.run([&] { value = kbd_getkey(); });
    return value;
  }
};

// A word with a character in its low byte gives that character, as 0x1E41 gives 0x41. With a zero
// low byte the high byte counts, as Alt-R's 0x1300 gives 19, except for the cursor keys, which
// have values of their own. Different keys can therefore share a value: Up and Ctrl-E both give 5,
// Ins and Shift-Tab both 15.
TEST_F(Keyboard, KeyValues) {
  struct Case {
    const char* name;
    uint16_t word;
    int value;
  } cases[] = {
      {"Up", key::up, 5},
      {"Down", key::down, 24},
      {"Left", key::left, 19},
      {"Right", key::right, 4},
      {"Home", key::home, 23},
      {"End", key::end, 28},
      {"PgUp", key::pgup, 18},
      {"PgDn", key::pgdn, 29},
      {"Ins", key::ins, 15},
      {"Del", key::del, 7},
      {"Enter", key::enter, 10},
      {"Esc", key::esc, 27},
      {"A", 0x1E41, 'A'},
      {"Ctrl-S", 0x1F13, 19},
      {"Ctrl-E", 0x1205, 5},
      {"F2", key::f2, 60},
      {"F10", key::f10, 68},
      {"Ctrl-Home", key::ctrl_home, 119},
      {"Shift-Tab", key::shift_tab, 15},
      {"Alt-R", 0x1300, 19},
      {"Tab", key::tab, 9},
      {"Backspace", key::backspace, 8},
      {"Ctrl-Break key word", 0x0000, 0},
      {"e acute", 0x0082, 0x82},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getkey_of(c.word), c.value) << c.name;
    EXPECT_EQ(status, 0) << c.name;
  }
}

TEST_F(Keyboard, CtrlCEndsTheProgramWithStatusThree) {
  for (uint16_t word :
       {key::ctrl_c, uint16_t{0x0300}}) {  // Ctrl-C, and an extended key of scan code 3
    m.press(word);
    // A reader that skipped the Ctrl-C would find this key and return, which the returned flag
    // would show.
    m.type("x");
    bool returned = false;
    status = m.run([&] {
      kbd_getkey();
      returned = true;
    });
    EXPECT_EQ(status, 3) << word;
    EXPECT_FALSE(returned);
    // The x is still queued and would otherwise be the first key of the next pass.
    m.backend.keys.clear();
  }
}

TEST_F(Keyboard, F1RunsHelpAndReadsTheNextKey) {
  install_help();
  for (int i = 0; i < 3; ++i) m.press(key::f1);
  m.type("A");
  int value = 0;
  m.run([&] { value = kbd_getkey(); });
  EXPECT_EQ(value, 'A');
  EXPECT_EQ(m.backend.exec_log.size(), 3u);

  // Emptied so that the count below belongs to kbd_getword alone.
  m.backend.exec_log.clear();
  m.press(key::f1);
  m.press(key::enter);
  uint16_t word = 0;
  m.run([&] { word = kbd_getword(); });
  EXPECT_EQ(word, key::enter);
  EXPECT_EQ(m.backend.exec_log.size(), 1u);
}

TEST_F(Keyboard, MissingHelpProgramIsSilent) {
  m.press(key::f1);
  m.type("z");
  int value = 0;
  std::string out = sent([&] { value = kbd_getkey(); });
  EXPECT_EQ(value, 'z');
  EXPECT_TRUE(m.backend.exec_log.empty());
  EXPECT_EQ(out, "");
  int result = 0;
  m.run([&] { result = help_run(); });
  EXPECT_EQ(result, -1);
}

TEST_F(Keyboard, HelpCommandLineIsNameBlankTopic) {
  install_help();
  m.backend.child_result = 7;
  int result = 0;
  m.run([&] { result = help_run(); });
  EXPECT_EQ(result, 7);
  ASSERT_EQ(m.backend.exec_log.size(), 1u);
  EXPECT_EQ(m.backend.exec_log[0].size(), 1u);  // a single blank: no words
  EXPECT_NE(m.backend.exec_log[0][0].find("HELP.EXE"), std::string::npos);

  // The help context is set outside the run and is still there when help_run reads it.
  std::strcpy(kbd.help_name, "SETUP");
  std::strcpy(kbd.help_topic, "SETSYS");
  m.run([] { help_run(); });
  ASSERT_EQ(m.backend.exec_log.size(), 2u);
  // The first word is the program's path, which depends on the test's folder, so it is compared
  // with itself and only the name and topic are really checked.
  EXPECT_EQ(m.backend.exec_log[1],
            (std::vector<std::string>{m.backend.exec_log[1][0], "SETUP", "SETSYS"}));

  // A context that lost its NUL is held to its 63 characters.
  std::memset(kbd.help_name, 'N', sizeof kbd.help_name);
  m.run([] { help_run(); });
  ASSERT_EQ(m.backend.exec_log.size(), 3u);
  EXPECT_EQ(m.backend.exec_log[2][1], std::string(63, 'N'));
}

// Cursor and function keys come back untranslated here, so callers must compare with the pc::key
// words and not with kbd_getkey's values.
TEST_F(Keyboard, WordReaderGivesTheBiosWord) {
  struct Case {
    uint16_t word;
  } cases[] = {{key::enter}, {key::esc}, {key::up}, {key::down}, {key::f2}, {0x1E61}};
  for (const Case& c : cases) {
    m.press(c.word);
    uint16_t got = 0;
    m.run([&] { got = kbd_getword(); });
    EXPECT_EQ(got, c.word);
  }
}

TEST_F(Keyboard, HitLooksWithoutTaking) {
  int before = -1, after = -1, value = 0;
  m.run([&] { before = kbd_hit(); });
  EXPECT_EQ(before, 0);
  m.type("q");
  // Both calls share one run: kbd_getkey still getting the q proves that kbd_hit left it queued.
  m.run([&] {
    after = kbd_hit();
    value = kbd_getkey();
  });
  EXPECT_NE(after, 0);
  EXPECT_EQ(value, 'q');
}

}  // namespace

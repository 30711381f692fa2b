// The prompts: the y/n question on the message bar, "Hit any key to continue ", the option
// prompt and the fatal message.
#include <cstring>

#include "lib/dialogue/prompts.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "tests/support/library_test.h"

namespace {

namespace key = pc::key;

// Each test queues keys on the simulated machine, runs one prompt inside it, then compares the
// returned value, the key left in fld.last_key and the text on the screen. Keys go in before the
// run, because the prompt reads them while it runs.
class Prompts : public LibraryTest {
 protected:
  Prompts() { kind('I'); }
};

TEST_F(Prompts, YesNoAnswers) {
  // The low byte of a word is the character: 0x1579 holds 0x79, 'y', recorded as 'Y'. Only Esc
  // gives -1; other keys that are not Y count as no.
  struct Case {
    uint16_t word;
    int result;
    int last;
  } cases[] = {
      {0x1579, 1, 'Y'}, {0x1559, 1, 'Y'}, {0x316E, 0, 'N'},    {key::esc, -1, 27},
      {0x2D78, 0, 'X'}, {0x2C1A, 0, 26},  {key::enter, 0, 13},
  };
  for (const Case& c : cases) {
    m.press(c.word);
    // No case expects -5, so a result that was never assigned fails.
    int result = -5;
    m.run([&] { result = ask_yes_no("Delete duplicates"); });
    EXPECT_EQ(result, c.result) << c.word;
    EXPECT_EQ(fld.last_key, c.last) << c.word;
  }
}

TEST_F(Prompts, YesNoAsksOnTheMessageBarAndEchoes) {
  m.type("y");
  m.run([] { ask_yes_no("Update profile"); });
  EXPECT_EQ(m.row_text(23), " Update profile (y/n) - y");
  // The question is held to the prompt's buffer.
  m.type("n");
  std::string long_question(80, 'q');
  m.run([&] { ask_yes_no(long_question.c_str()); });
  // One leading blank and 49 of the 80 q's fill the 50 columns compared.
  EXPECT_EQ(m.row_text(23).substr(0, 50), " " + std::string(49, 'q'));
}

TEST_F(Prompts, CtrlCAtTheYesNoQuestionEndsTheProgram) {
  m.press(key::ctrl_c);
  EXPECT_EQ(m.run([] { ask_yes_no("Go on"); }), 3);
}

TEST_F(Prompts, AnyKey) {
  struct Case {
    uint16_t word;
    int result;
  } cases[] = {{key::esc, -1}, {key::up, 5}, {0x1E61, 'a'}, {key::enter, 10}};
  for (const Case& c : cases) {
    m.press(c.word);
    int result = -5;
    std::string bytes = sent([&] { result = ask_any_key(); });
    EXPECT_EQ(bytes, "Hit any key to continue ");
    EXPECT_EQ(result, c.result);
    // Esc returns -1 but is recorded as 27. Enter is 10 here, not the 13 of the yes/no question.
    EXPECT_EQ(fld.last_key, c.result == -1 ? 27 : c.result);
  }
}

TEST_F(Prompts, OptionIsUpperCasedAndNotStored) {
  // 99 differs from both 'b' and 'B', so a stored key would show.
  fld.last_key = 99;
  m.type("b");
  int result = 0;
  m.run([&] {
    pc::bios_set_cursor(0, 22, 0);
    // Fills the row with 80 '#' so that leftovers beyond the prompt would appear in row_text.
    pc::bios_write_cell(0, '#', 7, 80);
    result = ask_option("ABC");
  });
  EXPECT_EQ(result, 'B');
  EXPECT_EQ(fld.last_key, 99);
  EXPECT_EQ(m.row_text(22), "Select Option (ABC) -");  // trailing blank trimmed by row_text
  m.press(key::f2);
  m.run([&] { result = ask_option("X"); });
  // A key that is not among the options shown is returned too.
  EXPECT_EQ(result, 60);
}

TEST_F(Prompts, FatalMessageEndsWithStatusOne) {
  m.type("x");
  bool returned = false;
  int status = m.run([&] {
    fatal_message("Can't open TSMAIL.DAT");
    returned = true;
  });
  EXPECT_EQ(status, 1);
  // The program ends inside fatal_message, so the assignment after it is not reached.
  EXPECT_FALSE(returned);
  EXPECT_EQ(m.row_text(23), "Can't open TSMAIL.DAT Hit any key to continue");
  // An empty queue shows that the message waited for the x and consumed it.
  EXPECT_TRUE(m.backend.keys.empty());
}

}  // namespace

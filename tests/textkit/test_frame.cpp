// The frame: the main menu's letters, the file forms and their refusals, the shared names and
// the common ending of the copying operations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/textkit/fixture.h"

using namespace textkit_test;

namespace {

TEST(Menu, DrawnAsDescribedAndEscEnds) {
  machine m;
  m.press(key::esc);
  EXPECT_EQ(m.run_textkit(), 0);
  machine waiting;
  EXPECT_EQ(waiting.run_textkit(), 3);  // no key: the last screen is the menu
  EXPECT_EQ(waiting.row_text(7).substr(19, 28), "ASCII text file manipulation");
  EXPECT_EQ(waiting.row_text(11).substr(19, 40), " TEST      Analyze file and count words ");
  EXPECT_EQ(waiting.row_text(18).substr(19, 42), " BLOCK     Strip chunk from front of file ");
  EXPECT_EQ(waiting.row_text(20).substr(18, 37),
            "ESC-Cancel        F1-Help        \x11\xC4\xC4\xD9");
}

// Each letter opens its operation's first window; U moves the highlight up (from TEST it
// wraps round to BLOCK), so four of them and Enter reach ALLCAPS; a letter that names
// nothing leaves the menu waiting.
TEST(Menu, LettersChooseTheirOperation) {
  struct {
    std::string keys;
    std::string shows;
  } cases[] = {
      {"L", "Count lines / words / characters"},      {"V", "View-Print Text file"},
      {"C", "Remove Non-ASCII Characters"},           {"A", "Convert caps & lower to all caps"},
      {"UUUU\r", "Convert caps & lower to all caps"}, {"X", "Select Option"},
  };
  for (auto& c : cases) {
    machine m;
    m.type(c.keys);
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_TRUE(m.screen_has(c.shows)) << c.keys;
  }
}

// The names typed stay for the run's later operations; a new start of the program offers none.
TEST(Frame, ANewStartForgetsTheNamesTyped) {
  machine m;
  m.write_file("IN.TXT", "Main St.\r\n");
  choose_allcaps(m);
  m.type(io_names("IN.TXT", "OUT.TXT") + " A");  // a key after "Done. ", then ALLCAPS again
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_TRUE(m.screen_has("Source Filename:       IN.TXT"));
  EXPECT_TRUE(m.screen_has("Name for Output File:  OUT.TXT"));
  choose_allcaps(m);
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_TRUE(m.screen_has("Source Filename:"));
  EXPECT_FALSE(m.screen_has("IN.TXT"));
  EXPECT_FALSE(m.screen_has("OUT.TXT"));
}

}  // namespace

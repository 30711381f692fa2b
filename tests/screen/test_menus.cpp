// Vertical menus: the drawing of a menu window with its framed list and highlight, the keys
// (arrows with wrap, U and the space bar, Enter, Esc, hot letters, ignored keys) and the screen
// put back afterwards.
#include "lib/screen/dialogs.h"

#include "lib/screen/dialog_tables.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

// Runs the vertical menu against a simulated screen. Keys are queued before the call, then the
// returned value and the cells on screen are checked. A run that gets its closing key ends with
// status 0, and the result and the restored screen can be tested. A run whose keys run out stops
// with status 3 and the menu still drawn, which is how the looks and the highlight are read. The
// tests share one window and one list, whose coordinates must agree with the rows and columns read
// back.
constexpr char key_line[] = {'E',
                             'S',
                             'C',
                             '-',
                             'C',
                             'a',
                             'n',
                             'c',
                             'e',
                             'l',
                             ' ',
                             ' ',
                             ' ',
                             ' ',
                             ' ',
                             ' ',
                             17,
                             static_cast<char>(196),
                             static_cast<char>(196),
                             static_cast<char>(217),
                             ' ',
                             'S',
                             'e',
                             'l',
                             'e',
                             'c',
                             't',
                             '\0'};

// twinsift's field menu, made as the programs make their windows.
constexpr dialog_lines main_lines =
    dialog_lines_of("Eliminate dupes by", "Select Option ", 10, 3, key_line);
// Top left at row 6, column 25, 26 columns by 12 rows. The shadow adds two columns and one row, so
// the drawing test reads rows 6 to 18 and columns 25 to 52.
constexpr win_desc main_window = dialog_window(6, 25, 26, 12, main_lines);
const char* const main_choices[] = {"Zip code key", "Address Field", "Lastname Field",
                                    "Company Name", ""};
// The frame's corner is at row 10, column 28. With 18 inner cells, the choices fill columns 29 to
// 46 of rows 11 to 14, and the right frame is in column 47.
constexpr list_desc main_list = menu_list(10, 28, 18, main_choices);

class MenusTest : public ScreenTest {
 protected:
  // The keys must include one that ends the menu, such as Enter, Esc or a hot letter. Otherwise
  // the run stops waiting and the status check fails.
  int pick(const std::vector<uint16_t>& keys) {
    for (uint16_t k : keys) m().press(k);
    int menu_result = 0;
    int status = run([&] { menu_result = menu_pick(main_window, main_list); });
    EXPECT_EQ(status, 0);
    return menu_result;
  }
  // Gives the highlighted choice counted from 0, or -1 if there is none. Column 29, the first cell
  // inside the frame, is enough to tell, since the highlight covers the whole inner width.
  int highlighted_row() const {
    for (int r = 11; r <= 14; ++r) {
      if (attr_at(r, 29) == vid.attr_screen) return r - 11;
    }
    return -1;
  }
};

TEST_F(MenusTest, DrawsTheWindowListAndHighlight) {
  EXPECT_EQ(run([] { menu_pick(main_window, main_list); }), 3);  // waits for a key
  std::vector<std::string> want = {
      "^^^^^^^^^^^^^^^^^^^^^^^^^^  ", "    Eliminate dupes by    ##",
      "    ------------------    ##", "    Select Option         ##",
      "   +------------------+   ##", "   | Zip code key     |   ##",
      "   | Address Field    |   ##", "   | Lastname Field   |   ##",
      "   | Company Name     |   ##", "   +------------------+   ##",
      "   ESC-Cancel      <--+   ##", "                          ##",
      "  ##########################",
  };
  EXPECT_EQ(text(6, 18, 25, 52), want);
  const std::map<uint8_t, char> legend = {{0x70, 'w'}, {0x78, 'e'}, {0x12, 's'}, {0x7C, 'r'},
                                          {0x7F, 'W'}, {0x07, '.'}, {0x1F, 'b'}};
  // The highlight covers the 18 inner cells of row 11 but not its frame cells; row 12 is a choice
  // that is not current.
  EXPECT_EQ(attrs(11, 12, 28, 47, legend),
            (std::vector<std::string>{"w" + std::string(18, 'b') + "w", std::string(20, 'w')}));
  // Only the first 20 characters of the 27 in key_line are drawn, in columns 28 to 47, so its last
  // word does not show.
  EXPECT_EQ(attrs(16, 16, 25, 52, legend)[0], "www" + std::string(20, 'r') + "wwwss");
  // The coloured stretch is 20 cells, columns 29 to 48, although the prompt text has only 14
  // characters.
  EXPECT_EQ(attrs(9, 9, 25, 52, legend)[0], "wwww" + std::string(20, 'r') + "wwss");
  int row, col;
  EXPECT_EQ(vid_getcursor(0, row, col), 0x0F00);  // cursor off
}

TEST_F(MenusTest, KeysAndResults) {
  using namespace pc::key;
  // Choices are numbered from 1, a hot letter returns its upper-case character code (76 is 'L'),
  // and Esc returns -1.
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int result;
  } cases[] = {
      {"enter on first", {enter}, 1},
      {"down down enter", {down, down, enter}, 3},
      {"up from first wraps to last", {up, enter}, 4},
      {"down from last wraps to first", {down, down, down, down, enter}, 1},
      {"right and left move too", {right, right, left, enter}, 2},
      {"space moves down", {0x3920, enter}, 2},
      {"u moves up", {pc::key_word_of_char('u'), enter}, 4},
      {"U moves up", {pc::key_word_of_char('U'), enter}, 4},
      {"z is a hot key", {pc::key_word_of_char('z')}, 'Z'},
      {"l is a hot key", {pc::key_word_of_char('l')}, 76},
      {"digits are ignored", {pc::key_word_of_char('7'), down, enter}, 2},
      {"other keys are ignored", {tab, f2, pgdn, enter}, 1},
      {"esc cancels", {down, esc}, -1},
  };
  // Each case boots afresh and paints a pattern, so that any cell the menu failed to put back
  // would differ in text or attribute.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boot();
    paint_pattern();
    std::vector<std::string> before = m().screen_text();
    std::vector<std::string> before_attrs = m().screen_attrs();
    EXPECT_EQ(pick(c.keys), c.result);
    EXPECT_EQ(m().screen_text(), before);
    EXPECT_EQ(m().screen_attrs(), before_attrs);
  }
}

// Four downs go from choice 1 through 4 and wrap to 1; the up then wraps to 4, which is row 3
// counted from 0.
TEST_F(MenusTest, HighlightFollowsTheKeys) {
  m().press(pc::key::down);
  m().press(pc::key::down);
  m().press(pc::key::down);
  m().press(pc::key::down);
  m().press(pc::key::up);
  run([] { menu_pick(main_window, main_list); });  // keys run out inside the menu
  EXPECT_EQ(highlighted_row(), 3);
  EXPECT_EQ(attr_at(11, 29), 0x70);  // the first choice is no longer highlighted
  EXPECT_EQ(m().backend.bells, 0);
}

TEST_F(MenusTest, EachMenuStartsWithoutAResult) {
  EXPECT_EQ(pick({pc::key::esc}), -1);
  EXPECT_EQ(pick({pc::key_word_of_char('z')}), 'Z');
  // The last menu's result must not end the next list at its first move.
  m().press(pc::key::down);
  m().press(pc::key::enter);
  int got = 0;
  run([&] { got = list_select(main_list); });
  EXPECT_EQ(got, 2);
}

TEST_F(MenusTest, ChoicesArePaddedOrCutToTheWidth) {
  static const char* const choices[] = {"A choice text that is far longer than the list", "ok",
                                        nullptr};
  // Static, so that the lambda can name it without a capture. Ten inner cells starting after the
  // frame at column 2 are columns 3 to 12.
  static const list_desc list = {0, 2, 2, 10, 2, 0x70, 0x70, choices};
  run([] { list_select(list); });
  EXPECT_EQ(text(3, 4, 2, 13), (std::vector<std::string>{"| A choice |", "| ok       |"}));
  for (int c = 3; c <= 12; ++c) EXPECT_EQ(attr_at(3, c), vid.attr_screen) << c;
  EXPECT_EQ(attr_at(3, 13), 0x70);
  // A list wider than the format pads the highlight to its full width all the same.
  static const list_desc wide = {0, 2, 2, 60, 2, 0x70, 0x70, choices};
  run([] { list_select(wide); });
  for (int c = 3; c <= 62; ++c) EXPECT_EQ(attr_at(3, c), vid.attr_screen) << c;
}

TEST_F(MenusTest, MenuWithoutMemoryStillRuns) {
  // Ten paragraphs are too few for a screen image, so nothing can be put back, but the keys and
  // the result must work as usual.
  boot(ega, 0, true, 10);
  EXPECT_EQ(pick({pc::key::down, pc::key::enter}), 2);
  EXPECT_EQ(text(7, 7, 29, 46)[0], "Eliminate dupes by");  // the menu stays drawn
}

TEST_F(MenusTest, MonochromeHighlight) {
  boot(mono);
  run([] { menu_pick(main_window, main_list); });
  EXPECT_EQ(attr_at(11, 29), 0x07);
  EXPECT_EQ(attr_at(12, 29), 0x70);
  EXPECT_EQ(attr_at(7, 29), 0x78);
  // The window's corner is at row 6, column 25, so this frame corner lies one row above it and one
  // column to its left.
  EXPECT_EQ(char_at(5, 24), 218);  // thin frame outside the window
}

}  // namespace
}  // namespace screen_test

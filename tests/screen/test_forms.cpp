// Forms: the panel and field looks, buttons (Enter, Y and N, wrap, the space-bar flag and the
// start field it decides, Esc, bells), input fields through the field editor (Enter, Esc, moving
// between fields, the double quote, long values), and the screen put back afterwards.
#include <cstring>

#include "lib/screen/dialogs.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

const win_line form_lines[] = {
    {1, 4, "Display duplicates where ?", 0x70, 0x70},
    {2, 4, "-", 0x7F, 0x7F},
    {0, 0, "", 0, 0},
};
const win_desc form_window = {0, 7, 16, 46, 11, 0x70, 0x70, form_lines};

// The three-button choice form, its buttons pointing at forms.choice_flags 0 to 2.
struct ButtonForm {
  form_field fields[3] = {
      {23, 14, 0, 0x1F, "Printer ", field_button, 9, 0, 0x1F, &forms.choice_flags[0]},
      {35, 14, 0, 0x1F, "Screen  ", field_button, 9, 0, 0x1F, &forms.choice_flags[1]},
      {47, 14, 0, 0x1F, "Disk File ", field_button, 9, 0, 0x1F, &forms.choice_flags[2]},
  };
  form_desc form = {0, 3, 11, 19, 38, 3, fields};
};

// A form of input fields; values of their own, label and value attributes told apart.
struct InputForm {
  char first[21] = {};
  char second[9] = {};
  form_field fields[2] = {
      {20, 13, 11, 0x1E, "Filename:  ", field_text, 20, 0, 0x4F, first},
      {20, 15, 11, 0x1E, "Output:    ", field_text, 8, 0, 0x4F, second},
  };
  form_desc form = {0, 2, 11, 17, 44, 6, fields};
};

class FormsTest : public ScreenTest {
 protected:
  int dialog(form_desc& form, const std::vector<uint16_t>& keys, int want_status = 0) {
    for (uint16_t k : keys) m().press(k);
    int result = -99;
    EXPECT_EQ(run([&] { result = form_dialog(form_window, form); }), want_status);
    return result;
  }
  std::vector<uint16_t> typed(const std::string& s) {
    std::vector<uint16_t> keys;
    for (char c : s) keys.push_back(pc::key_word_of_char(static_cast<uint8_t>(c)));
    return keys;
  }
};

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FormsTest, ChoiceFormLooks) {
  ButtonForm f;
  dialog(f.form, {pc::key::right}, 3);  // the keys run out on the second button
  EXPECT_EQ(text(11, 15, 19, 58), (std::vector<std::string>{
                                      "+--------------------------------------+",
                                      "|                                      |",
                                      "|   Printer     Screen      Disk File  |",
                                      "|                                      |",
                                      "+--------------------------------------+",
                                  }));
  const std::map<uint8_t, char> legend = {{0x70, 'w'}, {0x1F, 'b'}};
  // Each button takes len + 1 cells from its label column; the current one is in 0x70.
  EXPECT_EQ(attrs(13, 13, 19, 58, legend)[0],
            "w" + std::string(14, 'b') + std::string(10, 'w') + std::string(14, 'b') + "w");
  EXPECT_EQ(attrs(12, 12, 19, 58, legend)[0], "w" + std::string(38, 'b') + "w");
  EXPECT_EQ(f.fields[0].entered, 0);  // buttons are never marked entered
}

TEST_F(FormsTest, ChoiceFormKeys) {
  using namespace pc::key;
  uint16_t y = pc::key_word_of_char('y'), n = pc::key_word_of_char('N');
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int result;
    int bells;
  } cases[] = {
      {"enter on the first button", {enter}, 0, 0},
      {"right, enter", {right, enter}, 1, 0},
      {"right on the last wraps to the first", {right, right, right, enter}, 0, 0},
      {"left from the first goes to the last", {left, enter}, 2, 0},
      {"backspace goes back", {right, right, backspace, enter}, 1, 0},
      {"down and up", {down, down, up, enter}, 1, 0},
      {"end and home", {end, enter}, 2, 0},
      {"home", {right, home, enter}, 0, 0},
      {"y whatever is highlighted", {right, right, y}, 0, 0},
      {"n whatever is highlighted", {n}, 1, 0},
      {"esc", {right, esc}, -1, 0},
      {"unknown keys ring and wait", {tab, shift_tab, pc::key_word_of_char('"'), f2, enter}, 0, 4},
      {"the space bar stays", {right, 0x3920, enter}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boot();
    paint_pattern();
    std::vector<std::string> before = m().screen_attrs();
    ButtonForm f;
    EXPECT_EQ(dialog(f.form, c.keys), c.result);
    EXPECT_EQ(m().backend.bells, c.bells);
    EXPECT_EQ(m().screen_attrs(), before);
  }
}

TEST_F(FormsTest, SpaceBarFlagDecidesTheNextStartField) {
  ButtonForm f;
  EXPECT_EQ(dialog(f.form, {pc::key::right, pc::key::right, 0x3920, pc::key::esc}), -1);
  EXPECT_EQ(forms.choice_flags[2], 1);
  EXPECT_EQ(forms.choice_flags[0], 0);
  EXPECT_EQ(dialog(f.form, {pc::key::enter}), 2);  // starts on the flagged button
  forms.choice_flags[1] = 1;
  EXPECT_EQ(dialog(f.form, {pc::key::enter}), 1);  // the first flag set wins
  EXPECT_EQ(dialog(f.form, {pc::key::right, 0x3920, 0x3920, pc::key::esc}), -1);
  EXPECT_EQ(forms.choice_flags[2], 1);  // toggled twice
}

TEST_F(FormsTest, InputFieldLooks) {
  InputForm f;
  std::strcpy(f.first, "OLD.TXT");
  dialog(f.form, {}, 3);  // waiting in the first field
  EXPECT_EQ(text(12, 12, 19, 52)[0], "Filename:   OLD.TXT               ");
  EXPECT_EQ(text(14, 14, 19, 52)[0], "Output:                           ");
  const std::map<uint8_t, char> legend = {{0x70, 'w'}, {0x1E, 'l'}, {0x4F, 'v'}, {0x1F, 'b'}};
  // Label, then one cell, len value cells and one more in the value attribute.
  EXPECT_EQ(attrs(12, 12, 19, 52, legend)[0], std::string(11, 'l') + std::string(22, 'w') + "b");
  EXPECT_EQ(attrs(14, 14, 19, 41, legend)[0], std::string(11, 'l') + std::string(10, 'v') + "bb");
  int row, col;
  EXPECT_EQ(vid_getcursor(0, row, col), 0x0607);  // the cursor shows in an input field
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 31);
}

TEST_F(FormsTest, MonochromeLooks) {
  boot(ega, 'M');
  InputForm f;
  dialog(f.form, {pc::key::enter}, 3);  // waiting in the second field
  EXPECT_EQ(attr_at(12, 19), 0x07);
  EXPECT_EQ(attr_at(12, 31), 0x07);
  EXPECT_EQ(attr_at(14, 19), 0x07);
  EXPECT_EQ(attr_at(14, 31), 0x70);
}

TEST_F(FormsTest, InputFormKeys) {
  using namespace pc::key;
  struct Case {
    const char* name;
    std::string first_before;
    std::vector<uint16_t> keys;
    int result;
    std::string first, second;
  };
  std::vector<Case> cases = {
      {"two fields filled", "", typed("a.txt\rb\r"), 1, "a.txt", "b"},
      {"enter keeps a value", "OLD", typed("\r\r"), 1, "OLD", ""},
      {"esc in the first cell", "OLD", typed("x") + std::vector<uint16_t>{left, esc}, -1, "OLD",
       ""},
      {"esc away from the first cell is ignored", "", typed("ab\x1b\r\r"), 1, "ab", ""},
      {"up from the second field", "", typed("a\r") + std::vector<uint16_t>{up} + typed("x\r\r"), 1,
       "x", ""},
      {"down to the second field", "", std::vector<uint16_t>{down} + typed("z\r"), 1, "", "z"},
      {"a full field moves on by itself", "", typed("12345678901234567890ok\r"), 1,
       "12345678901234567890", "ok"},
      {"y and n are text", "", typed("y\rn\r"), 1, "y", "n"},
      {"double quote on the first field stays", "", typed("\"k\r\r"), 1, "k", ""},
      {"double quote on the second field leaves", "", typed("k\r\""), -1, "k", ""},
      {"double quote on the second field drops what was typed there", "",
       typed("k\rab") + std::vector<uint16_t>{left, left} + typed("\""), -1, "k", ""},
      {"end, then home from the first cell", "",
       std::vector<uint16_t>{end} + typed("e") + std::vector<uint16_t>{left, home} + typed("h\r\r"),
       1, "h", "e"},
      {"home away from the first cell is ignored", "",
       std::vector<uint16_t>{end} + typed("e") + std::vector<uint16_t>{home} + typed("h\r"), 1, "",
       "eh"},
      {"text typed before leaving by a key is kept", "OLD",
       typed("NEW") + std::vector<uint16_t>{left, left, left, down} + typed("\r"), 1, "NEW", ""},
      {"trailing blanks are dropped", "", typed("ab   \r\r"), 1, "ab", ""},
      {"shift-tab is the insert key", "XYZ", std::vector<uint16_t>{shift_tab} + typed("ab\r\r"), 1,
       "abXYZ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boot();
    InputForm f;
    std::strcpy(f.first, c.first_before.c_str());
    EXPECT_EQ(dialog(f.form, c.keys), c.result);
    EXPECT_EQ(std::string(f.first), c.first);
    EXPECT_EQ(std::string(f.second), c.second);
  }
}

TEST_F(FormsTest, TabInAnInputFieldRingsAndStays) {
  InputForm f;
  EXPECT_EQ(dialog(f.form, {pc::key::tab, pc::key::enter, pc::key::enter}), 1);
  EXPECT_EQ(m().backend.bells, 1);
}

TEST_F(FormsTest, InputFormStartsOnItsFirstFieldWhateverTheFlags) {
  forms.choice_flags[1] = 1;
  InputForm f;
  EXPECT_EQ(dialog(f.form, typed("a\r\r")), 1);
  EXPECT_EQ(std::string(f.first), "a");
}

TEST_F(FormsTest, FieldsAreMarkedEntered) {
  InputForm f;
  EXPECT_EQ(dialog(f.form, typed("a\r") + std::vector<uint16_t>{pc::key::esc}), -1);
  EXPECT_EQ(f.fields[0].entered, 1);
  EXPECT_EQ(f.fields[1].entered, 0);
}

TEST_F(FormsTest, LongValuesStayInTheirBuffers) {
  // A value longer than its field is shown cut; a field wider than the editor's work text is
  // edited within it; a label longer than the show buffer is cut.
  std::string long_label(100, 'L');
  char short_value[] = "ABCDEFGHIJKLMNOP";  // more than len characters before its NUL
  static char wide_value[201];
  std::memset(wide_value, 0, sizeof wide_value);
  form_field fields[] = {
      {2, 3, 6, 0x1F, "Cut:  ", field_text, 4, 0, 0x4F, short_value},
      {2, 5, 6, 0x1F, "Wide: ", field_text, 200, 0, 0x4F, wide_value},
      {2, 20, 0, 0x1F, long_label.c_str(), field_button, 70, 0, 0x4F, &forms.choice_flags[5]},
  };
  form_desc form = {0, 3, 1, 0, 78, 22, fields};
  dialog(form, {}, 3);
  EXPECT_EQ(text(2, 2, 1, 12)[0], "Cut:   ABCD ");
  EXPECT_EQ(text(19, 19, 1, 71)[0], " " + std::string(63, 'L') + std::string(7, ' '));
  std::string many(150, 'w');
  EXPECT_EQ(dialog(form, typed("\r") + typed(many) + typed("\r")), 2);
  EXPECT_EQ(std::string(short_value), "ABCDEFGHIJKLMNOP");  // not edited, not changed
  EXPECT_EQ(std::strlen(wide_value), 134u);
}

TEST_F(FormsTest, FormWithoutMemoryStillRuns) {
  boot(ega, 0, true, 10);
  ButtonForm f;
  EXPECT_EQ(dialog(f.form, {pc::key::right, pc::key::enter}), 1);
  EXPECT_EQ(text(8, 8, 20, 45)[0], "Display duplicates where ?");  // left on the screen
}

}  // namespace
}  // namespace screen_test

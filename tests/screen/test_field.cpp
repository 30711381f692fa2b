// The line editor and its wrappers: results, buffer contents and what reaches the screen, key
// by key. Every buffer holds exactly width + 1 bytes, so a write past it is caught.
#include <cstring>
#include <string>
#include <vector>

#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "tests/support/library_test.h"

namespace {

namespace key = pc::key;
using Keys = std::vector<uint16_t>;

// Queues key words on the simulated keyboard, runs a field editor over a small buffer and compares
// the result, the buffer and the screen. The result is the cursor cell when Enter ends the edit,
// the width when the cursor passes the last cell, and -1 when the field is left from its first
// cell, with the key's code in fld.last_key. The editors also share the flags fld_replace,
// fld_entered, fld_insert and fld_changed, which some tests set beforehand or check afterwards. A
// key list has to end its edit, since the editor reads on until a key does.
constexpr uint16_t ctrl_k = 0x250B, ctrl_y = 0x1519, ctrl_d = 0x2004;

// Turns text into key words, with '\r' as Enter, so t("ab\r") is three key presses.
Keys t(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(pc::key_word_of_char(static_cast<uint8_t>(c)));
  return keys;
}
// Joins typed text with named keys, as in Keys{key::right} + t("x\r"). The left side is taken by
// value, so neither operand changes.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Holds separate views of one edit: text stops at the first NUL, bytes shows what lies behind it,
// and row shows whether the screen agrees with the buffer.
struct Outcome {
  int result;
  std::string text;         // the buffer up to its first NUL
  std::vector<char> bytes;  // the whole buffer
  std::string row;          // screen row 5 from column 10, trailing blanks removed
};

class Field : public LibraryTest {
 protected:
  // Shows initial at row 5, column 10 as a caller would, then runs the editor on it.
  Outcome edit(const std::string& initial, int width, const Keys& keys,
               int (*fn)(char*, int) = fld_edit) {
    std::vector<char> buf(static_cast<size_t>(width) + 1, '\0');
    // At most width bytes are copied, so the last byte stays NUL even when initial is longer.
    std::memcpy(buf.data(), initial.data(), std::min(initial.size(), buf.size() - 1));
    // The keys are queued before the program runs; any the editor does not read stay queued for
    // the next edit.
    for (uint16_t k : keys) m.press(k);
    Outcome out{};
    m.run([&] {
      // Scrolling by 0 lines blanks the whole window, here the full screen, so nothing from an
      // earlier edit shows in the row.
      pc::bios_scroll_up(0, 0, 0, 24, 79, 7);
      pc::bios_set_cursor(0, 5, 10);
      fld_show(buf.data(), width);
      // fld_show moves the cursor along as it writes, and the editor starts at the cursor, so it
      // has to go back to the first cell.
      pc::bios_set_cursor(0, 5, 10);
      out.result = fn(buf.data(), width);
    });
    // strnlen keeps the read inside the buffer even if an edit left no NUL in it.
    out.text = std::string(buf.data(), strnlen(buf.data(), buf.size()));
    out.bytes = buf;
    std::string row = m.row_text(5);
    // The size is tested first because substr throws when its start lies beyond the end of the
    // string.
    row = row.size() > 10 ? row.substr(10) : "";
    for (char& c : row) c = c == '\0' ? ' ' : c;  // a NUL cell shows as a blank
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an
    // empty string.
    out.row = row.substr(0, row.find_last_not_of(' ') + 1);
    return out;
  }
};

TEST_F(Field, EditResultsAndTexts) {
  struct Case {
    const char* name;
    std::string initial;
    int width;
    Keys keys;
    // With "hello" and Right, E, Y, Enter the cursor goes 0, 1, 2, 3: the result is 3 although
    // five characters remain. An apostrophe in the first cell instead returns the length of the
    // text, and Ctrl-Y returns 0 at once. Ctrl-D moves like Right.
    int result;
    std::string text;
    std::string row;
  } cases[] = {
      {"typing the last cell ends the edit", "", 3, t("abc"), 3, "abc", "abc"},
      {"Enter gives the cursor cell", "", 6, t("ab\r"), 2, "ab", "ab"},
      {"Enter in the first cell of a filled field", "hello", 5, t("\r"), 0, "hello", "hello"},
      {"overwrite", "hello", 5, Keys{key::right} + t("EY\r"), 3, "hEYlo", "hEYlo"},
      {"Right off the last cell", "abc", 3, Keys{key::right, ctrl_d, key::right}, 3, "abc", "abc"},
      {"Right past the end grows the text with blanks", "", 5,
       Keys{key::right, key::right} + t("x\r"), 3, "  x", "  x"},
      {"Right from the last character", "ab", 5, Keys{key::right, key::right} + t("c\r"), 3, "abc",
       "abc"},
      {"Left then type", "abc", 5, Keys{key::right, key::right, key::left} + t("X\r"), 2, "aXc",
       "aXc"},
      {"Del in the middle", "hello", 5, Keys{key::right, key::del, key::enter}, 1, "hllo", "hllo"},
      {"Del of the last character", "abc", 5, Keys{key::right, key::right, key::del, key::enter}, 2,
       "ab", "ab"},
      {"Del at the end of the text", "", 5, t("ab") + Keys{key::del, key::enter}, 2, "ab", "ab"},
      {"Backspace in the middle", "abc", 5,
       Keys{key::right, key::right, key::backspace, key::enter}, 1, "ac", "ac"},
      {"Del in a full field", "abcd", 4, Keys{key::del, key::enter}, 0, "bcd", "bcd"},
      {"Ctrl-K keeps what is left of the cursor", "hello", 5,
       Keys{key::right, key::right, ctrl_k, key::enter}, 2, "he", "he"},
      {"Ctrl-Y empties the field", "hello", 5, Keys{key::right, key::right, ctrl_y}, 0, "", ""},
      {"Ctrl-Y after typing clears what was typed", "", 3, t("ab") + Keys{ctrl_y}, 0, "", ""},
      {"recall keeps the text", "hel", 5, t("'"), 3, "hel", "hel"},
      {"recall of a full field", "hello", 5, t("'"), 5, "hello", "hello"},
      {"apostrophe and quote away from the first cell", "", 5, t("a'\"\r"), 3, "a'\"", "a'\""},
      {"exit keys away from the first cell are ignored", "", 5,
       t("a") + Keys{key::esc, key::tab, key::up, key::home} + t("b\r"), 2, "ab", "ab"},
      {"insert opens a gap", "ab", 5, Keys{key::ins, key::right} + t("X\r"), 2, "aXb", "aXb"},
      {"insert in a full field drops the last character", "abcd", 4, Keys{key::ins} + t("X\r"), 1,
       "Xabc", "Xabc"},
      {"insert at the last cell of a full field", "abcd", 4,
       Keys{key::ins, key::right, key::right, key::right} + t("X"), 4, "abcX", "abcX"},
      {"insert toggled off again", "ab", 5, Keys{key::ins, key::ins} + t("X\r"), 1, "Xb", "Xb"},
      {"every code from 32 to 255 is stored", "", 3, Keys{0x0082, 0x00FF, 0x3920}, 3, "\x82\xff ",
       "\x82\xff"},
  };
  for (const Case& c : cases) {
    Outcome out = edit(c.initial, c.width, c.keys);
    EXPECT_EQ(out.result, c.result) << c.name;
    EXPECT_EQ(out.text, c.text) << c.name;
    EXPECT_EQ(out.row, c.row) << c.name;
    // Drops keys an edit did not read, which would otherwise be the first keys of the next case.
    m.backend.keys.clear();
  }
}

TEST_F(Field, LeavingFromTheFirstCell) {
  struct Case {
    const char* name;
    uint16_t word;
    // Keys without a character, such as Up or Home, are reported as codes below 32; the double
    // quote is reported as itself.
    int last;
  } cases[] = {
      {"Esc", key::esc, 27},
      {"Tab", key::tab, 9},
      {"Up", key::up, 5},
      {"Down", key::down, 24},
      {"Home", key::home, 23},
      {"End", key::end, 28},
      {"PgUp", key::pgup, 18},
      {"PgDn", key::pgdn, 29},
      {"double quote", 0x2822, '"'},
      {"Backspace", key::backspace, 8},
      {"Left", key::left, 19},
  };
  for (const Case& c : cases) {
    Outcome out = edit("abc", 5, Keys{c.word});
    EXPECT_EQ(out.result, -1) << c.name;
    EXPECT_EQ(fld.last_key, c.last) << c.name;
    EXPECT_EQ(out.text, "abc") << c.name;
  }
  // Back in the first cell, the exit keys and Left leave again.
  EXPECT_EQ(edit("abc", 5, Keys{key::right, key::left, key::left}).result, -1);
  // Typing moves to the second cell and Left returns to the first, where Home leaves as usual: the
  // rule depends on where the cursor is, not on whether anything was typed.
  EXPECT_EQ(edit("", 5, t("e") + Keys{key::left, key::home}).result, -1);
  EXPECT_EQ(fld.last_key, 23);
}

TEST_F(Field, CtrlYClearsEveryByteOfTheField) {
  Outcome out = edit("hello", 5, Keys{key::right, ctrl_y});
  EXPECT_EQ(out.result, 0);
  // Comparing text alone would pass if only the first byte became NUL, so the whole buffer is
  // checked.
  for (char b : out.bytes) EXPECT_EQ(b, '\0');
  EXPECT_TRUE(fld_changed);
}

TEST_F(Field, DeleteAtTheEndWritesOneBlankAndGoesBack) {
  std::vector<char> buf(6, '\0');
  m.type("ab");
  m.press(key::del);
  m.press(key::enter);
  std::string bytes = sent([&] { fld_edit(buf.data(), 5); });
  // "ab" is the echo of the typing. Del then sends a blank and a backspace, which leaves the
  // cursor where it was, and Enter sends nothing.
  EXPECT_EQ(bytes, "ab \b");
}

TEST_F(Field, ChangedFlagAndModes) {
  edit("abc", 5, Keys{key::right, key::enter});
  // Moving the cursor and pressing Enter do not count as a change.
  EXPECT_FALSE(fld_changed);
  edit("abc", 5, t("x\r"));
  EXPECT_TRUE(fld_changed);
  fld_insert = 1;
  edit("abc", 5, Keys{key::enter});  // each edit starts in overwrite mode
  EXPECT_FALSE(fld_insert);
}

TEST_F(Field, InsertToggleSetsTheCursorShape) {
  struct Case {
    uint8_t colour;
    uint8_t insert_start, insert_end, overwrite_start, overwrite_end;
  } cases[] = {{1, 0x80, 7, 0x86, 7}, {0, 0x80, 12, 0x8B, 12}};
  for (const Case& c : cases) {
    vid.colour_screen = c.colour;
    m.press(key::ins);
    // The buffer is empty and the cursor in the first cell, so Esc ends the edit at once, and the
    // shape last set remains to be read.
    m.press(key::esc);
    std::vector<char> buf(6, '\0');
    m.run([&] { fld_edit(buf.data(), 5); });
    pc::CursorState on = pc::video_cursor();
    EXPECT_EQ(on.start, c.insert_start);
    EXPECT_EQ(on.end, c.insert_end);
    // Each edit starts in overwrite mode, so it takes two presses, on and off, to make the editor
    // set the overwrite shape.
    m.press(key::ins);
    m.press(key::ins);
    m.press(key::esc);
    m.run([&] { fld_edit(buf.data(), 5); });
    pc::CursorState off = pc::video_cursor();
    EXPECT_EQ(off.start, c.overwrite_start);
    EXPECT_EQ(off.end, c.overwrite_end);
  }
}

TEST_F(Field, ReplaceOnTypeEmptiesAFieldNotEntered) {
  fld_replace = 1;
  // With fld_replace on and fld_entered off, the first typed character empties the field before it
  // is stored; once fld_entered is set, below, it only overwrites the 'h'.
  EXPECT_EQ(edit("hello", 5, t("x\r")).text, "x");
  fld_entered = 1;
  EXPECT_EQ(edit("hello", 5, t("x\r")).text, "xello");
  // Cleared again so that the cursor position alone explains the next result.
  fld_entered = 0;
  // Only a key typed in the first cell empties it.
  EXPECT_EQ(edit("hello", 5, Keys{key::right} + t("x\r")).text, "hxllo");
}

TEST_F(Field, RecallMarksTheFieldEntered) {
  fld_replace = 1;
  edit("abc", 5, t("'"));
  EXPECT_TRUE(fld_entered);
  // Recall counts as a change even though the text is the same.
  EXPECT_TRUE(fld_changed);
  // From now on the first key no longer empties an input line.
  EXPECT_EQ(edit("hello", 5, t("x\r"), fld_line).text, "x");  // cut at the cursor
  // The 'x' overwrites 'h', Right passes the 'e', and Enter cuts at cell 2, giving "xe". Had the
  // field been emptied, Right would have added a blank instead.
  EXPECT_EQ(edit("hello", 5, t("x") + Keys{key::right} + t("\r"), fld_line).text, "xe");
}

// A table row: an edit of initial by keys, and the result and text it must end with.
struct EditCase {
  const char* name;
  std::string initial;
  Keys keys;
  int result;
  std::string text;
};

TEST_F(Field, InputLineCutsAtTheCursor) {
  // Enter drops what lies from the cursor on, so here a result of 0 or more is also the length of
  // the text. Esc returns -1 and cuts nothing.
  const EditCase cases[] = {
      {"Enter in the first cell gives an empty line", "hello", t("\r"), 0, ""},
      {"typing replaces the old text", "hello", t("ab\r"), 2, "ab"},
      {"what follows the cursor is dropped", "hello", Keys{key::right, key::right, key::enter}, 2,
       "he"},
      {"Esc leaves the text", "hello", Keys{key::esc}, -1, "hello"},
      {"a full line", "", t("abcde"), 5, "abcde"},
  };
  for (const EditCase& c : cases) {
    Outcome out = edit(c.initial, 5, c.keys, fld_line);
    EXPECT_EQ(out.result, c.result) << c.name;
    EXPECT_EQ(out.text, c.text) << c.name;
    EXPECT_EQ(fld_replace, 0) << c.name;  // restored after the call
  }
}

TEST_F(Field, MarkedLineDrawsItsEndMarkAndKeepsReplaceOn) {
  // The end mark exists on the screen only: the buffer needs width + 1 bytes, while the row needs
  // width + 1 cells.
  std::vector<char> buf(5, '\0');
  std::strcpy(buf.data(), "old");
  m.type("new\r");
  int result = 0;
  m.run([&] {
    pc::bios_set_cursor(0, 3, 0);
    result = fld_line_marked(buf.data(), 4);
  });
  EXPECT_EQ(result, 3);
  EXPECT_STREQ(buf.data(), "new");
  // Three letters, one unused cell of the field, then the mark in the cell after the field.
  EXPECT_EQ(m.row_text(3), "new |");
  // Unlike fld_line, this call leaves the flag set, so it still affects edits that follow.
  EXPECT_EQ(fld_replace, 1);
}

TEST_F(Field, CtrlYLeavesTheEndMarkStanding) {
  std::vector<char> buf(6, '\0');
  m.type("abc");
  m.press(0x1519);
  // Starts at a value other than the expected 0, so that a run which never stores a result fails.
  int result = -5;
  m.run([&] {
    pc::bios_set_cursor(0, 3, 0);
    result = fld_line_marked(buf.data(), 5);
  });
  EXPECT_EQ(result, 0);
  // Clearing writes five blanks, one for each cell of the field, and stops short of the mark in
  // the sixth.
  EXPECT_EQ(m.row_text(3), "     |");
}

TEST_F(Field, FormFieldLosesTrailingBlanks) {
  // The blanks are removed after the edit, whatever its result, and the result is not adjusted:
  // five Rights over blanks return 5 with an empty text. Enter does not cut at the cursor here, so
  // "ab  " keeps "ab" with result 0.
  const EditCase cases[] = {
      {"blanks only become empty", "   ", t("\r"), 0, ""},
      {"text after the cursor stays", "ab  ", t("\r"), 0, "ab"},
      {"also when the field is left", "ab   ", Keys{key::tab}, -1, "ab"},
      {"a full field of blanks", "     ",
       Keys{key::right, key::right, key::right, key::right, key::right}, 5, ""},
  };
  for (const EditCase& c : cases) {
    Outcome out = edit(c.initial, 5, c.keys, fld_text);
    EXPECT_EQ(out.result, c.result) << c.name;
    EXPECT_EQ(out.text, c.text) << c.name;
  }
}

TEST_F(Field, ShowWritesTheTextThenBlanks) {
  EXPECT_EQ(sent([] { fld_show("ab", 5); }), "ab   ");
  // Exactly width characters go out, so longer text is cut just as shorter text is padded.
  EXPECT_EQ(sent([] { fld_show("abcdef", 3); }), "abc");
  EXPECT_EQ(sent([] { fld_show("x", 0); }), "");
}

TEST_F(Field, WidthZeroReadsNoKey) {
  char buf[1] = {'\0'};
  m.type("a");
  int result = -5;
  m.run([&] { result = fld_edit(buf, 0); });
  EXPECT_EQ(result, 0);
  // The queued 'a' is still there, which shows that the editor returned before asking for a key.
  EXPECT_EQ(m.backend.keys.size(), 1u);
}

}  // namespace

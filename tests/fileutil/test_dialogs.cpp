// The OK / CANCEL buttons: every key that chooses, moves or is ignored, and the highlight.
#include "fileutil_fixture.h"
#include "lib/screen/field.h"

namespace fileutil_test {
namespace {

// The first two tests queue keys on the simulated machine, let buttons() run the OK / CANCEL
// choice in an open dialog, then check the result, the last key or the screen cells. Keys must be
// queued before the call, because a run that finds none left ends with status 3.
class ButtonsTest : public FileutilTest {
 protected:
  // Returns 1 for OK and 0 for CANCEL; -1 survives when the run ends inside fu_buttons, before the
  // assignment.
  int buttons() {
    int result = -1;
    status = m.run([&] {
      ASSERT_TRUE(fu_open_dialog());
      result = fu_buttons(8, 13);
    });
    return result;
  }
  int status = -1;
};

TEST_F(ButtonsTest, KeysThatChoose) {
  struct Case {
    std::vector<uint16_t> keys;
    int result;
  };
  using namespace pc::key;
  // Scan code in the high byte, ASCII in the low: 0x2E63 is key 0x2E with 'c', and upper case
  // changes only the low byte.
  const uint16_t c = 0x2E63, C = 0x2E43, x = 0x2D78, X = 0x2D58, o = 0x186F, y = 0x1579, Y = 0x1559;
  const uint16_t space = 0x3920, q = 0x1071;
  const Case cases[] = {
      {{enter}, 1},
      {{esc}, 0},
      {{c}, 0},
      {{C}, 0},
      {{x}, 0},
      {{X}, 0},
      {{o}, 1},
      {{y}, 1},
      {{Y}, 1},
      {{space, enter}, 0},
      {{right, enter}, 0},
      {{left, enter}, 0},
      {{up, enter}, 0},
      {{down, enter}, 0},
      {{right, left, enter}, 1},
      {{q, enter}, 1},
      {{space, o}, 1},
      {{right, y}, 1},
      {{f2, enter}, 1},
  };
  for (const Case& k : cases) {
    fresh();
    for (uint16_t w : k.keys) m.press(w);
    EXPECT_EQ(buttons(), k.result) << std::hex << k.keys[0] << " +" << k.keys.size() - 1;
    EXPECT_EQ(fld.last_key, k.keys.back());
  }
}

TEST_F(ButtonsTest, TheSelectedButtonIsHighlighted) {
  // Screen row 5 + 1 + 8, OK from column 14 + 1 + 13, CANCEL 16 further.
  EXPECT_EQ(buttons(), -1);  // no key: the program ends waiting
  EXPECT_EQ(status, 3);
  EXPECT_EQ(text_at(14, 28, 7), "  OK   ");
  EXPECT_EQ(text_at(14, 44, 8), " CANCEL ");
  EXPECT_EQ(attr_at(14, 28), 0x17);
  EXPECT_EQ(attr_at(14, 44), 0x70);
  fresh();
  m.press(pc::key::right);
  buttons();
  EXPECT_EQ(attr_at(14, 28), 0x70);
  // Column 51 is the label's last cell (44 + 8 - 1), so the highlight must cover the trailing
  // blank too.
  EXPECT_EQ(attr_at(14, 51), 0x17);
}

TEST_F(ButtonsTest, TheMessageWindowWaitsForAnyKeyAndLeavesTheChoreWindow) {
  m.press(pc::key::f2);
  std::vector<uint16_t> before, after;
  m.run([&] {
    ASSERT_TRUE(fu_name_window(" T "));
    before = cells();
    fu_message("Look");
    after = cells();
  });
  EXPECT_EQ(after, before);
  EXPECT_EQ(m.backend.bells, 1);
  // The F2 was consumed, so even a key without a character ends the wait.
  EXPECT_TRUE(m.backend.keys.empty());
}

}  // namespace
}  // namespace fileutil_test

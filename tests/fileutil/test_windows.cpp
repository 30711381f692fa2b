// The window library: frames and titles, the stack closed in every order against a model of
// the screen, raising a covered window in one screen update, text cut and refused, the handle
// checks, refused frames, out of memory at every step, monochrome attributes and the retrace.
#include <algorithm>
#include <functional>
#include <map>

#include "fileutil/windows/windows.h"
#include "fileutil_fixture.h"
#include "lib/screen/video.h"
#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/machine.h"

namespace fileutil_test {
namespace {

class WindowsTest : public FileutilTest {
 protected:
  explicit WindowsTest(pc::Settings s = {}) : FileutilTest(s) {}

  struct Rect {
    int row, col, width, height;
  };
  // A window filled with its own letter, and its frame's cells as drawn.
  struct Shown {
    wn_window* w;
    Rect r;
    std::vector<uint16_t> frame;
  };

  Shown show(Rect r, char letter, uint8_t attr) {
    wn_window* w = wn_open(0, r.row, r.col, r.width, r.height, attr, 0x17);
    EXPECT_NE(w, nullptr);
    std::string line(static_cast<size_t>(r.width), letter);
    for (int i = 0; i < r.height; ++i) wn_puts(w, i, 0, line.c_str());
    return {w, r, frame_of(r)};
  }

  std::vector<uint16_t> frame_of(Rect r) const {
    std::vector<uint16_t> out;
    for (int y = r.row; y < r.row + r.height + 2; ++y)
      for (int x = r.col; x < r.col + r.width + 2; ++x) out.push_back(m.cell(y, x));
    return out;
  }

  // The screen the stack should show: the background with each open window painted, bottom
  // window first.
  std::vector<uint16_t> model(const std::vector<uint16_t>& background,
                              const std::vector<const Shown*>& stack) const {
    std::vector<uint16_t> s = background;
    for (const Shown* w : stack) {
      size_t i = 0;
      for (int y = w->r.row; y < w->r.row + w->r.height + 2; ++y)
        for (int x = w->r.col; x < w->r.col + w->r.width + 2; ++x)
          s[static_cast<size_t>(y * 80 + x)] = w->frame[i++];
    }
    return s;
  }

  // The windows from the bottom of the stack up.
  static std::vector<wn_window*> stack_order() {
    std::vector<wn_window*> out;
    for (wn_window* q = wn.wn_top; q; q = q->below) out.insert(out.begin(), q);
    return out;
  }
};

TEST_F(WindowsTest, FrameInteriorAndTitle) {
  m.run([&] {
    wn_window* w = wn_open(0, 2, 3, 6, 2, 0x70, 0x17);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(wn_title(w, "ABC"), 1);
  });
  // Border characters ┌ ┐ ─ │ └ ┘ in CP437; the title centred at col + 8/2 - 3/2.
  EXPECT_EQ(text_at(2, 3, 8),
            "\xDA\xC4\xC4"
            "ABC\xC4\xBF");
  EXPECT_EQ(text_at(3, 3, 8), "\xB3      \xB3");
  EXPECT_EQ(text_at(5, 3, 8), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(attr_at(2, 3), 0x17);
  EXPECT_EQ(attr_at(2, 6), 0x17);  // the title in the border attribute
  EXPECT_EQ(attr_at(4, 4), 0x70);
  EXPECT_EQ(attr_at(4, 2), 0x07);  // outside untouched
  EXPECT_EQ(attr_at(6, 4), 0x07);
}

TEST_F(WindowsTest, TitleOfTheFrameWidthFillsTheTopRowAndOneMoreIsRefused) {
  int longer = -1;
  m.run([&] {
    wn_window* w = wn_open(0, 0, 0, 4, 1, 0x70, 0x17);
    EXPECT_EQ(wn_title(w, "abcdef"), 1);
    longer = wn_title(w, "ABCDEFG");
  });
  EXPECT_EQ(longer, 0);
  EXPECT_EQ(row(0), "abcdef");
}

TEST_F(WindowsTest, OverlappingWindowsClosedInAnyOrderLeaveTheScreenAsTheModelSays) {
  const std::vector<Rect> rects = {{2, 2, 30, 8}, {5, 20, 30, 10}, {8, 10, 20, 12}};
  std::vector<int> order = {0, 1, 2};
  do {
    fresh();
    m.run([&] {
      fill_pattern();
      const std::vector<uint16_t> background = cells();
      std::vector<Shown> shown;
      for (size_t i = 0; i < rects.size(); ++i)
        shown.push_back(show(rects[i], static_cast<char>('A' + i), 0x70));
      std::vector<const Shown*> open = {&shown[0], &shown[1], &shown[2]};
      for (int k : order) {
        ASSERT_EQ(wn_close(shown[static_cast<size_t>(k)].w), 1);
        open.erase(std::find(open.begin(), open.end(), &shown[static_cast<size_t>(k)]));
        ASSERT_EQ(cells(), model(background, open))
            << "order " << order[0] << order[1] << order[2] << " after " << k;
      }
      EXPECT_EQ(wn.wn_top, nullptr);
    });
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(WindowsTest, ClosingTheWholeStackGivesEveryBlockBack) {
  uint32_t before = 0, after = 0;
  m.run([&] {
    before = pc::dos_free_paragraphs();
    wn_window* a = wn_open(0, 1, 1, 40, 10, 0x70, 0x17);
    wn_window* b = wn_open(0, 4, 4, 40, 10, 0x70, 0x17);
    wn_puts(a, 0, 0, "raised");  // parks and frees blocks on the way
    wn_close(b);
    wn_close(a);
    after = pc::dos_free_paragraphs();
  });
  EXPECT_EQ(after, before);
}

// Records the screen at every change the backend is told of.
class ScreenRecorder : public pc::TestBackend {
 public:
  std::vector<std::vector<uint16_t>>* frames = nullptr;
  std::function<std::vector<uint16_t>()> grab;
  void screen_changed() override {
    if (frames) frames->push_back(grab());
  }
};

TEST_F(WindowsTest, WritingToACoveredWindowRaisesItInOneScreenUpdate) {
  m.run([&] {
    fill_pattern();
    const std::vector<uint16_t> background = cells();
    Shown low = show({3, 5, 30, 8}, 'L', 0x70);
    Shown high = show({6, 15, 30, 8}, 'H', 0x1F);
    const std::vector<uint16_t> before = cells();

    std::vector<std::vector<uint16_t>> frames;
    ScreenRecorder recorder;
    recorder.grab = [&] { return cells(); };
    recorder.frames = &frames;
    pc::set_backend(&recorder);
    ASSERT_EQ(wn_puts(low.w, 0, 0, "xyz"), 1);
    pc::set_backend(&m.backend);

    // Raised: the low window whole on top of the high one, then its text.
    const std::vector<uint16_t> raised = model(background, {&high, &low});
    std::vector<uint16_t> after = raised;
    for (int i = 0; i < 3; ++i)
      after[static_cast<size_t>(4 * 80 + 6 + i)] = static_cast<uint16_t>(0x7000 | "xyz"[i]);
    EXPECT_EQ(cells(), after);
    for (const auto& f : frames)
      EXPECT_TRUE(f == before || f == raised || f == after) << "an intermediate screen was shown";
    EXPECT_EQ(stack_order(), (std::vector<wn_window*>{high.w, low.w}));
  });
}

TEST_F(WindowsTest, WritingToAWindowNothingCoversKeepsTheOrder) {
  m.run([&] {
    wn_window* a = wn_open(0, 0, 0, 10, 3, 0x70, 0x17);
    wn_window* b = wn_open(0, 10, 40, 10, 3, 0x70, 0x17);
    EXPECT_EQ(wn_puts(a, 0, 0, "a"), 1);
    EXPECT_EQ(stack_order(), (std::vector<wn_window*>{a, b}));
    EXPECT_EQ(text_at(1, 1, 1), "a");
  });
}

TEST_F(WindowsTest, TextIsCutAtTheRightEdgeAndTheCursorStandsAfterIt) {
  m.run([&] {
    wn_window* w = wn_open(0, 0, 0, 10, 3, 0x70, 0x17);
    wn_sync(w, 1);
    EXPECT_EQ(wn_puts(w, 1, 4, "abcdefghij"), 1);
    EXPECT_EQ(text_at(2, 0, 12), "\xB3    abcdef\xB3");
    EXPECT_EQ(w->cur_col, 11);
    EXPECT_EQ(w->cur_row, 2);
    int r = 0, c = 0;
    vid_getcursor(0, r, c);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 11);  // the right border cell, just after the last written cell
  });
}

TEST_F(WindowsTest, PositionsOutsideTheInteriorAreRefusedAndWriteNothing) {
  struct Case {
    int row, col, result;
  };
  const Case cases[] = {{3, 0, 0},  {4, 0, 0},  {0, 11, 0}, {-1, 0, 0},
                        {0, -1, 0}, {0, 10, 1}, {2, 9, 1}};
  for (const Case& c : cases) {
    fresh();
    m.run([&] {
      wn_window* w = wn_open(0, 0, 0, 10, 3, 0x70, 0x17);
      const std::vector<uint16_t> before = cells();
      EXPECT_EQ(wn_puts(w, c.row, c.col, "Q"), c.result) << c.row << "," << c.col;
      if (c.col == 10) {
        EXPECT_EQ(cells(), before);  // at the edge nothing fits
      }
      if (c.result == 0) {
        EXPECT_EQ(cells(), before);
      }
      EXPECT_EQ(wn_locate(w, c.row, c.col), c.row < 0 || c.col < 0 ? 0 : 1);
      wn_close(w);
    });
  }
}

TEST_F(WindowsTest, PutsaMapsItsAttributeAndKeepsTheWindows) {
  m.run([&] {
    wn_window* w = wn_open(0, 0, 0, 10, 3, 0x70, 0x17);
    wn_putsa(w, 0, 0, "OK", 0x17);
    wn_puts(w, 1, 0, "n");
    EXPECT_EQ(attr_at(1, 1), 0x17);
    EXPECT_EQ(attr_at(2, 1), 0x70);
  });
}

// Every operation on a closed, a null and a foreign handle: the screen blanked and the
// report naming the operation, before the handle's memory is read.
TEST_F(WindowsTest, BadHandlesEndTheProgramNamingTheOperation) {
  using Op = std::function<void(wn_window*)>;
  const std::vector<std::pair<std::string, Op>> ops = {
      {"wn_close", [](wn_window* w) { wn_close(w); }},
      {"wn_puts", [](wn_window* w) { wn_puts(w, 0, 0, "x"); }},
      {"wn_putsa", [](wn_window* w) { wn_putsa(w, 0, 0, "x", 7); }},
      {"wn_title", [](wn_window* w) { wn_title(w, "x"); }},
      {"wn_locate", [](wn_window* w) { wn_locate(w, 0, 0); }},
      {"wn_sync", [](wn_window* w) { wn_sync(w, 1); }},
      {"wn_activate", [](wn_window* w) { wn_activate(w); }},
      {"wn_clr", [](wn_window* w) { wn_clr(w); }},
      {"wn_fixcsr", [](wn_window* w) { wn_fixcsr(w); }},
  };
  wn_window foreign{};  // check equal to save, but never opened
  foreign.save = foreign.check = 0x1234;
  for (const auto& [name, op] : ops) {
    for (int kind = 0; kind < 3; ++kind) {
      fresh();
      const int status = m.run([&] {
        wn_window* keep = wn_open(0, 5, 5, 20, 5, 0x70, 0x17);
        wn_window* w = keep;
        if (kind == 0) {
          w = wn_open(0, 2, 2, 10, 3, 0x70, 0x17);
          wn_close(w);
        }
        op(kind == 0 ? w : kind == 1 ? nullptr : &foreign);
      });
      EXPECT_EQ(status, 1) << name << " kind " << kind;
      EXPECT_EQ(row(0), name + " called with a bad handle!!") << kind;
      for (int r = 1; r < 25; ++r) EXPECT_EQ(row(r), "") << name << " row " << r;
    }
  }
}

TEST_F(WindowsTest, ARectangleOffTheScreenIsReportedBySavres) {
  const int status = m.run([&] { wns_savres(0, 24, 70, 11, 24, 0x2000, 0, 1); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(row(0), "wns_savres called with a bad handle!!");
}

TEST_F(WindowsTest, FramesThatDoNotFitAreRefusedWithNothingChanged) {
  struct Case {
    int page, row, col, width, height;
  };
  const Case cases[] = {{1, 0, 0, 5, 5},  {0, 0, 0, 0, 5},  {0, 0, 0, 5, 0},  {0, -1, 0, 5, 5},
                        {0, 0, -1, 5, 5}, {0, 0, 0, 79, 1}, {0, 0, 0, 1, 24}, {0, 20, 70, 10, 2}};
  m.run([&] {
    fill_pattern();
    const std::vector<uint16_t> before = cells();
    const uint32_t free_before = pc::dos_free_paragraphs();
    for (const Case& c : cases) {
      EXPECT_EQ(wn_open(c.page, c.row, c.col, c.width, c.height, 0x70, 0x17), nullptr)
          << c.page << " " << c.row << " " << c.col << " " << c.width << " " << c.height;
    }
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(pc::dos_free_paragraphs(), free_before);
    EXPECT_NE(wn_open(0, 0, 0, 78, 23, 0x70, 0x17), nullptr);  // the whole screen fits
  });
}

// A pool just big enough for a few windows, so that each step runs out in turn.
class SmallMemoryTest : public WindowsTest {
 protected:
  static pc::Settings small() {
    pc::Settings s;
    s.memory_paragraphs = 2000;
    return s;
  }
  SmallMemoryTest() : WindowsTest(small()) {}

  // Takes DOS memory until only left paragraphs are free.
  void leave_free(uint32_t left) {
    const uint32_t have = pc::dos_free_paragraphs();
    ASSERT_GT(have, left);
    uint16_t seg = 0;
    ASSERT_EQ(pc::dos_alloc(static_cast<uint16_t>(have - left), seg), 0);
  }
};

TEST_F(SmallMemoryTest, OpenWithoutMemoryReturnsNullAndKeepsEverything) {
  // Record only, record and save area, all but the row of blanks of the clear.
  for (uint32_t left : {0u, 4u, 80u}) {
    fresh();
    m.run([&] {
      wn_window* first = wn_open(0, 0, 0, 10, 2, 0x70, 0x17);
      fill_pattern();
      const std::vector<uint16_t> before = cells();
      leave_free(left);
      EXPECT_EQ(wn_open(0, 5, 5, 50, 10, 0x70, 0x17), nullptr) << left;
      EXPECT_EQ(pc::dos_free_paragraphs(), left);
      EXPECT_EQ(cells(), before);
      EXPECT_EQ(wn.wn_top, first);
    });
  }
}

// Two overlapping 50 x 10 windows; raising the lower one needs two parking blocks of 78
// paragraphs and the 251-paragraph screen image.
TEST_F(SmallMemoryTest, RaisingWithoutMemoryLeavesStackScreenAndMemoryAsTheyWere) {
  for (uint32_t left : {0u, 100u, 300u}) {
    fresh();
    m.run([&] {
      wn_window* a = wn_open(0, 2, 2, 50, 10, 0x70, 0x17);
      wn_window* b = wn_open(0, 6, 10, 50, 10, 0x70, 0x17);
      leave_free(left);
      const std::vector<uint16_t> before = cells();
      EXPECT_EQ(wn_puts(a, 0, 0, "x"), 0) << left;
      EXPECT_EQ(wn_close(a), 0);
      EXPECT_EQ(wn_activate(a), 0);
      EXPECT_EQ(cells(), before);
      EXPECT_EQ(pc::dos_free_paragraphs(), left);
      EXPECT_EQ(wn.wn_top, b);
      EXPECT_EQ(b->below, a);
      EXPECT_EQ(a->above, b);
      EXPECT_EQ(wn_close(b), 1);  // the top window needs no raise
      EXPECT_EQ(wn_close(a), 1);
    });
  }
}

TEST_F(WindowsTest, RaisingWithEnoughMemoryGivesItAllBack) {
  m.run([&] {
    wn_window* a = wn_open(0, 2, 2, 50, 10, 0x70, 0x17);
    wn_open(0, 6, 10, 50, 10, 0x70, 0x17);
    const uint32_t free_before = pc::dos_free_paragraphs();
    EXPECT_EQ(wn_puts(a, 0, 0, "x"), 1);
    EXPECT_EQ(pc::dos_free_paragraphs(), free_before);
    EXPECT_EQ(wn.wn_top, a);
    EXPECT_EQ(a->below->below, nullptr);
  });
}

// The attribute as each display kind shows it.
TEST_F(WindowsTest, AttributeMapping) {
  struct Case {
    uint8_t kind, in, out;
  };
  const Case cases[] = {
      {1, 0x17, 0x17}, {0, 0x34, 0x34},  // colour: unchanged
      {7, 0x17, 0x07}, {7, 0x70, 0x70}, {7, 0x1F, 0x0F}, {7, 0x71, 0x01}, {7, 0x34, 0x07},
      {7, 0x8C, 0x8F}, {7, 0x07, 0x07}, {7, 0x00, 0x00}, {7, 0x41, 0x01}, {7, 0xF4, 0xF0},
      {2, 0x71, 0x07}, {2, 0x17, 0x07}, {2, 0x70, 0x70}, {2, 0x19, 0x0F},
  };
  for (const Case& c : cases) {
    vid.adapter_kind = c.kind;
    EXPECT_EQ(wn_map_attr(c.in), c.out) << int(c.kind) << " " << std::hex << int(c.in);
  }
}

class MonochromeTest : public WindowsTest {
 protected:
  MonochromeTest() : WindowsTest(settings_with(2)) {}
};

TEST_F(MonochromeTest, WhiteOnBlueShowsWhiteOnBlackAndBlackOnWhiteStaysReverse) {
  m.run([&] {
    wn_window* w = wn_open(0, 0, 0, 10, 3, 0x70, 0x17);
    wn_putsa(w, 0, 0, "OK", 0x17);
  });
  EXPECT_EQ(vid.adapter_kind, 7);
  EXPECT_EQ(attr_at(0, 0), 0x07);  // border
  EXPECT_EQ(attr_at(2, 2), 0x70);  // interior
  EXPECT_EQ(attr_at(1, 1), 0x07);  // the button
  EXPECT_EQ(text_at(1, 1, 2), "OK");
}

TEST_F(WindowsTest, RetraceChoiceByAdapter) {
  struct Case {
    uint8_t adapter;  // Settings numbering: 0 ega, 1 cga, 2 mono, 3 bw
    int flag;
    uint8_t kind, mode;
  };
  const Case cases[] = {{0, 0, 1, 1}, {0, 1, 0, 8}, {1, 0, 0, 1},
                        {1, 1, 0, 8}, {2, 0, 7, 8}, {3, 1, 2, 8}};
  for (const Case& c : cases) {
    m.power_on(settings_with(c.adapter));
    wn_retrace(c.flag);
    EXPECT_EQ(vid.adapter_kind, c.kind) << int(c.adapter) << " " << c.flag;
    EXPECT_EQ(vid.retrace_mode, c.mode) << int(c.adapter) << " " << c.flag;
  }
  // An EGA stays an EGA after it was switched to synchronised copies.
  m.power_on(settings_with(0));
  wn_retrace(1);
  wn_retrace(0);
  EXPECT_EQ(vid.adapter_kind, 1);
}

class CgaTest : public WindowsTest {
 protected:
  CgaTest() : WindowsTest(settings_with(1)) {}
};

TEST_F(CgaTest, SynchronisedCopiesGiveTheSameScreen) {
  m.run([&] {
    wn_retrace(0);
    fill_pattern();
    const std::vector<uint16_t> background = cells();
    Shown a = show({2, 2, 30, 8}, 'A', 0x70);
    Shown b = show({5, 20, 30, 8}, 'B', 0x70);
    wn_puts(a.w, 0, 0, "A");
    EXPECT_EQ(cells(), model(background, {&b, &a}));
    wn_close(b.w);
    wn_close(a.w);
    EXPECT_EQ(cells(), background);
  });
}

}  // namespace
}  // namespace fileutil_test

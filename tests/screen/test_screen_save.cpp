// Screen saves by level: byte-identical round trips on every adapter kind, by the BIOS before
// vid_setup and directly after it; one screen per level; DOS memory given back; memory that
// runs out; the retrace-synchronised copy.
#include <cstring>

#include "pc/memory.h"
#include "pc/video.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

// Checks that a screen saved at a level comes back byte for byte, and that the DOS memory it took
// is given back. The tests paint a pattern, copy the video page through the fixture, save, paint
// over it, restore and compare. A level holds at most one image, and a restore empties it, so
// saves and restores must be paired. The last tests cover the synchronised copy and the retrace
// mode that saving must leave alone.
class ScreenSaveTest : public ScreenTest {
 protected:
  std::vector<uint8_t> image() const {
    const uint8_t* p = pc::video_page(0);
    return std::vector<uint8_t>(p, p + scr_image_bytes);
  }
};

TEST_F(ScreenSaveTest, RoundTripIsByteIdenticalOnEveryAdapter) {
  for (Adapter adapter : {ega, cga, mono, bw}) {
    for (bool setup : {false, true}) {
      SCOPED_TRACE(testing::Message() << "adapter " << int(adapter) << " setup " << setup);
      boot(adapter, 0, setup);
      // Measured after boot, which sets up the memory for this pass; the same figure after the
      // restore shows that the block was freed.
      uint32_t free_before = pc::dos_free_paragraphs();
      paint_pattern();
      std::vector<uint8_t> before = image();
      ASSERT_EQ(scr_save(3), 1);
      EXPECT_NE(scr_levels[3].block, 0);
      EXPECT_LT(pc::dos_free_paragraphs(), free_before);
      // The screen must really change here, or a restore that did nothing would pass.
      paint_pattern(17);
      vid_clear_attr(0x4F);
      ASSERT_EQ(scr_restore(3), 1);
      EXPECT_EQ(image(), before);
      EXPECT_EQ(scr_levels[3].block, 0);
      EXPECT_EQ(pc::dos_free_paragraphs(), free_before);
      EXPECT_EQ(scr_restore(3), 0);  // nothing left to restore
    }
  }
}

TEST_F(ScreenSaveTest, BiosPathLeavesCursorOnTheLastCell) {
  boot(ega, 0, false);
  // Starts the cursor well away from row 24, column 79, so that its final place can only come from
  // the save.
  vid_locate(0, 3, 3);
  ASSERT_EQ(scr_save(0), 1);
  int row, col;
  vid_getcursor(0, row, col);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 79);
  ASSERT_EQ(scr_restore(0), 1);
}

TEST_F(ScreenSaveTest, SecondSaveAtOneLevelReplacesTheFirst) {
  uint32_t free_before = pc::dos_free_paragraphs();
  paint_pattern(1);
  ASSERT_EQ(scr_save(1), 1);
  paint_pattern(2);
  std::vector<uint8_t> second = image();
  ASSERT_EQ(scr_save(1), 1);
  paint_pattern(3);
  ASSERT_EQ(scr_restore(1), 1);
  EXPECT_EQ(image(), second);
  // Had the second save dropped the first block without freeing it, this count would be lower.
  EXPECT_EQ(pc::dos_free_paragraphs(), free_before);
}

TEST_F(ScreenSaveTest, LevelsAreIndependent) {
  paint_pattern(1);
  std::vector<uint8_t> first = image();
  ASSERT_EQ(scr_save(0), 1);
  paint_pattern(2);
  std::vector<uint8_t> second = image();
  ASSERT_EQ(scr_save(2), 1);
  paint_pattern(3);
  ASSERT_EQ(scr_restore(2), 1);
  EXPECT_EQ(image(), second);
  ASSERT_EQ(scr_restore(0), 1);
  EXPECT_EQ(image(), first);
}

TEST_F(ScreenSaveTest, BadLevelsSaveNothing) {
  // Valid levels run from 0 to scr_level_count - 1; the values tried lie just outside each end.
  uint32_t free_before = pc::dos_free_paragraphs();
  EXPECT_EQ(scr_save(-1), 0);
  EXPECT_EQ(scr_save(scr_level_count), 0);
  EXPECT_EQ(scr_restore(-1), 0);
  EXPECT_EQ(scr_restore(scr_level_count), 0);
  EXPECT_EQ(pc::dos_free_paragraphs(), free_before);
}

TEST_F(ScreenSaveTest, OutOfMemorySavesNothingAndRestoreLeavesTheScreen) {
  // Room for one image only.
  boot(ega, 0, true, scr_block_paragraphs + 10);
  ASSERT_EQ(scr_save(0), 1);
  paint_pattern(5);
  std::vector<uint8_t> drawn = image();
  EXPECT_EQ(scr_save(1), 0);
  // A failed save leaves the level empty, which is why the restore below returns 0 and does not
  // touch the screen.
  EXPECT_EQ(scr_levels[1].block, 0);
  EXPECT_EQ(scr_levels[1].segment, 0);
  EXPECT_EQ(scr_restore(1), 0);
  EXPECT_EQ(image(), drawn);
  EXPECT_EQ(scr_restore(0), 1);
  EXPECT_EQ(scr_save(1), 1);  // the freed block is there again
  EXPECT_EQ(scr_restore(1), 1);
}

TEST_F(ScreenSaveTest, SynchronisedCopyInBothRetraceModes) {
  uint16_t seg = 0;
  // Sixteen paragraphs are 256 bytes, enough for the target at 0 and the source at 100 without
  // overlap.
  ASSERT_EQ(pc::dos_alloc(16, seg), 0);
  for (uint8_t mode : {1, 8}) {
    SCOPED_TRACE(int(mode));
    vid.retrace_mode = mode;
    uint8_t* dst = pc::mem(seg, 0);
    std::memset(dst, 0xEE, 64);
    const uint8_t src[] = "abcdefghi";
    std::memcpy(pc::mem(seg, 100), src, sizeof src);
    vid_copy_synced(seg, 100, seg, 0, 7);  // three words; the odd byte is left
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dst), 6), "abcdef");
    EXPECT_EQ(dst[6], 0xEE);
    // A length of 0 must copy nothing, so the filler at offset 20 stays.
    vid_copy_synced(seg, 100, seg, 20, 0);
    EXPECT_EQ(dst[20], 0xEE);
  }
  // The copy into video memory marks the screen changed for the renderer.
  uint64_t generation = pc::video_generation();
  // Two bytes make one cell: 'a' becomes its character and 'b' its attribute.
  vid_copy_synced(seg, 100, 0xB800, 0, 2);
  EXPECT_GT(pc::video_generation(), generation);
  EXPECT_EQ(char_at(0, 0), 'a');
  EXPECT_EQ(attr_at(0, 0), 'b');
  pc::dos_free(seg);
}

TEST_F(ScreenSaveTest, RetraceModeIsPutBack) {
  boot(cga);
  // Set by hand after boot, so that a save or restore that changed the mode and did not put it
  // back would show.
  vid.retrace_mode = 8;
  ASSERT_EQ(scr_save(0), 1);
  EXPECT_EQ(vid.retrace_mode, 8);
  ASSERT_EQ(scr_restore(0), 1);
  EXPECT_EQ(vid.retrace_mode, 8);
}

}  // namespace
}  // namespace screen_test

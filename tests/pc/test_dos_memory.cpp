// The DOS memory pool: first-fit blocks in real memory, merging frees, resizes of a block and
// of the program's own block, and running out with the largest free block reported.
#include <gtest/gtest.h>

#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/memory.h"

namespace {

pc::Settings pool_of(uint32_t paragraphs) {
  pc::Settings s;
  s.memory_paragraphs = paragraphs;
  return s;
}

TEST(DosMemory, DefaultPoolIsMostOfConventionalMemory) {
  pc::TestMachine m;
  uint32_t free = pc::dos_free_paragraphs();
  EXPECT_GT(free, 0x8000u);            // well over 512 KB
  EXPECT_LE(free + 0x1000u, 0xA000u);  // below 640 KB with the program's 64 KB
  uint16_t seg = 0;
  ASSERT_EQ(pc::dos_alloc(251, seg), 0);
  EXPECT_GT(seg, pc::dos_program_segment());
  EXPECT_LE(seg + 251u, 0xA000u);  // never into video memory
}

TEST(DosMemory, RunsOutAndReportsTheLargestBlock) {
  pc::TestMachine m(pool_of(600));
  uint16_t a = 0, b = 0, c = 0, largest = 0;
  ASSERT_EQ(pc::dos_alloc(251, a), 0);
  ASSERT_EQ(pc::dos_alloc(251, b), 0);
  EXPECT_EQ(b, a + 251);
  EXPECT_EQ(pc::dos_alloc(251, c, &largest), -pc::err_no_memory);
  EXPECT_EQ(largest, 98);
  // Blocks are real memory: writing one leaves its neighbour alone.
  *pc::mem(a, 250 * 16 + 15) = 0xAB;
  EXPECT_EQ(*pc::mem(b, 0), 0);

  EXPECT_EQ(pc::dos_free(a), 0);
  EXPECT_EQ(pc::dos_free(a), -pc::err_invalid_block);
  EXPECT_EQ(pc::dos_alloc(100, c), 0);
  EXPECT_EQ(c, a);  // first fit
  EXPECT_EQ(pc::dos_free(c), 0);
  EXPECT_EQ(pc::dos_free(b), 0);
  EXPECT_EQ(pc::dos_free_paragraphs(), 600u);  // every free neighbour merged again
  EXPECT_EQ(pc::dos_alloc(600, c), 0);
}

TEST(DosMemory, FreeOfWhatWasNeverHandedOut) {
  pc::TestMachine m(pool_of(600));
  uint16_t a = 0;
  ASSERT_EQ(pc::dos_alloc(10, a), 0);
  EXPECT_EQ(pc::dos_free(static_cast<uint16_t>(a + 1)), -pc::err_invalid_block);
  EXPECT_EQ(pc::dos_free(0xB800), -pc::err_invalid_block);
  EXPECT_EQ(pc::dos_resize(static_cast<uint16_t>(a + 1), 5), -pc::err_invalid_block);
}

TEST(DosMemory, ResizeGrowsIntoFreeNeighboursAndGivesBack) {
  pc::TestMachine m(pool_of(600));
  uint16_t a = 0, b = 0, largest = 0;
  ASSERT_EQ(pc::dos_alloc(100, a), 0);
  ASSERT_EQ(pc::dos_alloc(100, b), 0);
  EXPECT_EQ(pc::dos_resize(a, 150, &largest), -pc::err_no_memory);
  EXPECT_EQ(largest, 100);  // b sits right after a
  EXPECT_EQ(pc::dos_resize(b, 500), 0);
  EXPECT_EQ(pc::dos_free_paragraphs(), 0u);
  EXPECT_EQ(pc::dos_resize(b, 501, &largest), -pc::err_no_memory);
  EXPECT_EQ(largest, 500);
  EXPECT_EQ(pc::dos_resize(b, 20), 0);
  EXPECT_EQ(pc::dos_free_paragraphs(), 480u);
}

TEST(DosMemory, ShrinkingTheProgramGivesMemoryBack) {
  pc::TestMachine m(pool_of(100));
  uint16_t psp = pc::dos_program_segment();
  uint16_t seg = 0;
  EXPECT_EQ(pc::dos_alloc(300, seg), -pc::err_no_memory);
  ASSERT_EQ(pc::dos_resize(psp, 0x0800), 0);
  EXPECT_EQ(pc::dos_free_paragraphs(), 100u + 0x0800u);
  ASSERT_EQ(pc::dos_alloc(300, seg), 0);
  EXPECT_EQ(seg, psp + 0x0800);
}

TEST(DosMemory, EmptyRequestsStillGetBlocksOfTheirOwn) {
  pc::TestMachine m(pool_of(100));
  uint16_t a = 0, b = 0;
  ASSERT_EQ(pc::dos_alloc(0, a), 0);
  ASSERT_EQ(pc::dos_alloc(0, b), 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(pc::dos_resize(b, 0), 0);
  EXPECT_EQ(pc::dos_free(a), 0);
  EXPECT_EQ(pc::dos_free(b), 0);
  EXPECT_EQ(pc::dos_free_paragraphs(), 100u);
}

TEST(DosMemory, ResetRestoresThePool) {
  pc::TestMachine m(pool_of(300));
  uint16_t seg;
  ASSERT_EQ(pc::dos_alloc(300, seg), 0);
  pc::machine_reset(pool_of(300));
  EXPECT_EQ(pc::dos_free_paragraphs(), 300u);
}

}  // namespace

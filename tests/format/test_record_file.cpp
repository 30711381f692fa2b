// The record-file header as its 13 bytes lie on disk, read and written without the machine.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/format/record_file.h"

namespace {

// Update count 5, record size 256, count 3, reserved 0x0102, dated 32156, count at open 2,
// auxiliary word 1.
const uint8_t header_bytes[rf_header_size] = {5,    0x00, 0x01, 3, 0, 0x02, 0x01,
                                              0x9C, 0x7D, 2,    0, 1, 0};

TEST(RecordFileHeader, ReadsAndWritesItsThirteenBytesFieldForField) {
  rf_header h = rf_header_read(header_bytes);
  EXPECT_EQ(h.update_count, 5);
  EXPECT_EQ(h.record_size, 256);
  EXPECT_EQ(h.record_count, 3);
  EXPECT_EQ(h.reserved, 0x0102);
  EXPECT_EQ(h.last_update, 32156);
  EXPECT_EQ(h.count_at_open, 2);
  EXPECT_EQ(h.aux_word, 1);
  uint8_t out[rf_header_size + 1];
  std::memset(out, 0xEE, sizeof out);
  rf_header_write(h, out);
  EXPECT_EQ(std::memcmp(out, header_bytes, rf_header_size), 0);
  EXPECT_EQ(out[rf_header_size], 0xEE) << "written past the header";
}

TEST(RecordFileHeader, AShortFileReadsAsZeroWhereItEnds) {
  rf_header h = rf_header_of(header_bytes, 4);  // the count's high byte missing
  EXPECT_EQ(h.record_size, 256);
  EXPECT_EQ(h.record_count, 3);
  EXPECT_EQ(h.last_update, 0);
  EXPECT_EQ(rf_header_of(header_bytes, 0).record_size, 0);
  EXPECT_EQ(rf_header_of(header_bytes, 100).aux_word, 1);  // bytes past the header are not read
}

}  // namespace

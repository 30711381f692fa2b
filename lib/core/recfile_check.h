// The agreement of a record file's header with the file's length: the one rule that the
// record-file layer applies at every open and the mail-list tools apply when they check or
// repair a file. Header-only, so that tools without the stand-in PC share it.
#pragma once
#include <cstddef>
#include <cstdint>

// True when a record's first five bytes are all Ctrl-Z: it reads as empty, and a reader in
// record order ends the list there. Inside the counted records that is damage, not the end.
inline bool rf_record_empty(const uint8_t* record, uint16_t size) {
  if (size < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (record[i] != 0x1A) return false;
  return true;
}

// A file just created is a 384-byte image: its record 0, then Ctrl-Z to byte 383.
constexpr size_t rf_start_image = 384;
// Bytes after the last counted record that a sound file may hold: one end block, or the rest
// of the starting image.
inline uint64_t rf_tail_room(uint16_t size, uint16_t count) {
  return count == 1 && size < rf_start_image - 128 ? rf_start_image - size : 128;
}

// What is wrong with a file of length bytes whose header gives record size `size` (13 to 384)
// and record count `count`, or nullptr when nothing is. tail holds the file's bytes from
// count × size on (tail_len of them, all there are up to rf_tail_room). Closing a file that
// fails this would write its end block over data, or grow it with records that were never
// written.
inline const char* rf_length_fault(uint16_t size, uint16_t count, uint64_t length, const uint8_t* tail,
                                   size_t tail_len) {
  if (count == 0) return "the header counts no records, not even itself";
  uint64_t data_end = static_cast<uint64_t>(count) * size;
  if (length < data_end) return "the header counts records past the end of the file";
  if (length - data_end > rf_tail_room(size, count)) return "more than an end block follows the last counted record";
  for (size_t i = 0; i < tail_len; ++i)
    if (tail[i] != 0x1A) return "data follow the last counted record";
  return nullptr;
}

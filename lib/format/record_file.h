// Record files as they lie on disk: fixed-size records numbered from 0, record 0 beginning with
// a 13-byte header (the record size, the record count, the date and counter of the last change),
// the data ended by a 128-byte Ctrl-Z block; and the agreement of a header with the file's
// length, the one rule that the record-file layer applies at every open and the mail-list tools
// apply when they check or repair a file.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int rf_header_size = 13;  // header bytes at the start of record 0
constexpr int rf_max_record = 384;  // largest record size a handle can carry
constexpr int rf_end_block = 128;   // Ctrl-Z bytes that end the data
constexpr uint8_t rf_ctrl_z = 0x1A;

// The 13 header bytes, field for field (little-endian words on disk, in this order).
struct rf_header {
  uint8_t update_count = 0;    // runs that changed the record count (wraps 255 -> 0)
  uint16_t record_size = 0;    // bytes per record, header record included
  uint16_t record_count = 0;   // records including record 0
  uint16_t reserved = 0;       // carried unchanged
  uint16_t last_update = 0;    // day number of the last run that changed the count
  uint16_t count_at_open = 0;  // record count when opened
  uint16_t aux_word = 0;       // carried unchanged
};

// The header of the 13 bytes at in, and the 13 bytes of a header.
rf_header rf_header_read(const uint8_t in[rf_header_size]);
void rf_header_write(const rf_header& h, uint8_t out[rf_header_size]);
// The header of a file's first n bytes; what a file shorter than a header lacks reads as zero.
rf_header rf_header_of(const uint8_t* bytes, size_t n);

// True when a record's first five bytes are all Ctrl-Z: it reads as empty, and a reader in
// record order ends the list there. Inside the counted records that is damage, not the end.
inline bool rf_record_empty(const uint8_t* record, uint16_t size) {
  if (size < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (record[i] != rf_ctrl_z) return false;
  return true;
}

// A file just created is a 384-byte image: its record 0, then Ctrl-Z to byte 383.
constexpr size_t rf_start_image = 384;
// Bytes after the last counted record that a sound file may hold: one end block, or the rest
// of the starting image.
inline uint64_t rf_tail_room(uint16_t size, uint16_t count) {
  return count == 1 && size < rf_start_image - rf_end_block ? rf_start_image - size : rf_end_block;
}

// What is wrong with a file of length bytes whose header gives record size `size` (13 to 384)
// and record count `count`, or nullptr when nothing is. tail holds the file's bytes from
// count × size on (tail_len of them, all there are up to rf_tail_room). Closing a file that
// fails this would write its end block over data, or grow it with records that were never
// written.
inline const char* rf_length_fault(uint16_t size, uint16_t count, uint64_t length,
                                   const uint8_t* tail, size_t tail_len) {
  if (count == 0) return "the header counts no records, not even itself";
  uint64_t data_end = static_cast<uint64_t>(count) * size;
  if (length < data_end) return "the header counts records past the end of the file";
  if (length - data_end > rf_tail_room(size, count))
    return "more than an end block follows the last counted record";
  for (size_t i = 0; i < tail_len; ++i)
    if (tail[i] != rf_ctrl_z) return "data follow the last counted record";
  return nullptr;
}

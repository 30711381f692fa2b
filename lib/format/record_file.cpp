// The header of a record file: its 13 bytes read and written.
#include "lib/format/record_file.h"

#include <cstring>

#include "pc/bytes.h"

// Converts between the 13 disk bytes and rf_header field by field, because the counter byte puts
// every word at an odd offset, where the struct's own alignment padding would not match; reader
// and writer must keep the same offsets.
rf_header rf_header_read(const uint8_t in[rf_header_size]) {
  rf_header h;
  h.update_count = in[0];
  h.record_size = pc::get_word(in + 1);
  h.record_count = pc::get_word(in + 3);
  h.reserved = pc::get_word(in + 5);
  h.last_update = pc::get_word(in + 7);
  h.count_at_open = pc::get_word(in + 9);
  h.aux_word = pc::get_word(in + 11);
  return h;
}

rf_header rf_header_of(const uint8_t* bytes, size_t n) {
  // Zeroed first, so with n = 4 record_count keeps its low byte and a zero high byte.
  uint8_t head[rf_header_size] = {};
  std::memcpy(head, bytes, n < sizeof head ? n : sizeof head);
  return rf_header_read(head);
}

void rf_header_write(const rf_header& h, uint8_t out[rf_header_size]) {
  out[0] = h.update_count;
  pc::put_word(out + 1, h.record_size);
  pc::put_word(out + 3, h.record_count);
  pc::put_word(out + 5, h.reserved);
  pc::put_word(out + 7, h.last_update);
  pc::put_word(out + 9, h.count_at_open);
  pc::put_word(out + 11, h.aux_word);
}

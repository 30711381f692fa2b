// Selection records read and written.
#include "lib/format/selection.h"

#include <cstring>

void sel_record_read(const uint8_t* record, size_t size, char* out) {
  size_t take = size < sel_record_size ? size : sel_record_size;
  std::memcpy(out, record, take);
  // A full 64-byte record puts this NUL at out[64], the 65th byte.
  out[take] = '\0';
}

void sel_record_write(const char* text, size_t len, uint8_t out[sel_record_size]) {
  // Must precede the copy, which ends by out[62] and leaves out[63] zero.
  std::memset(out, 0, sel_record_size);
  std::memcpy(out, text, len < sel_record_size - 1 ? len : sel_record_size - 1);
}

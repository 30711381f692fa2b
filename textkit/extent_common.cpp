// What SPLIT, RECOMBINE and BLOCK share: the reading of a typed count and the large block
// their copies stream through.
#include <cstdint>

#include "textkit/extent.h"
#include "textkit/extent_io.h"
#include "pc/dos.h"

int64_t count_of_text(const char* text, int64_t lowest, int64_t highest, bool plus_run) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || (plus_run && *p == '+')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || (!plus_run && *p == '+')) ++p;
  // Accumulated towards the sign's side, so that the far end of the range is reached exactly.
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    int digit = *p - '0';
    if (negative) {
      if (value < (lowest + digit) / 10) return lowest;
      value = value * 10 - digit;
    } else {
      if (value > (highest - digit) / 10) return highest;
      value = value * 10 + digit;
    }
  }
  return value;
}

uint8_t* extent_buffer() {
  static uint8_t* buffer = new uint8_t[extent_buffer_size];  // lives as long as the program
  return buffer;
}

bool write_all(int fd, const uint8_t* bytes, uint32_t count) {
  return count == 0 || pc::dos_write(fd, bytes, count) == static_cast<int32_t>(count);
}

// The reading of the counts typed at SPLIT and BLOCK.
#include <cstdint>

#include "textkit/extent.h"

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

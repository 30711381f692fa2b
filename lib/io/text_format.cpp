// printf-style formatting into a fixed buffer.
#include "lib/io/text_format.h"

#include <cstdio>

int text_vformat(char* buf, size_t size, const char* format, va_list args) {
  int n = std::vsnprintf(buf, size, format, args);
  if (n < 0) {  // what vsnprintf left in buf is unspecified: keep it from being shown
    buf[0] = '\0';
    return 0;
  }
  return static_cast<size_t>(n) < size ? n : static_cast<int>(size - 1);
}

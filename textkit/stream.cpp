// Block reads and writes through DOS handles, and the buffered byte streams over them.
#include "textkit/stream.h"

#include <cstring>

#include "pc/dos.h"

int32_t read_block(int fd, uint8_t* buf, uint32_t size) {
  uint32_t got = 0;
  while (got < size) {
    int32_t n = pc::dos_read(fd, buf + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  return static_cast<int32_t>(got);
}

bool write_block(int fd, const uint8_t* buf, uint32_t count) {
  if (count == 0) return true;  // a write of nothing would cut the file in DOS
  return pc::dos_write(fd, buf, count) == static_cast<int32_t>(count);
}

bool in_stream::refill() {
  if (failed) return false;
  int32_t n = read_block(fd, buf, size);
  pos = 0;
  len = n > 0 ? static_cast<uint32_t>(n) : 0;
  if (n < 0) failed = true;
  return len > 0;
}

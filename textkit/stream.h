// Streaming through DOS handles in large blocks, for every operation: whole blocks in and
// out with the first failure kept, and a byte reader with one byte of look-ahead.
#pragma once
#include <cstdint>

// Reads until size bytes or the end of the file: the count (0 at the end), or -1 when the
// read failed.
int32_t read_block(int fd, uint8_t* buf, uint32_t size);
// Writes all count bytes; false when the write failed or fell short (a full disk).
bool write_block(int fd, const uint8_t* buf, uint32_t count);

// Bytes of a handle through a caller's buffer.
struct in_stream {
  int fd;
  uint8_t* buf;
  uint32_t size;
  uint32_t pos = 0, len = 0;
  bool failed = false;  // a read failed; the stream reads as ended from then on

  // True while bytes remain (reading the next block when the buffer is used up).
  bool more() { return pos < len || refill(); }
  // The next byte, or -1 at the end of the file or after a failed read.
  int get() { return more() ? buf[pos++] : -1; }
  // The next byte without taking it, or -1 as get.
  int peek() { return more() ? buf[pos] : -1; }
  bool refill();
};

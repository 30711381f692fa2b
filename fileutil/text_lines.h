// Reading a text file the way the DOS C library's text mode gives it: line by line in pieces
// of a bounded length, CR LF read as one line end, the end at a Ctrl-Z, through a large buffer.
#pragma once
#include <cstdint>

class TextLines {
 public:
  explicit TextLines(int handle) : handle_(handle) {}
  // The next piece into out (size bytes with its NUL, at least 2): up to and including a line
  // feed, or size - 1 characters of a longer line. A NUL byte comes out as a blank, so the
  // piece is never cut short. Returns its length; 0 at the end of the file or a read error.
  int next(char* out, int size);

 private:
  int byte();  // the next byte, or -1 at the end
  int handle_;
  int pending_ = -1;  // a byte read ahead after a CR
  bool ended_ = false;
  int32_t len_ = 0, pos_ = 0;
  uint8_t buf_[16384];
};

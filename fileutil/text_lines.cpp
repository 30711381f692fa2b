// Text-mode line reading for viewing and printing.
#include "fileutil/text_lines.h"

#include "pc/dos.h"

namespace {
// Bytes are drawn from the buffer one at a time, and next builds its pieces from them, holding
// back at most one byte between calls.
constexpr int ctrl_z = 26;
}

int TextLines::byte() {
  if (pending_ >= 0) {
    const int b = pending_;
    pending_ = -1;
    return b;
  }
  if (ended_) return -1;
  if (pos_ == len_) {
    len_ = pc::dos_read(handle_, buf_, sizeof buf_);
    pos_ = 0;
    if (len_ <= 0) {
      len_ = 0;
      ended_ = true;
      return -1;
    }
  }
  const int b = buf_[pos_++];
  if (b == ctrl_z) {
    ended_ = true;
    return -1;
  }
  return b;
}

int TextLines::next(char* out, int size) {
  int n = 0;
  while (n < size - 1) {
    int b = byte();
    if (b < 0) break;
    if (b == '\r') {
      const int after = byte();
      if (after == '\n') {
        b = '\n';
      } else {
        // For CR CR LF the second CR waits here and pairs with the LF next time; -1 leaves nothing
        // pending.
        pending_ = after;
      }
    }
    out[n++] = b == 0 ? ' ' : static_cast<char>(b);
    if (b == '\n') break;
  }
  out[n] = '\0';
  return n;
}

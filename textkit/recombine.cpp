// RECOMBINE's copy: one file appended to the combined file up to its Ctrl-Z end mark.
#include <cstring>

#include "pc/dos.h"
#include "textkit/extent.h"
#include "textkit/extent_io.h"

namespace {

constexpr uint8_t ctrl_z = 26;

// Whether the bytes are all Ctrl-Z.
bool only_end_marks(const uint8_t* p, const uint8_t* end) {
  for (; p < end; ++p) {
    if (*p != ctrl_z) return false;
  }
  return true;
}

}  // namespace

extent_end recombine_add(int combined_fd, int add_fd, bool& all_taken) {
  all_taken = false;
  uint8_t* buf = extent_buffer();
  bool at_end_mark = false;
  for (;;) {
    int32_t got = pc::dos_read(add_fd, buf, extent_buffer_size);
    if (got < 0) return extent_end::read_error;
    if (got == 0) break;
    const uint8_t* end = buf + got;
    if (!at_end_mark) {
      auto* mark = static_cast<const uint8_t*>(std::memchr(buf, ctrl_z, static_cast<size_t>(got)));
      const uint8_t* stop = mark ? mark : end;
      if (!write_all(combined_fd, buf, static_cast<uint32_t>(stop - buf))) return extent_end::write_error;
      if (mark == nullptr) continue;
      at_end_mark = true;
      if (!only_end_marks(mark, end)) return extent_end::done;  // text after the mark stays behind
    } else if (!only_end_marks(buf, end)) {
      return extent_end::done;
    }
  }
  all_taken = true;
  return extent_end::done;
}

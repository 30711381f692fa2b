// BLOCK's copy: a file without its first n bytes.
#include "pc/dos.h"
#include "textkit/extent.h"
#include "textkit/extent_io.h"

extent_end block_copy(int src_fd, int out_fd, int64_t skip) {
  int64_t size = pc::dos_seek64(src_fd, 0, pc::seek_end);
  if (size < 0) return extent_end::read_error;
  if (skip >= size) return extent_end::done;  // at or past the end: the output stays empty
  if (pc::dos_seek64(src_fd, skip, pc::seek_set) < 0) return extent_end::read_error;
  uint8_t* buf = extent_buffer();
  for (;;) {
    int32_t got = pc::dos_read(src_fd, buf, extent_buffer_size);
    if (got < 0) return extent_end::read_error;
    if (got == 0) return extent_end::done;
    if (!write_all(out_fd, buf, static_cast<uint32_t>(got))) return extent_end::write_error;
  }
}

// ALLCAPS: a copy of the source with every letter in capitals.
#include "lib/screen/video.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"
#include "textkit/transforms.h"

void upper_block(uint8_t* data, uint32_t count) {
  // Without a branch per byte, so that the compiler can work on many bytes at once.
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t c = data[i];
    data[i] = static_cast<uint8_t>(c - ((static_cast<uint8_t>(c - 'a') < 26) << 5));
  }
}

namespace {

op_result allcaps_copy(int src_fd, int& out_fd) {
  int32_t n;
  while ((n = read_block(src_fd, tk.work_buf, work_buf_size)) > 0) {
    upper_block(tk.work_buf, static_cast<uint32_t>(n));
    if (!write_block(out_fd, tk.work_buf, static_cast<uint32_t>(n))) return op_result::write_error;
  }
  return n < 0 ? op_result::read_error : op_result::done;
}

const frame_op allcaps_op = {"Convert caps & lower to all caps", "Convert caps & lower to all caps",
                             &vid.attr_header_info, allcaps_copy, nullptr};

}  // namespace

void op_allcaps() { run_in_frame(allcaps_op); }

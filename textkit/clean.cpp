// CLEAN: a copy of the source in plain ASCII with CR LF line ends.
#include "lib/screen/video.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"
#include "textkit/transforms.h"

uint32_t clean_block(const uint8_t* in, uint32_t count, uint8_t* out, bool& lf_pending) {
  uint8_t* o = out;
  uint32_t i = 0;
  if (lf_pending && count > 0) {
    lf_pending = false;
    if (in[0] == '\n') i = 1;
  }
  for (; i < count; ++i) {
    uint8_t c = in[i] & 0x7F;
    if (c >= 32 || c == '\t') {
      *o++ = c;
    } else if (c == '\r' || c == '\n') {
      *o++ = '\r';
      *o++ = '\n';
      if (c == '\r') {
        if (i + 1 == count) {
          lf_pending = true;
        } else if (in[i + 1] == '\n') {
          ++i;
        }
      }
    }
  }
  return static_cast<uint32_t>(o - out);
}

namespace {

constexpr uint32_t clean_block_size = out_buf_size / 2;  // the output of a block fits tk.out_buf

op_result clean_copy(int src_fd, int& out_fd) {
  bool lf_pending = false;
  int32_t n;
  while ((n = read_block(src_fd, tk.work_buf, clean_block_size)) > 0) {
    uint32_t m = clean_block(tk.work_buf, static_cast<uint32_t>(n), tk.out_buf, lf_pending);
    if (!write_block(out_fd, tk.out_buf, m)) return op_result::write_error;
  }
  return n < 0 ? op_result::read_error : op_result::done;
}

const frame_op clean_op = {"Remove Non-ASCII Characters", "Remove Non-ASCII Characters",
                           &vid.attr_header, clean_copy, nullptr};

}  // namespace

void op_clean() { run_in_frame(clean_op); }

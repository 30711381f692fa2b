// BLOCK: a copy of the source without its first n bytes, n typed at the message bar.
#include <cstdint>

#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/extent.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"

op_result block_copy(int src_fd, int out_fd, int64_t skip) {
  int64_t size = pc::dos_seek64(src_fd, 0, pc::seek_end);
  if (size < 0) return op_result::read_error;
  if (skip >= size) return op_result::done;  // at or past the end: the output stays empty
  if (pc::dos_seek64(src_fd, skip, pc::seek_set) < 0) return op_result::read_error;
  int32_t got;
  while ((got = read_block(src_fd, tk.work_buf, work_buf_size)) > 0) {
    if (!write_block(out_fd, tk.work_buf, static_cast<uint32_t>(got)))
      return op_result::write_error;
  }
  return got < 0 ? op_result::read_error : op_result::done;
}

namespace {

// The count is read by DOS's line input, which stops taking keys at the room it is given.
constexpr int count_chars = 20;
static_assert(count_chars < msg_text_size);

op_result block_body(int src_fd, int& out_fd) {
  int64_t skip;
  do {
    msg_bar("How many characters to strip: ");
    pc::dos_read_line(tk.msg_text, count_chars + 1);
    skip = count_of_text(tk.msg_text, INT64_MIN, INT64_MAX, true);
  } while (skip < 0);
  return block_copy(src_fd, out_fd, skip);
}

const frame_op block_op = {"Strip block from from of file", "Strip block from from of file",
                           &vid.attr_header, block_body, nullptr};

}  // namespace

void op_block() { run_in_frame(block_op); }

// UNCAPS: a copy of a file typed in capitals in capitals and lower case, word by word, with
// the abbreviations of a mailing list kept in capitals; every word is shown on the screen too.
#include <cstring>

#include "lib/screen/video.h"
#include "textkit/frame.h"
#include "textkit/screen_out.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"
#include "textkit/uncaps.h"

namespace {

constexpr uint8_t ctrl_z = 26;

// A word at the end of a block is kept for the next one when it may still grow into one
// that a rule looks at; longer runs are cased up to their last byte (whose case waits for
// the byte after it).
constexpr uint32_t longest_kept = 64;
// Bytes after the text that the rules may read.
constexpr uint32_t slack = 8;

// The copy reads into tk.work_buf after the byte before the text (tk.work_buf[0]), cases the
// text in place and writes it to the file and the screen, a block at a time.
struct uncaps_copy {
  int src, dst;
  screen_out& screen;
  uint64_t* masks;                // tk.uncaps_masks: room for the word rules' bits
  uint8_t* before = tk.work_buf;  // the byte before the text, then the text
  uint8_t* text = tk.work_buf + 1;
  uint32_t capacity = work_buf_size - 1 - slack;
  uint32_t len = 0;    // bytes of text read and not yet written
  bool ended = false;  // the end of the file, a Ctrl-Z or a read error
  bool read_failed = false, write_failed = false;

  // Reads on after the text kept; a Ctrl-Z ends the text there.
  void read_on() {
    int32_t n = read_block(src, text + len, capacity - len);
    if (n < 0) read_failed = true;
    if (n <= 0) {
      ended = true;
      return;
    }
    const void* z = std::memchr(text + len, ctrl_z, static_cast<uint32_t>(n));
    if (z) {
      n = static_cast<int32_t>(static_cast<const uint8_t*>(z) - (text + len));
      ended = true;
    }
    len += static_cast<uint32_t>(n);
  }

  // How much of the text can be cased and written now: everything at the end, else all but a
  // word that the next block may go on (or the last byte of a long one).
  uint32_t ready() const {
    if (ended) return len;
    uint32_t start = len;
    while (start > 0 && len - start < longest_kept && uncaps_is_alnum(text[start - 1])) --start;
    if (start > 0 && len - start == longest_kept && uncaps_is_alnum(text[start - 1]))
      return len - 1;
    return start;
  }

  void write_out(const uint8_t* bytes, uint32_t n) {
    if (n == 0) return;
    if (!write_block(dst, bytes, n)) write_failed = true;
    screen.write(bytes, n);
  }

  void run() {
    before[0] = ' ';
    while (!ended && !write_failed) {
      read_on();
      uint32_t n = ready();
      std::memset(text + len, 0, slack);  // the end of the file is no letter
      bool starts_word = !uncaps_is_alnum(before[0]);
      uncaps_case(text, n);
      // At the end the last word reads as if a blank followed it, with zeros after; before
      // it, what follows the bytes cased decides no rule.
      if (ended) text[n] = ' ';
      uncaps_words(text, n, starts_word, masks);
      write_out(text, n);
      // The byte before the text kept, cased: what it is (letter, digit ...) is what counts.
      if (n > 0) before[0] = text[n - 1];
      std::memmove(text, text + n, len - n);
      len -= n;
    }
  }
};

op_result uncaps_body(int src_fd, int& out_fd) {
  screen_out& screen = tk.uncaps_screen;
  screen.len = 0;
  screen.escape_seen = false;
  screen.put('\n');
  uncaps_copy copy{src_fd, out_fd, screen, tk.uncaps_masks};
  copy.run();
  screen.flush();
  if (copy.read_failed) return op_result::read_error;
  return copy.write_failed ? op_result::write_error : op_result::done;
}

const frame_op uncaps_op = {"Convert all caps to caps & lower", "Convert all caps to caps & lower",
                            &vid.attr_header, uncaps_body, nullptr};

}  // namespace

void op_uncaps() { run_in_frame(uncaps_op); }

// TEST: counts a file's lines, words and characters and shows them.
#include "textkit/count.h"

#include <cinttypes>

#include "lib/dialogue/prompts.h"
#include "lib/screen/console.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"

namespace {

// Per byte: bit 0 set for the bytes that separate words, bit 1 for LF.
struct byte_classes {
  uint8_t of[256] = {};
  constexpr byte_classes() {
    for (uint8_t separator : {' ', '\t', '\r'}) of[separator] = 1;
    of[uint8_t{'\n'}] = 3;
  }
};
constexpr byte_classes classes;

}  // namespace

void count_block(text_counts& counts, const uint8_t* data, uint32_t count) {
  // Words are counted at their first byte: a non-separator after a separator (or at the start).
  uint32_t after_separator = counts.in_word ? 0 : 1;
  int64_t words = 0, lines = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t k = classes.of[data[i]];
    uint32_t separator = k & 1;
    words += after_separator & (separator ^ 1);
    lines += k >> 1;
    after_separator = separator;
  }
  counts.words += words;
  counts.lines += lines;
  counts.characters += count;
  if (count > 0) counts.in_word = after_separator == 0;
}

void op_test() {
  scr_clear_header();
  if (test_file_prompt() != 0) return;
  text_counts counts;
  int32_t n;
  while ((n = read_block(tk.src_fd, tk.work_buf, work_buf_size)) > 0)
    count_block(counts, tk.work_buf, static_cast<uint32_t>(n));
  if (n < 0) note_ending(op_result::read_error, pc::dos_handle_path(tk.src_fd), "");
  pc::dos_close(tk.src_fd);
  tk.src_fd = -1;
  con_locate(1, 5);
  con_printf("FILE: %s\n\n", tk.src_name);
  con_printf("%" PRId64 " lines\n", counts.lines);
  con_printf("%" PRId64 " words\n", counts.words);
  con_printf("%" PRId64 " characters\n", counts.characters);
  msg_bar(n < 0 ? "Disk read error. " : "");
  ask_any_key();
}

// Everything textkit keeps, in one place: tk. What an operation leaves for the next one (the
// names typed, the open handles, the message text, the printer routing) is a value reset as a
// whole; the large blocks the operations stream through are filled before every use and are
// never reset.
#pragma once
#include <cstdint>

#include "textkit/screen_out.h"

constexpr int name_size = 45;
constexpr int msg_text_size = 135;
constexpr uint32_t work_buf_size = 256 * 1024;
constexpr uint32_t out_buf_size = 256 * 1024;

// The state kept between operations; textkit_reset puts it back with `= {}`.
struct textkit_kept {
  char src_name[name_size] = {};  // the source name, kept between operations
  char out_name[name_size] = {};  // the output name, kept likewise
  int src_fd = -1;                // open source of the running operation, or -1
  int out_fd = -1;                // open output of the running operation, or -1
  // Built messages; the message box keeps pointing at its last text, so it lives here.
  char msg_text[msg_text_size] = {};
  bool view_to_printer = false;  // VIEW is sending the file to the printer
};

// The blocks an operation fills before it reads them: nothing in them outlives the operation,
// so a reset leaves them as they are (and costs no copy of their 600 KB).
struct textkit_blocks {
  // The shared work area: the read block of every operation (large, so that files stream).
  // Each block starts on a cache line.
  alignas(64) uint8_t work_buf[work_buf_size];
  // CLEAN's output: a block of work_buf half this size, cleaned (each byte at most two).
  alignas(64) uint8_t out_buf[out_buf_size];
  // UNCAPS: the letter-or-digit bit of each byte of a block, and the stream to its screen.
  uint64_t uncaps_masks[work_buf_size / 64 + 2];
  screen_out uncaps_screen;
};

struct textkit_state : textkit_kept, textkit_blocks {};

extern textkit_state tk;

// tk's kept state back to its start values; the blocks stay as they are.
inline void textkit_state_reset() { static_cast<textkit_kept&>(tk) = {}; }

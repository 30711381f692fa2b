// TEST's counting: lines (LF bytes), words (runs of bytes other than blank, tab, LF and CR)
// and characters (every byte, Ctrl-Z and NUL included), fed a block at a time.
#pragma once
#include <cstdint>

struct text_counts {
  int64_t lines = 0;
  int64_t words = 0;
  int64_t characters = 0;
  bool in_word = false;  // the last byte counted belongs to a word (carried across blocks)
};

// Adds the bytes of one block to the counts.
void count_block(text_counts& counts, const uint8_t* data, uint32_t count);

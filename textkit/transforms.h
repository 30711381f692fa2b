// The byte rules of CLEAN and ALLCAPS, a block at a time (the operations stream blocks of a
// file through them).
#pragma once
#include <cstdint>

// CLEAN: the high bit of every byte cleared; bytes of 32 and more and tabs kept; every line
// end (CR, LF or CR LF, compared before the high bit is cleared) made CR LF; other control
// bytes dropped. Writes at most 2 * count bytes to out and returns how many. lf_pending
// carries a CR that ended the previous block: an LF opening this block belongs to it.
uint32_t clean_block(const uint8_t* in, uint32_t count, uint8_t* out, bool& lf_pending);

// ALLCAPS: a-z to A-Z in place; every other byte unchanged.
void upper_block(uint8_t* data, uint32_t count);

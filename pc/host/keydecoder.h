// The one key decoder of the host backends: the bytes a terminal (or a script on standard
// input) sends become BIOS key words, scan code in the high byte and character in the low byte.
// Both the terminal and the headless backends use it, so a key means the same in both.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct KeyDecoder {
  // true (terminal): ESC followed by a letter or digit is the Alt key of it.
  // false (headless): only ESC [ and ESC O start sequences; ESC before any other byte is Esc.
  bool alt_prefix = false;
  // Bytes of an unfinished escape sequence or UTF-8 character; bounded, see kd_feed.
  uint8_t pending[24] = {};
  int pending_len = 0;
  bool skipping = false;  // inside an over-long CSI sequence: dropped up to its final byte
};

// Feeds bytes; every key they complete is appended to out. Unknown or broken sequences are
// dropped; nothing can make the decoder hold more than its fixed buffer.
void kd_feed(KeyDecoder& d, const uint8_t* bytes, size_t count, std::vector<uint16_t>& out);
// The input paused (terminal: nothing came within the escape delay) or ended: what is pending
// becomes keys (a lone ESC is Esc; a cut-off sequence is Esc and its bytes; a cut-off UTF-8
// character its bytes with scan code 0). Leaves the decoder empty.
void kd_flush(KeyDecoder& d, std::vector<uint16_t>& out);
// True while bytes wait for more input to be decoded.
bool kd_pending(const KeyDecoder& d);
// True while the pending bytes are a lone ESC (the terminal's short delay applies; a started
// sequence gets a longer one).
bool kd_lone_esc(const KeyDecoder& d);

// The key word of a single byte below 128 as the PC keyboard produces it: printable ASCII with
// its scan code, Ctrl letters with the letter's scan code, Enter for CR and LF, Backspace for
// 8 and 127, Tab, Esc. Bytes from 128 give scan code 0.
uint16_t kd_key_of_byte(uint8_t byte);

}  // namespace pc

// Text for the screen gathered into a buffer and handed to the teletype a buffer at a time,
// as con_puts would write it (a line feed goes out as CR LF; a NUL ends nothing and is not
// shown). A buffer that scrolls the whole screen away is cut to the part that can still be
// seen, so that a long stream costs what its last screens cost; the screen ends the same.
#pragma once
#include <cstdint>

struct screen_out {
  static constexpr uint32_t size = 64 * 1024;
  uint8_t buf[size + 2];
  uint32_t len = 0;
  bool escape_seen = false;  // a terminal sequence may be open in the teletype

  void put(uint8_t c) {
    if (len >= size) flush();
    if (c == '\n') buf[len++] = '\r';
    if (c != 0) buf[len++] = c;
  }
  // put of every byte, leaving out (after what is buffered is shown) the part of a long
  // text that scrolls off the screen.
  void write(const uint8_t* text, uint32_t count);
  void flush();
};

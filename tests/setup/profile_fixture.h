// Profiles for setup's tests, one per terminal kind. Every byte setup does not edit holds a
// pattern byte of its own, so a write that disturbs any of them shows in a byte compare.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "lib/io/profile.h"

namespace setup_fixture {

// The kind byte of the custom terminal below (ESC, so it is none of I, H, A, W).
constexpr char custom = 27;

// kind: 'I', 'H', 'A', 'W', or custom: a TeleVideo-like terminal addressed with ESC '=' row+32
// col+32, cleared with ESC '*', without a clear-line sequence (lines cleared with spaces up to
// its 80 columns).
inline Profile profile_of(char kind) {
  Profile p;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&p);
  for (int i = 0; i < profile_size; ++i) bytes[i] = static_cast<uint8_t>(0x80 + i * 37);
  switch (kind) {
    case 'H': std::memcpy(p.clear_line, "\x1bK\0", 4); break;
    case 'A':
    case 'W': std::memcpy(p.clear_line, "\x1b[K", 4); break;
    case custom:
      std::memcpy(p.clear_line, "xy\0", 4);  // printable: not a sequence, spaces instead
      p.addr_length = 4;
      p.row_pos = 2;
      p.col_pos = 3;
      std::memcpy(p.terminal, "\x1b=  ", 4);
      std::memcpy(p.clear_screen, "\x1b*", 3);
      break;
    default: break;
  }
  p.terminal[0] = kind;
  p.screen_width = 80;
  p.data_drive = 'C';
  p.system_date = 32153;  // 12 JAN 88
  p.monitor_type = 'C';
  p.contrast = 'H';
  p.lineprinter = 1;
  p.margin = 5;
  p.printer_width = 80;
  p.page_depth = 60;
  p.page_gap = 6;
  p.line_end = 'B';
  p.page_end = 'F';
  return p;
}

inline std::string bytes_of(const Profile& p) {
  return std::string(reinterpret_cast<const char*>(&p), sizeof p);
}

}  // namespace setup_fixture

// Byte helpers shared by every layer: ASCII letter case by the PC's own rule (only a-z and A-Z
// change, whatever the host's locale; bytes 128-255 are never letters) and the little-endian
// 16-bit words of the DOS file formats. Header only, so the tools beside the suite use it too.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

template <typename C>
constexpr bool ascii_is_lower(C c) {
  return c >= 'a' && c <= 'z';
}
template <typename C>
constexpr bool ascii_is_upper(C c) {
  return c >= 'A' && c <= 'Z';
}
template <typename C>
constexpr bool ascii_is_letter(C c) {
  return ascii_is_lower(c) || ascii_is_upper(c);
}
template <typename C>
constexpr bool ascii_is_digit(C c) {
  return c >= '0' && c <= '9';
}

// c with a-z made A-Z (ascii_upper) or A-Z made a-z (ascii_lower); anything else, key values
// above 255 and negative ones included, comes back as it is, in the type it came in.
template <typename C>
constexpr C ascii_upper(C c) {
  return ascii_is_lower(c) ? static_cast<C>(c - 'a' + 'A') : c;
}
template <typename C>
constexpr C ascii_lower(C c) {
  return ascii_is_upper(c) ? static_cast<C>(c - 'A' + 'a') : c;
}

// The text with every a-z made A-Z.
inline std::string ascii_upper_text(std::string text) {
  for (char& c : text) c = ascii_upper(c);
  return text;
}

// The 16-bit little-endian word at p, and p's two bytes set to w.
constexpr uint16_t get_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
constexpr void put_word(uint8_t* p, uint16_t w) {
  p[0] = static_cast<uint8_t>(w & 0xFF);
  p[1] = static_cast<uint8_t>(w >> 8);
}

}  // namespace pc

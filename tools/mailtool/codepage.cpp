// The PC character set (code page 437) beside UTF-8: mail records hold CP437 bytes, CSV files
// today are mostly UTF-8.
#include <cstdint>

#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// Unicode code points of CP437 bytes 128 to 255.
const uint16_t high_half[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The next code point of UTF-8 text at i, or -1 for a malformed sequence.
long next_code_point(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b = byte(i);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) return -1;
  long cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static const long least[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += extra + 1;
  return cp;
}

void put_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The PC byte of a code point, or '?' (and *lossy set) when the PC set lacks it.
char cp437_of(long cp, bool* lossy) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (int k = 0; k < 128; ++k)
    if (high_half[k] == cp) return static_cast<char>(0x80 + k);
  if (lossy) *lossy = true;
  return '?';
}

// Unicode code points of Windows-1252 bytes 128 to 159 (0 where the code page has none);
// bytes 160 to 255 are the Latin-1 code points of the same value.
const uint16_t windows1252_low[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

bool is_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();)
    if (next_code_point(text, i) < 0) return false;
  return true;
}

std::string utf8_to_cp437(const std::string& text, bool* lossy) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    long cp = next_code_point(text, i);
    if (cp < 0) {  // not UTF-8 after all: the byte as it is
      out += text[i++];
      continue;
    }
    out += cp437_of(cp, lossy);
  }
  return out;
}

std::string windows1252_to_cp437(const std::string& text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    uint8_t b = static_cast<uint8_t>(c);
    long cp = b >= 0x80 && b < 0xA0 ? windows1252_low[b - 0x80] : b;
    out += cp ? cp437_of(cp, lossy) : cp437_of(0xFFFD, lossy);
  }
  return out;
}

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    uint8_t b = static_cast<uint8_t>(c);
    put_utf8(out, b < 0x80 ? b : high_half[b - 0x80]);
  }
  return out;
}

}  // namespace mailbuild

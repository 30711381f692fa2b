// The PC character set (code page 437) beside UTF-8: mail records hold CP437 bytes, CSV files
// today are mostly UTF-8. The table itself is the PC's (pc/host/cp437).
#include <cstdint>

#include "pc/bytes.h"
#include "pc/host/cp437.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// The next code point of UTF-8 text at i, or -1 for a malformed sequence.
long next_code_point(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b = byte(i);
  int extra = b < 0x80             ? 0
              : (b & 0xE0) == 0xC0 ? 1
              : (b & 0xF0) == 0xE0 ? 2
              : (b & 0xF8) == 0xF0 ? 3
                                   : -1;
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

// The PC byte of a code point, or '?' (and *lossy set) when the PC set lacks it.
char cp437_of(long cp, bool* lossy) {
  if (cp < 0x80) return static_cast<char>(cp);
  int byte = pc::cp437_high_from_unicode(static_cast<char32_t>(cp));
  if (byte >= 0) return static_cast<char>(byte);
  if (lossy) *lossy = true;
  return '?';
}

// Unicode code points of Windows-1252 bytes 128 to 159 (0 where the code page has none);
// bytes 160 to 255 are the Latin-1 code points of the same value.
const uint16_t windows1252_low[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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

char cp437_base_letter(uint8_t byte) {
  // The accented letters of the PC set, 128 (Ç) to 165 (Ñ), by their base letter; the signs
  // among them (¢ £ ¥ ₧ ƒ, 155 to 159) are none. ß (225) is an S.
  static const char accented[] = "CUEAAAACEEEIIIAAEAAOOOUUYOU.....AIOUNN";
  if (pc::ascii_is_letter(byte)) return static_cast<char>(pc::ascii_upper(byte));
  if (byte >= 128 && byte <= 165 && accented[byte - 128] != '.') return accented[byte - 128];
  return byte == 225 ? 'S' : 0;
}

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    uint8_t b = static_cast<uint8_t>(c);
    // Bytes below 128 stay ASCII, control characters too: text, not glyphs on a screen.
    if (b < 0x80)
      out += c;
    else
      pc::cp437_append_utf8(out, b);
  }
  return out;
}

}  // namespace mailbuild

// The key decoder: a byte-at-a-time state machine over tables built from the PC keyboard's
// scan codes and the key sequences of xterm-like terminals (CSI and SS3 forms, the xterm
// modifier parameter, the rxvt and Linux console variants).
#include "pc/host/keydecoder.h"

#include "pc/bytes.h"
#include "pc/host/cp437.h"
#include "pc/keys.h"

namespace pc {
namespace {

constexpr uint8_t esc = 0x1B;

// The keys that sequences name, with the BIOS words of the key alone and with Shift, Ctrl
// and Alt (enhanced keyboard). Shift leaves the grey keys as they are.
enum Named : uint8_t {
  k_none,
  k_home,
  k_up,
  k_pgup,
  k_left,
  k_right,
  k_end,
  k_down,
  k_pgdn,
  k_ins,
  k_del,
  k_f1,
  k_f2,
  k_f3,
  k_f4,
  k_f5,
  k_f6,
  k_f7,
  k_f8,
  k_f9,
  k_f10,
  k_f11,
  k_f12,
  k_shift_tab,
};
struct Words {
  uint16_t plain, shift, ctrl, alt;
};
constexpr Words words_of[] = {
    {0, 0, 0, 0},
    {0x4700, 0x4700, 0x7700, 0x9700},
    {0x4800, 0x4800, 0x8D00, 0x9800},
    {0x4900, 0x4900, 0x8400, 0x9900},
    {0x4B00, 0x4B00, 0x7300, 0x9B00},
    {0x4D00, 0x4D00, 0x7400, 0x9D00},
    {0x4F00, 0x4F00, 0x7500, 0x9F00},
    {0x5000, 0x5000, 0x9100, 0xA000},
    {0x5100, 0x5100, 0x7600, 0xA100},
    {0x5200, 0x5200, 0x9200, 0xA200},
    {0x5300, 0x5300, 0x9300, 0xA300},
    {0x3B00, 0x5400, 0x5E00, 0x6800},
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00},
    {0x8600, 0x8800, 0x8A00, 0x8C00},
    {0x0F00, 0x0F00, 0x0F00, 0x0F00},
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
enum Mod : uint8_t { mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8 };

uint16_t word_of(Named key, unsigned mods) {
  const Words& w = words_of[key];
  if (mods & mod_ctrl) return w.ctrl;
  if (mods & (mod_alt | mod_meta)) return w.alt;
  if (mods & mod_shift) return w.shift;
  return w.plain;
}

// CSI and SS3 sequences that end in a letter.
Named named_of_final(uint8_t final) {
  switch (final) {
    case 'A': return k_up;
    case 'B': return k_down;
    case 'C': return k_right;
    case 'D': return k_left;
    case 'H': return k_home;
    case 'F': return k_end;
    case 'P': return k_f1;
    case 'Q': return k_f2;
    case 'R': return k_f3;
    case 'S': return k_f4;
    case 'Z': return k_shift_tab;
    default: return k_none;
  }
}

// CSI n ~ (and the rxvt forms n ^, n $, n @).
Named named_of_number(unsigned n) {
  static constexpr Named table[] = {
      k_none, k_home, k_ins, k_del, k_end,  k_pgup, k_pgdn, k_home, k_end,
      k_none, k_none, k_f1,  k_f2,  k_f3,   k_f4,   k_f5,   k_none, k_f6,
      k_f7,   k_f8,   k_f9,  k_f10, k_none, k_f11,  k_f12,
  };
  return n < sizeof table / sizeof table[0] ? table[n] : k_none;
}

// The parameters of a sequence: up to two numbers; false for anything else (private markers,
// intermediates, more numbers), which no key of the PC sends.
bool parse_params(const uint8_t* p, int len, unsigned& first, unsigned& second) {
  unsigned values[2] = {0, 0};
  int index = 0;
  for (int i = 0; i < len; ++i) {
    if (p[i] == ';') {
      if (++index > 1) return false;
    } else if (ascii_is_digit(p[i])) {
      if (values[index] > 1000) return false;
      values[index] = values[index] * 10 + (p[i] - '0');
    } else {
      return false;
    }
  }
  first = values[0];
  second = values[1];
  return true;
}

unsigned mods_of(unsigned param) { return param > 1 ? (param - 1) & 0x0F : 0; }

uint16_t decode_csi(const uint8_t* params, int len, uint8_t final) {
  unsigned first = 0, second = 0;
  if (!parse_params(params, len, first, second)) return 0;
  switch (final) {
    case '~': return word_of(named_of_number(first), mods_of(second));
    case '^': return word_of(named_of_number(first), mod_ctrl);
    case '$': return word_of(named_of_number(first), mod_shift);
    case '@': return word_of(named_of_number(first), mod_ctrl | mod_shift);
    case 'a': return word_of(k_up, mod_shift);
    case 'b': return word_of(k_down, mod_shift);
    case 'c': return word_of(k_right, mod_shift);
    case 'd': return word_of(k_left, mod_shift);
    default: return word_of(named_of_final(final), mods_of(second ? second : first));
  }
}

uint16_t decode_ss3(const uint8_t* params, int len, uint8_t final) {
  unsigned first = 0, second = 0;
  if (!parse_params(params, len, first, second)) return 0;
  unsigned mods = mods_of(second ? second : first);
  switch (final) {
    case 'a': return word_of(k_up, mod_ctrl);
    case 'b': return word_of(k_down, mod_ctrl);
    case 'c': return word_of(k_right, mod_ctrl);
    case 'd': return word_of(k_left, mod_ctrl);
    case 'M': return kd_key_of_byte('\r');
    case 'X': return kd_key_of_byte('=');
    default: break;
  }
  if (final >= 'j' && final <= 'y')
    return kd_key_of_byte(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));
  return word_of(named_of_final(final), mods);
}

// Alt and a letter or a digit row key, as the terminal sends them (ESC before the key).
uint16_t alt_word(uint8_t b) {
  if (ascii_is_letter(b)) return static_cast<uint16_t>(scan_of_char[b] << 8);
  if (b >= '1' && b <= '9') return static_cast<uint16_t>((0x78 + (b - '1')) << 8);
  if (b == '0') return 0x8100;
  if (b == '-') return 0x8200;
  if (b == '=') return 0x8300;
  return 0;
}

int utf8_length(uint8_t lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

// Whether b may follow the bytes already pending in a UTF-8 character (no overlong forms,
// no surrogates, nothing past U+10FFFF).
bool utf8_continues(const KeyDecoder& d, uint8_t b) {
  if ((b & 0xC0) != 0x80) return false;
  if (d.pending_len != 1) return true;
  switch (d.pending[0]) {
    case 0xE0: return b >= 0xA0;
    case 0xED: return b < 0xA0;
    case 0xF0: return b >= 0x90;
    case 0xF4: return b < 0x90;
    default: return true;
  }
}

char32_t utf8_value(const KeyDecoder& d) {
  static constexpr uint8_t lead_mask[5] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t cp = d.pending[0] & lead_mask[d.pending_len];
  for (int i = 1; i < d.pending_len; ++i) cp = (cp << 6) | (d.pending[i] & 0x3F);
  return cp;
}

void push(KeyDecoder& d, uint8_t b) { d.pending[d.pending_len++] = b; }
void clear(KeyDecoder& d) { d.pending_len = 0; }

void emit_pending_bytes(KeyDecoder& d, int from, std::vector<uint16_t>& out) {
  for (int i = from; i < d.pending_len; ++i) out.push_back(kd_key_of_byte(d.pending[i]));
}

void take(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out);

void start(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
  if (b == esc || (b >= 0xC2 && b <= 0xF4)) {
    push(d, b);
    return;
  }
  out.push_back(kd_key_of_byte(b));
}

void esc_first(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
  if (b == '[' || b == 'O') {
    push(d, b);
    return;
  }
  uint16_t alt = d.alt_prefix ? alt_word(b) : 0;
  clear(d);
  if (alt) {
    out.push_back(alt);
    return;
  }
  out.push_back(key::esc);
  start(d, b, out);
}

void esc_sequence(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
  bool csi = d.pending[1] == '[';
  // The Linux console's F1-F5: ESC [ [ A .. E.
  if (csi && d.pending_len == 2 && b == '[') {
    push(d, b);
    return;
  }
  if (csi && d.pending_len == 3 && d.pending[2] == '[') {
    clear(d);
    if (b >= 'A' && b <= 'E')
      out.push_back(word_of(static_cast<Named>(k_f1 + (b - 'A')), 0));
    else if (b < 0x40 || b > 0x7E)
      start(d, b, out);
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    if (d.pending_len < static_cast<int>(sizeof d.pending)) {
      push(d, b);
    } else {
      clear(d);
      d.skipping = true;
    }
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    uint16_t w = csi ? decode_csi(d.pending + 2, d.pending_len - 2, b)
                     : decode_ss3(d.pending + 2, d.pending_len - 2, b);
    // No terminal sends an unknown ESC O letter: it was Esc and two keys typed (headless).
    if (!w && !csi && d.pending_len == 2) {
      out.push_back(key::esc);
      out.push_back(kd_key_of_byte('O'));
      out.push_back(kd_key_of_byte(b));
    }
    clear(d);
    if (w) out.push_back(w);
    return;
  }
  // A control or high byte inside a sequence: the sequence was broken off; the byte counts.
  clear(d);
  start(d, b, out);
}

void utf8_next(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
  if (!utf8_continues(d, b)) {
    emit_pending_bytes(d, 0, out);
    clear(d);
    start(d, b, out);
    return;
  }
  push(d, b);
  if (d.pending_len < utf8_length(d.pending[0])) return;
  int byte = cp437_high_from_unicode(utf8_value(d));
  clear(d);
  if (byte >= 0) out.push_back(static_cast<uint16_t>(byte));
}

void take(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
  if (d.skipping) {
    if (b >= 0x20 && b <= 0x7E) {
      d.skipping = b < 0x40;
      return;
    }
    d.skipping = false;
  }
  if (d.pending_len == 0)
    start(d, b, out);
  else if (d.pending[0] != esc)
    utf8_next(d, b, out);
  else if (d.pending_len == 1)
    esc_first(d, b, out);
  else
    esc_sequence(d, b, out);
}

}  // namespace

uint16_t kd_key_of_byte(uint8_t b) {
  if (b == 0x7F) return key::backspace;  // terminals send DEL for the Backspace key
  return key_word_of_char(b);
}

void kd_feed(KeyDecoder& d, const uint8_t* bytes, size_t count, std::vector<uint16_t>& out) {
  for (size_t i = 0; i < count; ++i) take(d, bytes[i], out);
}

void kd_flush(KeyDecoder& d, std::vector<uint16_t>& out) {
  if (d.pending_len > 0 && d.pending[0] == esc) {
    out.push_back(key::esc);
    emit_pending_bytes(d, 1, out);
  } else {
    emit_pending_bytes(d, 0, out);
  }
  clear(d);
  d.skipping = false;
}

bool kd_pending(const KeyDecoder& d) { return d.pending_len > 0 || d.skipping; }

bool kd_lone_esc(const KeyDecoder& d) { return d.pending_len == 1 && d.pending[0] == esc; }

}  // namespace pc

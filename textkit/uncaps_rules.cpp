// UNCAPS's rules over a whole block at a time: the case of every byte from the bytes beside it
// (16 at once where the processor can), the words found from bit masks of the letters and
// digits, and the abbreviations looked up in a perfect hash of their packed letters.
#include <cstring>

#include "textkit/uncaps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The byte c as reading stores it, from the byte before it and the byte after it in the file.
// A word's first byte (after a byte that is no letter or digit) is a capital, but a small
// letter after an apostrophe when no letter follows (DON'T); inside a word a letter is small,
// but a capital after a digit when no letter follows (12B).
uint8_t stored_byte(uint8_t before, uint8_t c, uint8_t after) {
  uint8_t was = uncaps_classes.of[before];
  bool letter_after = uncaps_classes.of[after] & uncaps_letter;
  bool capital = was & (uncaps_letter | uncaps_digit) ? was == uncaps_digit && !letter_after
                                                      : was != uncaps_apostrophe || letter_after;
  if (!(uncaps_classes.of[c] & uncaps_letter)) return c;
  return capital ? c & 0xDF : c | 0x20;
}

#if defined(__SSE2__)
// Per byte, 0xFF where the bytes of v lie in [low, low + count), else 0.
__m128i in_range(__m128i v, char low, int count) {
  __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - low)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
}
__m128i letters(__m128i v) { return in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26); }
__m128i digits(__m128i v) { return in_range(v, '0', 10); }

// stored_byte for the 16 bytes c, the 16 before them ending in `earlier` (lane 15 the byte
// before c's first) and the 16 after their first.
__m128i stored_16(__m128i earlier, __m128i c, __m128i after) {
  __m128i before = _mm_or_si128(_mm_slli_si128(c, 1), _mm_srli_si128(earlier, 15));
  __m128i before_digit = digits(before);
  __m128i before_alnum = _mm_or_si128(letters(before), before_digit);
  __m128i no_letter_after = _mm_xor_si128(letters(after), _mm_set1_epi8(-1));
  __m128i before_apostrophe = _mm_cmpeq_epi8(before, _mm_set1_epi8('\''));
  __m128i starts = _mm_andnot_si128(
      _mm_or_si128(before_alnum, _mm_and_si128(before_apostrophe, no_letter_after)),
      _mm_set1_epi8(-1));
  __m128i capital = _mm_or_si128(starts, _mm_and_si128(before_digit, no_letter_after));
  __m128i small = _mm_or_si128(c, _mm_set1_epi8(0x20));
  __m128i big = _mm_and_si128(c, _mm_set1_epi8(static_cast<char>(0xDF)));
  __m128i cased = _mm_or_si128(_mm_and_si128(capital, big), _mm_andnot_si128(capital, small));
  __m128i letter = letters(c);
  return _mm_or_si128(_mm_and_si128(letter, cased), _mm_andnot_si128(letter, c));
}

// Bit i set when text[i] is a letter or a digit, for the 16 bytes at text.
uint64_t alnum_bits_16(const uint8_t* text) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  return static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(letters(v), digits(v))));
}
#endif

// ---- the abbreviations: a perfect hash of the word's letters and length ----

// A word's key: its two or three letters as stored and its length in the top byte.
constexpr uint32_t word_key(const char* w, uint32_t letters) {
  uint32_t key = letters << 24;
  for (uint32_t i = 0; i < letters; ++i)
    key |= static_cast<uint32_t>(static_cast<uint8_t>(w[i])) << (8 * i);
  return key;
}

// What a listed word does: bits to flip (bit 5 of a letter changes its case) in its first
// three bytes, or, when its delimiter is `when` or `when2`, the other flips given.
constexpr uint32_t none = 0x100;  // matches no delimiter
struct word_action {
  uint32_t key = 0;  // 0: an empty slot (a key always has its length)
  uint32_t flip = 0;
  uint32_t when = none, flip_when = 0;
  uint32_t when2 = none, flip_when2 = 0;
};

constexpr uint32_t second = 0x2000, third = 0x200000, first = 0x20;

constexpr word_action listed_words[] = {
    // two letters: the second a capital (SE, SW ... IV); OF small; AT small before a blank,
    // and AT& keeps its T (AT&T)
    {word_key("Se", 2), second},
    {word_key("Sw", 2), second},
    {word_key("Ne", 2), second},
    {word_key("Nw", 2), second},
    {word_key("Us", 2), second},
    {word_key("Gm", 2), second},
    {word_key("Rr", 2), second},
    {word_key("Po", 2), second},
    {word_key("Ii", 2), second},
    {word_key("Iv", 2), second},
    {word_key("Of", 2), first},
    {word_key("At", 2), 0, ' ', first, '&', second},
    // three letters in capitals; AND small; ATT in capitals but before a full stop
    {word_key("Ibm", 3), second | third},
    {word_key("Itt", 3), second | third},
    {word_key("Ite", 3), second | third},
    {word_key("Iii", 3), second | third},
    {word_key("Usx", 3), second | third},
    {word_key("Usa", 3), second | third},
    {word_key("Usn", 3), second | third},
    {word_key("Gte", 3), second | third},
    {word_key("Rfd", 3), second | third},
    {word_key("Rca", 3), second | third},
    {word_key("Cpa", 3), second | third},
    {word_key("Dhl", 3), second | third},
    {word_key("Dds", 3), second | third},
    {word_key("Dxc", 3), second | third},
    {word_key("Apo", 3), second | third},
    {word_key("Att", 3), second | third, '.', 0},
    {word_key("And", 3), first},
};

constexpr uint32_t slot_bits = 7;
constexpr uint32_t slot_of(uint32_t key, uint32_t multiplier) {
  return (key * multiplier) >> (32 - slot_bits);
}

// The first odd multiplier that gives every listed word a slot of its own.
constexpr uint32_t perfect_multiplier() {
  for (uint32_t m = 0x9E3779B1u;; m += 2) {
    bool taken[1u << slot_bits] = {};
    bool clash = false;
    for (const word_action& w : listed_words) {
      uint32_t s = slot_of(w.key, m);
      clash = clash || taken[s];
      taken[s] = true;
    }
    if (!clash) return m;
  }
}
constexpr uint32_t multiplier = perfect_multiplier();

struct word_table {
  word_action slots[1u << slot_bits];
};
constexpr word_table make_table() {
  word_table t{};
  for (const word_action& w : listed_words) t.slots[slot_of(w.key, multiplier)] = w;
  return t;
}
constexpr word_table table = make_table();

uint32_t load4(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint32_t is_small(uint8_t c) { return static_cast<uint8_t>(c - 'a') < 26; }
uint32_t is_vowel(uint8_t c) {
  uint32_t from_a = static_cast<uint8_t>((c & 0xDF) - 'A');
  return from_a < 26 && (0x104111u >> from_a & 1);  // A E I O U
}

// The bits to flip in w[0, 4) for the abbreviations, for the word at w of `run` letters and
// digits and its delimiter w[run]: one look-up in the table, and no branch that the letters
// decide (in a text of short words it would be guessed wrong at every other word).
uint32_t abbreviation_flips(const uint8_t* w, uint32_t run) {
  // A word of other length than 2 or 3 has a key in no slot.
  uint32_t length = run < 4 ? run : 4;
  uint32_t letters = 0xFFFFu | ((0u - (run == 3)) & 0xFF0000u);  // the third byte for three
  uint32_t key = (load4(w) & letters) | length << 24;
  const word_action& a = table.slots[slot_of(key, multiplier)];
  uint32_t delimiter = w[run < 3 ? run : 3];
  uint32_t flip = delimiter == a.when ? a.flip_when : delimiter == a.when2 ? a.flip_when2 : a.flip;
  return flip & (0u - (a.key == key));
}

// The bits to flip for a word of three letters or more that begins with M: McDONALD,
// MacDONALD, but MACHINE and MACKIE. No other rule applies to it.
uint32_t mc_mac_flips(const uint8_t* w) {
  if (w[1] == 'c') return is_small(w[2]) << 21;
  bool mac = w[1] == 'a' && w[2] == 'c' && !is_vowel(w[3]) && w[4] != 'i' && w[4] != 'a';
  return (mac ? is_small(w[3]) : 0) << 29;
}

// Bits of the letters and digits of text[0, n) into masks (bit i of masks[i / 64]), the
// bits past n clear, and one more word of clear bits after them.
void alnum_masks(const uint8_t* text, uint32_t n, uint64_t* masks) {
  uint32_t words = (n + 63) / 64;
  for (uint32_t k = 0; k <= words; ++k) masks[k] = 0;
  uint32_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) masks[i / 64] |= alnum_bits_16(text + i) << (i % 64);
#endif
  for (; i < n; ++i) masks[i / 64] |= static_cast<uint64_t>(uncaps_is_alnum(text[i])) << (i % 64);
}

// text[0, count) ^= flips[0, count): a stretch of 64 bytes in eight words.
void apply_flips(uint8_t* text, const uint8_t* flips, uint32_t count) {
  if (count < 64) {
    for (uint32_t i = 0; i < count; ++i) text[i] ^= flips[i];
    return;
  }
  for (uint32_t i = 0; i < 64; i += 8) {
    uint64_t t, f;
    std::memcpy(&t, text + i, 8);
    std::memcpy(&f, flips + i, 8);
    t ^= f;
    std::memcpy(text + i, &t, 8);
  }
}

}  // namespace

void uncaps_case(uint8_t* text, uint32_t n) {
  // In place: casing keeps every byte's class (letter, digit, apostrophe or other), so a
  // byte before may be read already cased; the bytes after are read before they are.
  uint32_t i = 0;
#if defined(__SSE2__)
  __m128i earlier = _mm_slli_si128(_mm_cvtsi32_si128(text[-1]), 15);
  for (; i + 16 <= n; i += 16) {
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + i), stored_16(earlier, c, after));
    earlier = c;
  }
#endif
  for (; i < n; ++i) {
    uint8_t* at = text + i;
    at[0] = stored_byte(at[-1], at[0], at[1]);
  }
}

void uncaps_words(uint8_t* text, uint32_t n, bool starts_word, uint64_t* masks) {
  alnum_masks(text, n, masks);
  // The flips of a stretch of 64 bytes are gathered apart and applied to it together: a
  // word's bytes written back just before the next word is read would stall that read. A
  // word's flips lie inside the word, so each word's four may overwrite what the word before
  // left past its end; the last word's may reach into the next stretch.
  uint8_t flips[64 + 4] = {};
  uint64_t before = starts_word ? 0 : 1;  // bit 0: the byte before text[0] is a letter or digit
  for (uint32_t base = 0; base < n; base += 64) {
    uint64_t m = masks[base / 64];
    uint64_t gaps = ~m, next_gaps = ~masks[base / 64 + 1];
    uint64_t starts = m & ~(m << 1 | before);
    before = m >> 63;
    while (starts) {
      uint32_t offset = static_cast<uint32_t>(__builtin_ctzll(starts));
      starts &= starts - 1;
      // The gaps from the word on; past 63 the length no longer matters (only the M rule).
      uint64_t ahead = gaps >> offset | (next_gaps << 1) << (63 - offset) | uint64_t{1} << 63;
      uint32_t run = static_cast<uint32_t>(__builtin_ctzll(ahead));
      const uint8_t* w = text + base + offset;
      uint32_t f = w[0] == 'M' && run >= 3 ? mc_mac_flips(w) : abbreviation_flips(w, run);
      std::memcpy(flips + offset, &f, 4);
    }
    apply_flips(text + base, flips, n - base < 64 ? n - base : 64);
    std::memcpy(flips, flips + 64, 4);
    std::memset(flips + 4, 0, 64);
  }
}

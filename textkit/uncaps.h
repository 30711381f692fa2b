// UNCAPS's rules over a block of text: the case of each byte, then the word rules.
#pragma once
#include <cstdint>

// What UNCAPS tells bytes apart by: letters (A-Z, a-z), digits, the apostrophe, the rest.
enum : uint8_t { uncaps_letter = 1, uncaps_digit = 2, uncaps_apostrophe = 4 };
struct uncaps_class_table {
  uint8_t of[256];
};
constexpr uncaps_class_table make_uncaps_classes() {
  uncaps_class_table t{};
  for (int c = 0; c < 256; ++c)
    t.of[c] = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? uncaps_letter
              : (c >= '0' && c <= '9')                           ? uncaps_digit
              : c == '\''                                        ? uncaps_apostrophe
                                                                 : 0;
  return t;
}
inline constexpr uncaps_class_table uncaps_classes = make_uncaps_classes();
inline bool uncaps_is_alnum(uint8_t c) {
  return uncaps_classes.of[c] & (uncaps_letter | uncaps_digit);
}

// The bytes text[0, n) made as reading stores them (first bytes of words in capitals, the
// rest small, with the digit and apostrophe rules), in place. text[-1] is the byte before
// (a blank at the start of the file) and text[n] the byte after (0 at the end of the file):
// both must be readable.
void uncaps_case(uint8_t* text, uint32_t n);

// The word rules (Mc and Mac names, the abbreviations, OF, AT and AND) on every word that
// starts in text[0, n), text as uncaps_case left it; starts_word says that text[0] begins a
// word (the byte before it is no letter or digit). Every word starting there must end in
// text[0, n], or be longer than 63 bytes: a word that the end of the file ends has a blank
// put at text[n]. The five bytes after text[n - 1] must be readable; masks holds n / 64 + 2
// words.
void uncaps_words(uint8_t* text, uint32_t n, bool starts_word, uint64_t* masks);

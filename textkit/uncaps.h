// UNCAPS's word rules.
#pragma once
#include <cstddef>
#include <cstdint>

// Applies the word rules to a word as reading stored it (first byte upper-cased, the rest
// lower-cased; its delimiter, or a blank for a word the end of the file ended, included in
// length). The bytes up to w[4] must be readable (zeros past the word).
void uncaps_word_rules(uint8_t* w, size_t length);

// The glyphs of the PC's character set (code page 437) as Unicode, for drawing video memory on
// a host terminal and printing the last screen, and the UTF-8 encoding of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// The Unicode code point of a CP437 byte: 0 is a blank, 1-31 and 127 are the PC's glyphs
// (smileys, card suits, arrows ...), 128-255 the accented letters, box and block characters.
char32_t cp437_to_unicode(uint8_t byte);
// The CP437 byte at or above 128 whose glyph is the code point, or -1 when there is none
// (ASCII and the glyphs of 1-31 are not looked up: typed, they would be control keys).
int cp437_high_from_unicode(char32_t code_point);
// Writes the UTF-8 form of a code point (below 0x110000) into out; returns its length 1-4.
int utf8_encode(char32_t code_point, char out[4]);
// Appends the UTF-8 form of one CP437 byte's glyph to text.
void cp437_append_utf8(std::string& text, uint8_t byte);

}  // namespace pc

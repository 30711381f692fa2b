// Soundex, the phonetic code of a name that the KYZ key of sound and the near-match finder use:
// names that sound alike (SMITH, SMYTH, SMITHE) get one code of a letter and three digits.
#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// The Soundex digit of an upper-case letter: 0 for the letters that carry none (vowels, Y, H, W).
char sound_digit(char letter) {
  static const char digits[] = "01230120022455012623010202";  // A to Z
  return digits[letter - 'A'];
}

}  // namespace

std::string soundex(const std::string& name) {
  std::string code;
  char last_digit = 0;
  for (char c : name) {
    char letter = cp437_base_letter(static_cast<uint8_t>(c));
    if (letter == 0) continue;  // blanks, hyphens, apostrophes and digits are not heard
    char digit = sound_digit(letter);
    if (code.empty()) {
      code += letter;
    } else if (digit != '0' && digit != last_digit) {
      code += digit;
      if (code.size() == 4) break;
    }
    // H and W do not part two letters of one digit; a vowel does.
    if (letter != 'H' && letter != 'W') last_digit = digit;
  }
  if (code.empty()) return "    ";
  code.resize(4, '0');
  return code;
}

}  // namespace mailbuild

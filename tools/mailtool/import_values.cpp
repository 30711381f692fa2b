// Values as an import takes them: blanks trimmed as a spreadsheet's TRIM does, and phone
// numbers read in the layouts people write them in.
#include <cstring>

#include "pc/bytes.h"
#include "tools/mailtool/csv_import.h"

namespace mailbuild {
namespace {

bool blank(char c) { return c == ' ' || static_cast<uint8_t>(c) < 32; }

// The digits of the number part at the front of text (an optional +, then digits, blanks,
// dots, dashes, brackets and slashes); rest is where it ends.
void number_part(const std::string& text, std::string& digits, bool& plus, size_t& rest) {
  size_t i = 0;
  plus = !text.empty() && text[0] == '+';
  if (plus) ++i;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (pc::ascii_is_digit(c))
      digits += c;
    else if (!std::strchr(" .-()/", c))
      break;
  }
  rest = i;
}

// Whether text from `at` is an extension: x, ext, ext., extension or #, then digits.
bool extension_at(const std::string& text, size_t at) {
  std::string t;
  for (size_t i = at; i < text.size(); ++i) t += pc::ascii_lower(text[i]);
  size_t i = t.find_first_not_of(" ,;");
  if (i == std::string::npos) return false;
  bool marked = false;
  for (const char* mark : {"extension", "ext", "x", "#"}) {
    if (t.compare(i, std::strlen(mark), mark) == 0) {
      i += std::strlen(mark);
      marked = true;
      break;
    }
  }
  if (!marked) return false;
  if (i < t.size() && t[i] == '.') ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  size_t first = i;
  while (i < t.size() && pc::ascii_is_digit(t[i])) ++i;
  return i > first && i == t.size();
}

}  // namespace

std::string letters_and_digits(const std::string& s) {
  std::string out;
  for (char c : s)
    if (pc::ascii_is_letter(c) || pc::ascii_is_digit(c)) out += pc::ascii_lower(c);
  return out;
}

std::string trimmed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!blank(c))
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

PhoneLayout read_phone(const std::string& text, std::string& digits) {
  digits.clear();
  if (text.empty()) return PhoneLayout::empty;
  std::string d;
  bool plus = false;
  size_t rest = 0;
  number_part(text, d, plus, rest);
  bool tail = rest < text.size();
  if (tail && !extension_at(text, rest)) return PhoneLayout::other;
  if (d.size() == 11 && d[0] == '1')
    d.erase(0, 1);
  else if (plus || (d.size() != 10 && d.size() != 7))
    return PhoneLayout::other;
  digits = d.size() == 10 ? d.substr(0, 3) + "-" + d.substr(3, 3) + "-" + d.substr(6)
                          : d.substr(0, 3) + "-" + d.substr(3);
  return tail ? PhoneLayout::extension : PhoneLayout::fits;
}

}  // namespace mailbuild

// The entry errors of the labelled list generator. Text is edited as code points so that an
// accented letter is never cut in half.
#include "listgen_errors.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

// Turns UTF-8 into one element per code point. The lead byte tells how many bytes follow, and 0x3F
// shifted right by that number masks off its length bits: é is C3 A9, so extra is 1, C3 & 1F is 3,
// and 3 << 6 with the low six bits of A9 (29) gives E9.
std::u32string decode(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    // The second condition stops at the end of the text when a sequence is cut short there.
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// The way back from decode, with the byte count chosen by the size of the code point: E9 is below
// 0x800, so it becomes C0 | 3 and 80 | 29, that is C3 A9 again.
std::string encode(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Uniform over 0 to n - 1. n must be at least 1, because n - 1 wraps round at zero.
size_t pick(size_t n, std::mt19937_64& rng) {
  return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
}

// Accented letters do not count here, so typos and transpositions are placed on plain letters
// only.
bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Accented letters of the pools with their plain letter and their capital in the PC set.
struct Accented {
  // Where lower and upper are the same, the table gives the letter no capital and upper-casing
  // leaves it as it is.
  char32_t lower, upper, plain;
};
constexpr std::array<Accented, 30> accented = {{
    {U'ä', U'Ä', 'a'}, {U'ö', U'Ö', 'o'}, {U'ü', U'Ü', 'u'}, {U'é', U'É', 'e'}, {U'ç', U'Ç', 'c'},
    {U'å', U'Å', 'a'}, {U'ñ', U'Ñ', 'n'}, {U'æ', U'Æ', 'a'}, {U'è', U'è', 'e'}, {U'ê', U'ê', 'e'},
    {U'ë', U'ë', 'e'}, {U'à', U'à', 'a'}, {U'á', U'á', 'a'}, {U'â', U'â', 'a'}, {U'í', U'í', 'i'},
    {U'ì', U'ì', 'i'}, {U'î', U'î', 'i'}, {U'ï', U'ï', 'i'}, {U'ó', U'ó', 'o'}, {U'ò', U'ò', 'o'},
    {U'ô', U'ô', 'o'}, {U'ú', U'ú', 'u'}, {U'ù', U'ù', 'u'}, {U'û', U'û', 'u'}, {U'ÿ', U'ÿ', 'y'},
    {U'Ä', U'Ä', 'A'}, {U'Ö', U'Ö', 'O'}, {U'Ü', U'Ü', 'U'}, {U'Å', U'Å', 'A'}, {U'ß', U'ß', 's'},
}};

const Accented* find_accented(char32_t c) {
  // The first match wins, so Ä is found in the row of ä, as its upper.
  for (const Accented& a : accented)
    if (a.lower == c || a.upper == c) return &a;
  return nullptr;
}

bool has_accent(const std::string& text) {
  for (char32_t c : decode(text))
    if (find_accented(c)) return true;
  return false;
}

// Positions of letters in a text, where a typo may land.
std::vector<size_t> letter_positions(const std::u32string& text) {
  std::vector<size_t> at;
  for (size_t i = 0; i < text.size(); ++i)
    if (is_ascii_letter(text[i])) at.push_back(i);
  return at;
}

// Takes the key to the left or right in the same row and restores the case: Q has only W, while S
// gives A or D. c must be an ASCII letter, or near stays empty and there is nothing to draw from.
char32_t keyboard_neighbour(char32_t c, std::mt19937_64& rng) {
  static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  bool upper = c >= 'A' && c <= 'Z';
  char lower = static_cast<char>(upper ? c + 32 : c);
  std::string near;
  for (int r = 0; r < 3; ++r) {
    std::string row = rows[r];
    size_t at = row.find(lower);
    if (at == std::string::npos) continue;
    if (at > 0) near.push_back(row[at - 1]);
    if (at + 1 < row.size()) near.push_back(row[at + 1]);
  }
  char32_t out = static_cast<unsigned char>(near[pick(near.size(), rng)]);
  return upper ? out - 32 : out;
}

// The text fields a typing error may fall on: names, the street and the town.
std::string& typed_field(ListgenRecord& r, std::mt19937_64& rng) {
  std::string* fields[] = {&r.last, &r.first, &r.address1, &r.city};
  for (int tries = 0; tries < 64; ++tries) {
    std::string& f = *fields[pick(4, rng)];
    // Fields are drawn with replacement, and one with fewer than three plain letters is passed
    // over, such as a field that an earlier error has emptied.
    if (letter_positions(decode(f)).size() >= 3) return f;
  }
  return r.address1;
}

void make_typo(ListgenRecord& r, std::mt19937_64& rng) {
  std::string& field = typed_field(r, rng);
  std::u32string text = decode(field);
  std::vector<size_t> at = letter_positions(text);
  size_t i = at[pick(at.size(), rng)];
  switch (pick(3, rng)) {
    case 0: text[i] = keyboard_neighbour(text[i], rng); break;
    // The extra letter goes in front of the one it neighbours on the keyboard, as if both keys had
    // been hit.
    case 1: text.insert(i, 1, keyboard_neighbour(text[i], rng)); break;
    default: text.erase(i, 1); break;
  }
  field = encode(text);
}

// Gives the first position of each pair. Equal letters are left out because swapping them changes
// nothing: "Anna" yields 0 and 2, not 1.
std::vector<size_t> swappable_letters(const std::u32string& text) {
  std::vector<size_t> at;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (is_ascii_letter(text[i]) && is_ascii_letter(text[i + 1]) && text[i] != text[i + 1])
      at.push_back(i);
  return at;
}

void make_transpose(ListgenRecord& r, std::mt19937_64& rng) {
  for (int tries = 0; tries < 64; ++tries) {
    std::string& field = typed_field(r, rng);
    std::u32string text = decode(field);
    std::vector<size_t> at = swappable_letters(text);
    // Even a field with three letters may have no two different ones side by side, so another
    // field is drawn.
    if (at.empty()) continue;
    size_t i = at[pick(at.size(), rng)];
    std::swap(text[i], text[i + 1]);
    field = encode(text);
    return;
  }
}

void make_missing(ListgenRecord& r, std::mt19937_64& rng) {
  // First name, town and ZIP are the values most often left out; the state and line 2 less so.
  std::string* fields[] = {&r.first, &r.first, &r.city,  &r.city,
                           &r.zip,   &r.zip,   &r.state, &r.address2};
  // Repeats until it hits a field with text, so at least one of the five listed must be non-empty.
  // The last name and the first address line are never cleared.
  for (;;) {
    std::string& f = *fields[pick(8, rng)];
    if (!f.empty()) {
      f.clear();
      return;
    }
  }
}

// The run of digits that starts the first address line, as [begin, end).
std::pair<size_t, size_t> house_number(const std::string& line) {
  // A line that does not start with a digit gives the empty range [0, 0), which
  // entry_error_applies reads as no house number.
  size_t end = 0;
  while (end < line.size() && is_digit(static_cast<unsigned char>(line[end]))) ++end;
  return {0, end};
}

void change_digit(std::string& text, size_t begin, size_t end, std::mt19937_64& rng) {
  // The range must not be empty. The digit is redrawn until it differs from the old one, so the
  // error always shows; a leading digit may become 0.
  size_t i = begin + pick(end - begin, rng);
  char d = text[i];
  while (text[i] == d) text[i] = static_cast<char>('0' + pick(10, rng));
}

bool can_swap_digits(const std::string& text, size_t begin, size_t end) {
  // Needs two different digits side by side: "1121" passes through its 1 and 2, "1111" and a
  // single digit do not.
  for (size_t i = begin; i + 1 < end; ++i)
    if (text[i] != text[i + 1]) return true;
  return false;
}

void swap_digits(std::string& text, size_t begin, size_t end, std::mt19937_64& rng) {
  // Ends only if some neighbouring pair differs, which can_swap_digits must have confirmed first.
  for (;;) {
    size_t i = begin + pick(end - begin - 1, rng);
    if (text[i] == text[i + 1]) continue;
    std::swap(text[i], text[i + 1]);
    return;
  }
}

bool all_digits(const std::string& text) {
  for (char c : text)
    if (!is_digit(static_cast<unsigned char>(c))) return false;
  // An empty text is not a number, so a ZIP cleared by the missing error takes no digit errors
  // afterwards.
  return !text.empty();
}

// Confusions a scanner makes, each way round.
const std::vector<std::pair<std::u32string, std::u32string>>& ocr_confusions() {
  // Each row works from its first text to its second. A way back needs its own row, as with m and
  // rn; e to c has none.
  static const std::vector<std::pair<std::u32string, std::u32string>> table = {
      {U"0", U"O"},  {U"O", U"0"},  {U"o", U"0"},  {U"1", U"l"},  {U"l", U"1"}, {U"I", U"1"},
      {U"1", U"I"},  {U"i", U"l"},  {U"5", U"S"},  {U"S", U"5"},  {U"8", U"B"}, {U"B", U"8"},
      {U"m", U"rn"}, {U"rn", U"m"}, {U"d", U"cl"}, {U"w", U"vv"}, {U"e", U"c"}, {U"h", U"b"},
      {U"2", U"Z"},  {U"6", U"G"},  {U"u", U"v"},  {U"n", U"ri"},
  };
  return table;
}

// Replaces one occurrence of one confusion in the field; false when none occurs in it.
bool confuse(std::string& field, std::mt19937_64& rng) {
  std::u32string text = decode(field);
  std::vector<std::pair<size_t, size_t>> found;  // position, table row
  const auto& table = ocr_confusions();
  // Every occurrence of every row is collected before drawing, so each is equally likely. "corn"
  // offers three: o to 0, rn to m and n to ri. The replacement may change the length of the text.
  for (size_t row = 0; row < table.size(); ++row)
    for (size_t at = text.find(table[row].first); at != std::u32string::npos;
         at = text.find(table[row].first, at + 1))
      found.push_back({at, row});
  if (found.empty()) return false;
  auto [at, row] = found[pick(found.size(), rng)];
  text.replace(at, table[row].first.size(), table[row].second);
  field = encode(text);
  return true;
}

void make_ocr(ListgenRecord& r, std::mt19937_64& rng) {
  // The ZIP can gain a letter here, as in 12601 to 1260l; all_digits then rules out further ZIP
  // digit errors.
  std::string* fields[] = {&r.last, &r.first, &r.address1, &r.city, &r.zip};
  int confusions = 1 + static_cast<int>(pick(2, rng));
  for (int tries = 0; confusions > 0 && tries < 64; ++tries)
    if (confuse(*fields[pick(5, rng)], rng)) --confusions;
}

std::string without_accents(const std::string& field) {
  std::u32string text = decode(field);
  // A capital gets a plain capital only where the table has a separate one: É becomes E through
  // 'e' - 32, while è, whose upper is itself, must become e.
  for (char32_t& c : text)
    if (const Accented* a = find_accented(c))
      c = (c == a->upper && a->upper != a->lower) ? a->plain - 32 : a->plain;
  return encode(text);
}

void make_accent(ListgenRecord& r) {
  r.last = without_accents(r.last);
  r.first = without_accents(r.first);
  r.city = without_accents(r.city);
}

}  // namespace

const char* entry_error_name(EntryError kind) {
  // Indexed by the enum value, so the order must follow EntryError. The error weights in
  // csv_listgen rely on the same order.
  static const char* names[entry_error_count] = {
      "typo",      "transpose", "name_swap", "missing", "house_digit", "house_swap",
      "zip_digit", "zip_swap",  "line_swap", "ocr",     "accent",
  };
  return names[static_cast<int>(kind)];
}

// make_copy asks this again before each error, since an earlier one may have changed the answer.
// The digit and swap cases keep the drawing loops of make_entry_error from running on text they
// cannot change.
bool entry_error_applies(EntryError kind, const ListgenRecord& r) {
  auto [hb, he] = house_number(r.address1);
  switch (kind) {
    case EntryError::name_swap: return !r.first.empty() && !r.last.empty();
    case EntryError::house_digit: return he > hb;
    case EntryError::house_swap: return can_swap_digits(r.address1, hb, he);
    case EntryError::zip_digit: return all_digits(r.zip);
    case EntryError::zip_swap: return all_digits(r.zip) && can_swap_digits(r.zip, 0, r.zip.size());
    case EntryError::line_swap: return !r.address2.empty();
    // These are the same three fields that make_accent strips; an accent in an address alone does
    // not count.
    case EntryError::accent: return has_accent(r.last) || has_accent(r.first) || has_accent(r.city);
    default: return true;
  }
}

void make_entry_error(EntryError kind, ListgenRecord& r, std::mt19937_64& rng) {
  // Found afresh on each call, because a line swap or a scanner error may have moved or altered
  // the number since the last one.
  auto [hb, he] = house_number(r.address1);
  switch (kind) {
    case EntryError::typo: make_typo(r, rng); break;
    case EntryError::transpose: make_transpose(r, rng); break;
    case EntryError::name_swap: std::swap(r.first, r.last); break;
    case EntryError::missing: make_missing(r, rng); break;
    case EntryError::house_digit: change_digit(r.address1, hb, he, rng); break;
    case EntryError::house_swap: swap_digits(r.address1, hb, he, rng); break;
    case EntryError::zip_digit: change_digit(r.zip, 0, r.zip.size(), rng); break;
    case EntryError::zip_swap: swap_digits(r.zip, 0, r.zip.size(), rng); break;
    case EntryError::line_swap: std::swap(r.address1, r.address2); break;
    case EntryError::ocr: make_ocr(r, rng); break;
    case EntryError::accent: make_accent(r); break;
  }
}

void listgen_upper_case(ListgenRecord& r) {
  // State and ZIP are left as they are. Decoding first lets é become É through the table instead
  // of being changed byte by byte.
  for (std::string* field : {&r.first, &r.last, &r.address1, &r.address2, &r.city}) {
    std::u32string text = decode(*field);
    for (char32_t& c : text) {
      if (c >= 'a' && c <= 'z')
        c -= 32;
      else if (const Accented* a = find_accented(c))
        c = a->upper;
    }
    *field = encode(text);
  }
}

// Folding a mail record into the form the near-match comparison reads: letters upper case,
// CP437 accents on their base letters, punctuation out, the house number apart from the street,
// the street words in one spelling, and the line holding the street first.
#include <cstring>
#include <string>

#include "lib/io/mail_texts.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/match.h"

namespace mailmatch {
namespace {

// A byte as the comparison sees it: a letter or digit upper case, a blank, or 0 for a byte
// that is dropped (apostrophes and dots inside names: O'BRIEN is OBRIEN, ST. is ST).
char fold_char(uint8_t c) {
  if (char letter = mailbuild::cp437_base_letter(c)) return letter;
  if (c >= '0' && c <= '9') return static_cast<char>(c);
  if (c == '\'' || c == '.' || c == '`') return 0;
  return ' ';
}

// Digits read as letters in a name, as a scanner confuses them.
char letter_for_digit(char c) {
  switch (c) {
    case '0': return 'O';
    case '1': return 'I';
    case '2': return 'Z';
    case '5': return 'S';
    case '6': return 'G';
    case '8': return 'B';
    default: return c;
  }
}

// Letters read as digits in a number.
char digit_for_letter(char c) {
  switch (c) {
    case 'O':
    case 'Q':
    case 'D': return '0';
    case 'I':
    case 'L': return '1';
    case 'Z': return '2';
    case 'S': return '5';
    case 'G': return '6';
    case 'B': return '8';
    default: return c;
  }
}

// The words of a text, folded: at most a field's worth (a longer text's last word takes the
// rest). Fixed room, so that folding a list's records allocates nothing for short words.
struct Words {
  static constexpr int most = 20;
  std::string w[most];
  size_t n = 0;
  std::string* begin() { return w; }
  std::string* end() { return w + n; }
  size_t size() const { return n; }
  bool empty() const { return n == 0; }
  std::string& operator[](size_t i) { return w[i]; }
  const std::string& operator[](size_t i) const { return w[i]; }
};

Words words_of(const char* text) {
  Words words;
  bool open = false;
  for (const char* p = text; *p; ++p) {
    char f = fold_char(static_cast<uint8_t>(*p));
    if (f == 0) continue;
    if (f == ' ') {
      open = false;
    } else {
      if (!open && words.n < Words::most) ++words.n;
      open = true;
      words.w[words.n - 1] += f;
    }
  }
  return words;
}

void put(char* dst, size_t size, const std::string& s) {
  size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(dst, s.data(), n);
  dst[n] = 0;
}

std::string joined(const Words& words, size_t from = 0) {
  std::string s;
  for (size_t i = from; i < words.size(); ++i) {
    if (!s.empty()) s += ' ';
    s += words[i];
  }
  return s;
}

// The generation words a name may carry and their code in Person::suffix: RJ and RS are JR
// and SR with their letters swapped; JE, JT, HR, KR, SE and AR are JR and SR with a letter hit
// beside it on the keyboard row (DR and ST, which are words of their own, are left out).
constexpr struct {
  const char* word;
  uint8_t code;
} suffixes[] = {{"JR", 1},     {"SR", 2},     {"II", 3}, {"III", 4}, {"IV", 5},
                {"JUNIOR", 1}, {"SENIOR", 2}, {"RJ", 1}, {"RS", 2},  {"JE", 1},
                {"JT", 1},     {"HR", 1},     {"KR", 1}, {"SE", 2},  {"AR", 2}};

uint8_t suffix_code(const std::string& w) {
  for (const auto& s : suffixes)
    if (w == s.word) return s.code;
  return 0;
}

// A name's words without a generation word (kept in suffix) and with scanner digits read as
// letters.
std::string name_of(const char* text, uint8_t& suffix) {
  Words words = words_of(text), kept;
  for (std::string& w : words) {
    if (uint8_t code = suffix_code(w); code != 0 && !kept.empty()) {
      suffix = code;
      continue;
    }
    for (char& c : w) c = letter_for_digit(c);
    kept.w[kept.n++] = std::move(w);
  }
  return joined(kept);
}

// One spelling for the words of street names.
constexpr const char* street_words[][2] = {
    {"STREET", "ST"},    {"STR", "ST"},      {"AVENUE", "AVE"},  {"AV", "AVE"},
    {"ROAD", "RD"},      {"DRIVE", "DR"},    {"LANE", "LN"},     {"BOULEVARD", "BLVD"},
    {"COURT", "CT"},     {"PLACE", "PL"},    {"TERRACE", "TER"}, {"CIRCLE", "CIR"},
    {"PARKWAY", "PKWY"}, {"HIGHWAY", "HWY"}, {"SQUARE", "SQ"},   {"NORTH", "N"},
    {"SOUTH", "S"},      {"EAST", "E"},      {"WEST", "W"},      {"APARTMENT", "APT"},
    {"SUITE", "STE"},    {"ROUTE", "RT"},    {"MOUNT", "MT"},    {"SAINT", "ST"},
    {"WAY", "WY"}};

void unify_street_word(std::string& w) {
  for (const auto& pair : street_words)
    if (w == pair[0]) w = pair[1];
}

// A word that is a house number, perhaps scanned with letters for digits: at least one digit,
// the rest digits or letters a scanner takes for digits; a letter may end it (12B).
bool house_word(const std::string& w, std::string& house) {
  std::string digits;
  bool any_digit = false;
  for (size_t i = 0; i < w.size(); ++i) {
    char c = w[i], d = digit_for_letter(c);
    bool trailing = i + 1 == w.size() && i > 0;
    if (c >= '0' && c <= '9')
      any_digit = true;
    else if (trailing && c != 'O' && c != 'I' && c != 'L')
      d = c;  // a flat's letter, not a misread digit
    else if (d == c)
      return false;
    digits += d;
  }
  if (any_digit) house = digits;
  return any_digit;
}

struct AddressLine {
  std::string house, street;
};

AddressLine address_of(const char* text) {
  Words words = words_of(text);
  AddressLine line;
  size_t from = 0;
  if (!words.empty() && house_word(words[0], line.house)) from = 1;
  for (size_t i = from; i < words.size(); ++i) unify_street_word(words[i]);
  line.street = joined(words, from);
  return line;
}

// Short forms of first names, each beside its full name.
constexpr const char* nicknames[][2] = {
    {"TOM", "THOMAS"},     {"TOMMY", "THOMAS"},    {"BOB", "ROBERT"},        {"BOBBY", "ROBERT"},
    {"ROB", "ROBERT"},     {"BILL", "WILLIAM"},    {"BILLY", "WILLIAM"},     {"WILL", "WILLIAM"},
    {"LIZ", "ELIZABETH"},  {"BETH", "ELIZABETH"},  {"BETTY", "ELIZABETH"},   {"JIM", "JAMES"},
    {"JIMMY", "JAMES"},    {"MIKE", "MICHAEL"},    {"DAVE", "DAVID"},        {"DICK", "RICHARD"},
    {"RICK", "RICHARD"},   {"JOE", "JOSEPH"},      {"CHUCK", "CHARLES"},     {"CHARLIE", "CHARLES"},
    {"DAN", "DANIEL"},     {"DANNY", "DANIEL"},    {"MATT", "MATTHEW"},      {"TONY", "ANTHONY"},
    {"STEVE", "STEVEN"},   {"STEVE", "STEPHEN"},   {"CHRIS", "CHRISTOPHER"}, {"CHRIS", "CHRISTINE"},
    {"KATE", "KATHERINE"}, {"KATHY", "KATHERINE"}, {"KATHY", "KATHLEEN"},    {"SUE", "SUSAN"},
    {"PEGGY", "MARGARET"}, {"MEG", "MARGARET"},    {"PAT", "PATRICIA"},      {"PAT", "PATRICK"},
    {"JENNY", "JENNIFER"}, {"JEN", "JENNIFER"},    {"ED", "EDWARD"},         {"TED", "EDWARD"},
    {"ANDY", "ANDREW"},    {"SAM", "SAMUEL"},      {"BEN", "BENJAMIN"},      {"NICK", "NICHOLAS"},
    {"ALEX", "ALEXANDER"}, {"LARRY", "LAWRENCE"},  {"JERRY", "GERALD"},      {"DEBBIE", "DEBORAH"},
    {"DEB", "DEBORAH"},    {"BARB", "BARBARA"},    {"CINDY", "CYNTHIA"},     {"PAM", "PAMELA"},
    {"GREG", "GREGORY"},   {"JEFF", "JEFFREY"},    {"KEN", "KENNETH"},       {"RON", "RONALD"},
    {"DON", "DONALD"},     {"TIM", "TIMOTHY"},     {"FRANK", "FRANCIS"},     {"HANK", "HENRY"},
    {"PEG", "MARGARET"},   {"VICKY", "VICTORIA"},  {"ABBY", "ABIGAIL"},      {"SANDY", "SANDRA"}};

// The full names a first name is, or is a short form of, as bits: one bit per full name of
// the table (two names share a bit when one is the other's short form).
uint64_t name_forms(const char* name) {
  uint64_t forms = 0;
  for (size_t i = 0; i < sizeof nicknames / sizeof *nicknames; ++i) {
    const char *short_form = nicknames[i][0], *full_form = nicknames[i][1];
    bool may = *name == *short_form || *name == *full_form;  // most names part at once
    if (!may || (std::strcmp(name, short_form) && std::strcmp(name, full_form))) continue;
    size_t full = 0;  // the first row of this full name gives the bit
    while (std::strcmp(nicknames[full][1], nicknames[i][1])) ++full;
    forms |= uint64_t{1} << (full % 64);
  }
  return forms;
}

// The postal code's characters without blanks and dashes, scanner letters read as digits
// in a US ZIP.
std::string postal_code(const std::string& zip, bool foreign) {
  std::string out;
  for (char c : zip) {
    char f = fold_char(static_cast<uint8_t>(c));
    if (f == 0 || f == ' ') continue;
    out += foreign ? f : digit_for_letter(f);
    if (!foreign && out.size() == 5) break;
  }
  return out;
}

// Whether a fixed field holds something before its first NUL but blanks.
bool fixed_filled(const uint8_t* field, int width) {
  for (int i = 0; i < width && field[i]; ++i)
    if (field[i] != ' ') return true;
  return false;
}

// The fields with something in them: the ten text fields, State, ZIP, phone, fax, Gender,
// Country and Title Codes.
uint8_t count_filled(const char (&text)[mf_count][mail_field_size], const uint8_t* rec) {
  uint8_t n = 0;
  for (const char* t : text) n += *t != 0;
  static constexpr int fixed[][2] = {{mo_state, 2},     {mo_zip, 9},    {mo_phone_area, 10},
                                     {mo_fax_area, 10}, {mo_gender, 1}, {mo_country, 3},
                                     {mo_title, 2}};
  for (const auto& f : fixed) n += fixed_filled(rec + f[0], f[1]);
  return n;
}

// The nine bytes of the postal code up to a NUL.
std::string zip_bytes(const uint8_t* rec) {
  std::string z;
  for (int i = 0; i < 9 && rec[mo_zip + i]; ++i) z += static_cast<char>(rec[mo_zip + i]);
  return z;
}

}  // namespace

// A name with the letters a scanner runs together or splits read one way: RN and M, RI and
// N, CL and D, VV and W.
void scanner_form(const char* name, char* out, size_t size) {
  static constexpr const char* pairs[][2] = {{"RN", "M"}, {"RI", "N"}, {"CL", "D"}, {"VV", "W"}};
  size_t n = 0;
  for (const char* p = name; *p && n + 1 < size;) {
    const char* with = nullptr;
    for (const auto& pair : pairs)
      if (p[0] == pair[0][0] && p[1] == pair[0][1]) with = pair[1];
    out[n++] = with ? *with : *p;
    p += with ? 2 : 1;
  }
  out[n] = 0;
}

uint32_t letter_mask(const char* text) {
  uint32_t mask = 0;
  for (const char* p = text; *p; ++p) mask |= uint32_t{1} << (*p & 31);
  return mask;
}

Person normalise(const uint8_t* rec, uint16_t record, bool foreign_zip) {
  char text[mf_count][mail_field_size];
  int pos = 0;
  for (char* field : text) mail_text_field(field, rec, pos);
  Person p;
  p.record = record;
  p.filled = count_filled(text, rec);
  put(p.last, sizeof p.last, name_of(text[mf_last], p.suffix));
  put(p.first, sizeof p.first, name_of(text[mf_first], p.suffix));
  AddressLine one = address_of(text[mf_address1]), two = address_of(text[mf_address2]);
  // The line with a house number and a street name is the street line, whichever place it
  // was typed in ("# 40" or "Apt 3" is not).
  auto street_line = [](const AddressLine& l) { return !l.house.empty() && !l.street.empty(); };
  if (!street_line(one) && street_line(two)) std::swap(one, two);
  put(p.house, sizeof p.house, one.house);
  put(p.street, sizeof p.street, one.street);
  put(p.line2, sizeof p.line2,
      two.house.empty() || two.street.empty() ? two.house + two.street
                                              : two.house + " " + two.street);
  put(p.city, sizeof p.city, joined(words_of(text[mf_city])));
  char state[3] = {static_cast<char>(rec[mo_state]), static_cast<char>(rec[mo_state + 1]), 0};
  put(p.state, sizeof p.state, joined(words_of(state)));
  put(p.zip, sizeof p.zip, postal_code(zip_bytes(rec), foreign_zip));
  put(p.company, sizeof p.company, joined(words_of(text[mf_company])));
  p.forms = name_forms(p.first);
  scanner_form(p.last, p.scan_last, sizeof p.scan_last);
  scanner_form(p.first, p.scan_first, sizeof p.scan_first);
  const char* masked[] = {p.last, p.first, p.street, p.city};
  for (int i = 0; i < 4; ++i) p.masks[i] = letter_mask(masked[i]);
  put(p.sound, sizeof p.sound, *p.last ? mailbuild::soundex(p.last) : "");
  return p;
}

}  // namespace mailmatch

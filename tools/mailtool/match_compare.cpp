// Comparing two folded records: each field's agreement or disagreement adds a fixed weight
// (agreement on a field that rarely agrees by chance weighs more; a different first name or
// house number, which tells household members and neighbours apart, weighs most against).
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "tools/mailtool/match.h"

namespace mailmatch {

double similarity(const char* a, const char* b) {
  int la = static_cast<int>(std::strlen(a)), lb = static_cast<int>(std::strlen(b));
  if (la == 0 || lb == 0) return 0;
  if (la == lb && std::memcmp(a, b, la) == 0) return 1;
  int range = (la > lb ? la : lb) / 2 - 1;
  if (range < 0) range = 0;
  bool used_a[64] = {}, used_b[64] = {};
  if (la > 64) la = 64;
  if (lb > 64) lb = 64;
  int matches = 0;
  for (int i = 0; i < la; ++i) {
    int lo = i - range > 0 ? i - range : 0, hi = i + range + 1 < lb ? i + range + 1 : lb;
    for (int j = lo; j < hi; ++j)
      if (!used_b[j] && a[i] == b[j]) {
        used_a[i] = used_b[j] = true;
        ++matches;
        break;
      }
  }
  if (matches == 0) return 0;
  int half_transpositions = 0;
  for (int i = 0, j = 0; i < la; ++i) {
    if (!used_a[i]) continue;
    while (!used_b[j]) ++j;
    half_transpositions += a[i] != b[j++];
  }
  double m = matches;
  double jaro = (m / la + m / lb + (m - half_transpositions / 2) / m) / 3;
  int prefix = 0;
  while (prefix < 4 && prefix < la && prefix < lb && a[prefix] == b[prefix]) ++prefix;
  return jaro + prefix * 0.1 * (1 - jaro);
}

// a with one character more than b, that character left out of it, equals b.
bool one_dropped(const char* a, const char* b) {
  size_t at = 0;
  while (b[at] && a[at] == b[at]) ++at;
  return std::strcmp(a + at + 1, b + at) == 0;
}

// At least how many edits part two texts: every edit mends at most one character that one
// text has more often than the other. Cheap, so most pairs of unlike names stop here.
int letters_apart(const char* a, const char* b) {
  int8_t count[64] = {};  // folded texts hold A-Z, 0-9 and blanks: six bits tell them apart
  for (const char* p = a; *p; ++p) ++count[*p & 63];
  for (const char* p = b; *p; ++p) --count[*p & 63];
  int more = 0, fewer = 0;
  for (const char* p = a; *p; ++p)
    more += count[*p & 63] > 0 ? std::exchange(count[*p & 63], 0) : 0;
  for (const char* p = b; *p; ++p)
    fewer -= count[*p & 63] < 0 ? std::exchange(count[*p & 63], 0) : 0;
  return more > fewer ? more : fewer;
}

int edit_distance(const char* a, const char* b, int limit) {
  int la = static_cast<int>(std::strlen(a)), lb = static_cast<int>(std::strlen(b));
  if (la - lb > limit || lb - la > limit) return limit + 1;
  if (la > 40 || lb > 40 || letters_apart(a, b) > limit) return limit + 1;
  // Rows of the optimal string alignment distance: two back, one back, this one.
  int rows[3][41];
  for (int j = 0; j <= lb; ++j) rows[1][j] = j;
  for (int i = 1; i <= la; ++i) {
    int* cur = rows[(i + 1) % 3];
    const int* prev = rows[i % 3];
    const int* prev2 = rows[(i + 2) % 3];
    cur[0] = i;
    int row_min = i;
    for (int j = 1; j <= lb; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d = std::min(d, prev2[j - 2] + 1);
      cur[j] = d;
      row_min = std::min(row_min, d);
    }
    if (row_min > limit) return limit + 1;
  }
  return std::min(rows[(la + 1) % 3][lb], limit + 1);
}

bool digits_near(const char* a, const char* b) {
  size_t n = std::strlen(a), m = std::strlen(b);
  if (n == 0 || m == 0) return false;
  if (n == m + 1) return one_dropped(a, b);
  if (m == n + 1) return one_dropped(b, a);
  if (n != m) return false;
  size_t first = 0;
  while (first < n && a[first] == b[first]) ++first;
  if (first == n) return true;
  size_t after = first + 1;
  if (std::strcmp(a + after, b + after) == 0) return true;  // one digit wrong
  return after < n && a[first] == b[after] && a[after] == b[first] &&
         std::strcmp(a + after + 1, b + after + 1) == 0;  // two neighbours swapped
}

namespace {

// Weights of one text field: exact (after folding), close (one letter wrong, left out, added,
// or two neighbours swapped), near (two such errors in a longer text, or a Jaro-Winkler
// similarity of at least 0.9), and different.
struct Weights {
  double exact, close, near, differ;
};
constexpr Weights w_last = {5, 3.5, 1.5, -4};
constexpr Weights w_first = {4, 3, 1.5, -10};
constexpr Weights w_street = {3, 2, 0.5, -3};
constexpr Weights w_city = {1.5, 1.5, 0.5, -3};
constexpr Weights w_line2 = {1, 1, 0.5, -1};
constexpr Weights w_company = {1, 1, 0.5, -1};

// House number and postal code: the same, near (one digit wrong or two swapped), different.
constexpr double house_same = 3, house_near = 1, house_near_alone = -3, house_near_other_street = 0,
                 house_differ = -6;
constexpr double zip_same = 2.5, zip_near = 1, zip_differ = -4;
constexpr double state_same = 0.5, state_differ = -1;
// Generation words that differ (JR and SR) or stand on one side only.
constexpr double suffix_differ = -20, suffix_alone = -10;

// The part of a score one field gives, and whether it agreed.
struct Part {
  double weight = 0;
  bool agreed = false;
};

// Whether more than four bits are set (counted in parallel: the machine may lack a count).
bool more_than_four_bits(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return ((x * 0x01010101u) >> 24) > 4;
}

// masks: the texts' letters (letter_mask), when known. Texts more than four letters apart are
// different without a closer look: two edits change at most four.
Part text_part(const char* a, const char* b, const Weights& w, uint32_t mask_a = 0,
               uint32_t mask_b = 0) {
  if (!*a || !*b) return {};
  if (more_than_four_bits(mask_a ^ mask_b)) return {w.differ, false};
  int order = std::strcmp(a, b);
  if (order == 0) return {w.exact, true};
  if (order > 0) std::swap(a, b);  // the same answer whichever record comes first
  int d = edit_distance(a, b, 2);
  if (d <= 1) return {w.close, true};
  // Texts that part only further on, after a start they share, are near too.
  if ((d == 2 && std::strlen(a) >= 6) || (a[0] == b[0] && a[1] == b[1] && similarity(a, b) >= 0.9))
    return {w.near, true};
  return {w.differ, false};
}

// A first name against another where one may be an initial (J and JOHN) or, as typed in the
// first name field on both sides (nick: their name_forms in common), a short form (TOM and
// THOMAS).
Part first_part(const char* a, const char* b, uint64_t nick = 0, uint32_t mask_a = 0,
                uint32_t mask_b = 0) {
  if (!*a || !*b) return {};
  bool initial = (a[1] == 0 || b[1] == 0) && a[0] == b[0];
  if (initial && std::strcmp(a, b) != 0) return {1, true};
  Part p = text_part(a, b, w_first, mask_a, mask_b);
  if (!p.agreed && nick) return {w_first.near, true};
  return p;
}

Part code_part(const char* a, const char* b, double same, double near, double differ) {
  if (!*a || !*b) return {};
  if (std::strcmp(a, b) == 0) return {same, true};
  if (digits_near(a, b)) return {near, true};
  return {differ, false};
}

// Two spellings that each stand in several records, the rarer at least a quarter as often as
// the other, are two names; a typing error of a name is rarer than the name.
bool two_names(uint16_t a, uint16_t b) {
  uint16_t lo = a < b ? a : b, hi = a < b ? b : a;
  return lo >= common_name_records && lo * 4 >= hi;
}

void note(Comparison& c, const Part& p, unsigned bit) {
  if (p.agreed) c.agree |= bit;
  if (p.weight < 0) c.differ |= bit;
}

// The names as typed, or crosswise (first and last name swapped, or a lone name typed in the
// other field), whichever agrees better; crosswise only when neither part disagrees.
double add_names(const Person& a, const Person& b, Comparison& c) {
  Part last = text_part(a.last, b.last, w_last, a.masks[0], b.masks[0]);
  Part first = first_part(a.first, b.first, a.forms & b.forms, a.masks[1], b.masks[1]);
  // Names a scanner misread (JANET read JARIET, MORGAN MORCAN) agree as closely as a typo.
  if (!last.agreed && *a.scan_last && !std::strcmp(a.scan_last, b.scan_last))
    last = {w_last.close, true};
  if (!first.agreed && *a.scan_first && !std::strcmp(a.scan_first, b.scan_first))
    first = {w_first.close, true};
  // Two names each spelt so in several records are two names, however alike.
  if (two_names(a.last_count, b.last_count) && last.weight > 0 && last.weight < w_last.exact)
    last = {w_last.differ, false};
  if (two_names(a.first_count, b.first_count) && first.weight > 0 && first.weight < w_first.exact)
    first = {w_first.differ, false};
  // A last name that few records of the list spell so says more when two agree on it.
  if (last.weight == w_last.exact) last.weight += a.rare_last;
  if (last.agreed && first.agreed) {  // crosswise could do no better
    c.agree |= f_last | f_first;
    return last.weight + first.weight;
  }
  // Each crosswise part weighs half as a last and half as a first name, so that a against b
  // scores as b against a.
  auto both_ways = [](const char* x, const char* y, uint32_t mx, uint32_t my) {
    Part as_last = text_part(x, y, w_last, mx, my), as_first = first_part(x, y, 0, mx, my);
    return Part{(as_last.weight + as_first.weight) / 2, as_last.agreed || as_first.agreed};
  };
  Part cross_last = both_ways(a.last, b.first, a.masks[0], b.masks[1]);
  Part cross_first = both_ways(a.first, b.last, a.masks[1], b.masks[0]);
  double straight = last.weight + first.weight, cross = cross_last.weight + cross_first.weight;
  bool cross_sound = cross_last.weight >= 0 && cross_first.weight >= 0 &&
                     (cross_last.agreed || cross_first.agreed);
  if (cross > straight && cross_sound) {
    // A lone name that agrees crosswise is told as the last name, from either side.
    c.agree |= f_swapped | f_last | (cross_last.agreed && cross_first.agreed ? f_first : 0u);
    return cross;
  }
  note(c, last, f_last);
  note(c, first, f_first);
  return straight;
}

double suffix_weight(const Person& a, const Person& b, Comparison& c) {
  if (a.suffix == b.suffix) return 0;
  c.differ |= f_suffix;
  return a.suffix && b.suffix ? suffix_differ : suffix_alone;
}

constexpr double address_best = house_same + w_street.exact + zip_same + w_city.exact +
                                w_line2.exact + state_same + w_company.exact;

// The address fields in turn, each added to c; stops early (false) once even full agreement
// on the rest could not bring the score to min_score.
bool add_address(const Person& a, const Person& b, Comparison& c, double min_score) {
  double rest = address_best;
  auto add = [&](Part p, unsigned bit, double best) {
    c.score += p.weight;
    note(c, p, bit);
    rest -= best;
    return c.score + rest >= min_score;
  };
  // Beside a name that is not whole, a house number one digit off is as likely a neighbour;
  // on another street it is no evidence at all (the same name at 52 Beacon Blvd and at 51
  // Liberty Court, in one town, is two people).
  bool whole_names = *a.last && *a.first && *b.last && *b.first;
  Part street = text_part(a.street, b.street, w_street, a.masks[2], b.masks[2]);
  double near = whole_names ? house_near : house_near_alone;
  if (street.weight < 0) near = std::min(near, house_near_other_street);
  return add(code_part(a.house, b.house, house_same, near, house_differ), f_house, house_same) &&
         add(code_part(a.zip, b.zip, zip_same, zip_near, zip_differ), f_zip, zip_same) &&
         add(street, f_street, w_street.exact) &&
         add(text_part(a.city, b.city, w_city, a.masks[3], b.masks[3]), f_city, w_city.exact) &&
         add(text_part(a.line2, b.line2, w_line2), f_line2, w_line2.exact) &&
         add(code_part(a.state, b.state, state_same, state_same, state_differ), f_state,
             state_same) &&
         add(text_part(a.company, b.company, w_company), f_company, w_company.exact);
}

Comparison compare_until(const Person& a, const Person& b, double min_score) {
  Comparison c;
  c.score = add_names(a, b, c) + suffix_weight(a, b, c);
  if (c.score + address_best < min_score) return c;
  add_address(a, b, c, min_score);
  return c;
}

}  // namespace

Comparison compare(const Person& a, const Person& b) { return compare_until(a, b, -1e9); }

bool links(const Person& a, const Person& b, double min_score) {
  // Two records with nothing of a name in common are not one person, whatever the address.
  if (!*a.last && !*a.first && !*b.last && !*b.first) return false;
  return compare_until(a, b, min_score).score >= min_score;
}

bool slip_of(const Person& r, const Person& survivor, double min_score) {
  Comparison c = compare(r, survivor);
  if ((c.differ & (f_last | f_first | f_suffix | f_house | f_street)) != 0 || c.score < min_score)
    return false;
  bool swapped = (c.agree & f_swapped) != 0;
  const char* first = swapped ? r.last : r.first;
  const char* scanned = swapped ? r.scan_last : r.scan_first;
  return edit_distance(first, survivor.first, 1) <= 1 ||
         (*scanned && std::strcmp(scanned, survivor.scan_first) == 0);
}

unsigned empty_fields(const Person& p) {
  unsigned m = 0;
  const std::pair<const char*, unsigned> fields[] = {
      {p.last, f_last},     {p.first, f_first}, {p.house, f_house},
      {p.street, f_street}, {p.line2, f_line2}, {p.city, f_city},
      {p.zip, f_zip},       {p.state, f_state}, {p.company, f_company}};
  for (const auto& [text, bit] : fields)
    if (!*text) m |= bit;
  // A lone name may stand in either field: which of the two names it is stays open. An
  // initial says as little as no first name: A is Amy as well as Al.
  if (p.first[0] && !p.first[1]) m |= f_first;
  if (m & (f_last | f_first)) m |= f_last | f_first;
  return p.suffix ? m : m | f_suffix;
}

void mark_common_names(std::vector<Person>& persons) {
  std::unordered_map<std::string, uint16_t> lasts, firsts;
  for (const Person& p : persons) {
    ++lasts[p.last];
    ++firsts[p.first];
  }
  bool large = persons.size() >= rare_list_size;
  for (Person& p : persons) {
    p.last_count = *p.last ? lasts[p.last] : 0;
    p.first_count = *p.first ? firsts[p.first] : 0;
    p.rare_last = !large || !*p.last ? 0 : p.last_count <= 2 ? 2 : p.last_count <= 5 ? 1 : 0;
  }
}

std::string field_names(unsigned fields) {
  static const char* const names[] = {"last", "first", "house",   "street",  "line2", "city",
                                      "zip",  "state", "company", "swapped", "suffix"};
  std::string s;
  for (unsigned i = 0; i < sizeof names / sizeof *names; ++i)
    if (fields & (1u << i)) s += (s.empty() ? "" : " ") + std::string(names[i]);
  return s;
}

}  // namespace mailmatch

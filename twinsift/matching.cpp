// The matching rules of the duplicate finder: text comparison, the address key, the
// criterion table by field and level, and the choice of which record of a pair to delete.
#include "twinsift/dup.h"

#include "pc/bytes.h"

bool dup_same(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    unsigned char ca = pc::ascii_upper(static_cast<unsigned char>(a[i]));
    if (ca != pc::ascii_upper(static_cast<unsigned char>(b[i]))) return false;
    if (ca == 0) return true;  // both end here
  }
  return true;
}

bool key_same(const uint8_t* a, const uint8_t* b, int n) {
  for (int i = 0; i < n; ++i)
    if (pc::ascii_upper(a[i]) != pc::ascii_upper(b[i])) return false;
  return true;
}

static bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void dup_addr_key(const char* addr1, char* key) {
  const char* p = addr1;
  int k = 0;
  for (int i = 0; i < 3; ++i) {
    if (pc::ascii_is_digit(*p))
      key[k++] = *p++;
    else
      key[k++] = ' ';
  }
  while (*p && !is_white(*p)) ++p;
  while (*p && is_white(*p)) ++p;
  if (*p) key[k++] = *p;
  key[k] = 0;
}

// The whole address keys agree (a key holds at most 4 characters, 6 covers it). They are made
// here, so a pass whose criterion never compares addresses never makes one.
static bool same_address(const dup_view& a, const dup_view& b) {
  char key_a[5], key_b[5];
  dup_addr_key(a.addr1, key_a);
  dup_addr_key(b.addr1, key_b);
  return dup_same(key_a, key_b, 6);
}
static bool same_zip(const dup_view& a, const dup_view& b) { return dup_same(a.zip, b.zip, 5); }
static bool same_last(const dup_view& a, const dup_view& b) { return dup_same(a.last, b.last, 6); }

static bool test_lastname(int level, const dup_view& c, const dup_view& p) {
  if (!same_last(c, p)) return false;
  if (level >= 2 && !dup_same(c.first, p.first, 1)) return false;
  if (level >= 3 && !(same_zip(c, p) && same_address(c, p))) return false;
  return level >= 1 && level <= 3;
}

static bool test_company(int level, const dup_view& c, const dup_view& p) {
  // A record without a company never matches in company mode.
  if (c.company[0] == 0 || p.company[0] == 0) return false;
  if (!dup_same(c.company, p.company, 10)) return false;
  if (level >= 2 && !(same_zip(c, p) && same_address(c, p))) return false;
  if (level >= 3 && !same_last(c, p)) return false;
  return level >= 1 && level <= 3;
}

static bool test_address(int level, const dup_view& c, const dup_view& p) {
  if (!same_address(c, p)) return false;
  if (level >= 2 && !same_zip(c, p)) return false;
  if (level >= 3 && !same_last(c, p)) return false;
  return level >= 1 && level <= 3;
}

bool dup_test(const dup_options& options, const dup_view& cur, const dup_view& prev) {
  int level = options.dup_level;
  switch (options.dup_field) {
    case dup_lastname: return test_lastname(level, cur, prev);
    case dup_company: return test_company(level, cur, prev);
    case dup_address: return test_address(level, cur, prev);
    default: return false;
  }
}

bool dup_test_reads_last_name_only(const dup_options& options) {
  return options.dup_field == dup_lastname && options.dup_level == 1;
}

bool dup_test_needs_same_last_name(const dup_options& options) {
  return options.dup_field == dup_lastname ||
         (options.dup_level == 3 &&
          (options.dup_field == dup_company || options.dup_field == dup_address));
}

// One field of the pick order: where it is in a view, how many characters decide, and
// whether it counts as empty by its first character being a non-digit (the ZIP).
struct pick_field {
  const char* dup_view::*text;
  int chars;
  bool empty_unless_digit;
};
static constexpr pick_field pick_order[] = {
    {&dup_view::zip, 5, true},     {&dup_view::company, 10, false}, {&dup_view::city, 6, false},
    {&dup_view::memo1, 10, false}, {&dup_view::phone, 10, false},
};

static bool pick_empty(const char* t, bool unless_digit) {
  if (unless_digit) return !pc::ascii_is_digit(t[0]);
  return t[0] == 0;
}

dup_choice dup_pick(const dup_view& cur, const dup_view& prev) {
  for (const pick_field& f : pick_order) {
    const char* c = cur.*f.text;
    const char* p = prev.*f.text;
    if (dup_same(c, p, f.chars)) continue;
    if (pick_empty(p, f.empty_unless_digit)) return pick_previous;
    if (pick_empty(c, f.empty_unless_digit)) return pick_current;
    return pick_keep_both;
  }
  return pick_current;  // equals: the earlier record survives
}

dup_view dup_view_of(const dup_snapshot& s) {
  return dup_view{s.last,  s.first, s.addr1,  s.addr2, s.company, s.city,
                  s.state, s.zip,   s.select, s.memo1, s.phone};
}

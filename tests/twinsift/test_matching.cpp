// The matching rules: text comparison, the address key, the criterion for every field and
// level, and the choice of the record to delete.
#include <gtest/gtest.h>

#include <string>

#include "twinsift/dup.h"

namespace {

// Checks the matching functions directly on strings in memory, with no mail file or pass involved.
// The text and key helpers are given literals; the criterion and the deletion choice get records
// written as texts and wrapped in held, which supplies the dup_view they take. Most tests walk a
// table of cases with EXPECT checks, so one failing row is reported with its inputs and the rest
// still run.
struct texts {
  std::string last, first, company, addr1, zip, city, memo1, phone;
};

// A view over a texts record.
struct held {
  // Own copy of the strings, because v keeps bare pointers into them. A copied held would still
  // point into the strings of the one it was copied from, so build each in place.
  texts t;
  dup_view v;
  explicit held(const texts& in) : t(in) {
    // Filled by position, so the order must follow dup_view's members. The literal entries are the
    // same in every view, so no case here can turn on them.
    v = dup_view{t.last.c_str(),
                 t.first.c_str(),
                 t.addr1.c_str(),
                 "",
                 t.company.c_str(),
                 t.city.c_str(),
                 "NY",
                 t.zip.c_str(),
                 "    ",
                 t.memo1.c_str(),
                 t.phone.c_str()};
  }
};

TEST(DupSame, ComparesAPrefixIgnoringCaseAndEnds) {
  // The end of a text counts as a difference: SMITH against SMITHS at 6 fails on the sixth place,
  // while SMITHE and SMITHERS agree on all six. A length of 0 compares nothing and so matches. The
  // codes of { and [ differ by 32, just as a and A do, so folding by that bit alone would wrongly
  // join them.
  struct {
    const char *a, *b;
    int n;
    bool same;
  } cases[] = {
      {"SMITHE", "SMITHERS", 6, true},
      {"SMITHERS", "SMITHSON", 6, false},
      {"SMITH", "SMITHS", 6, false},
      {"smith", "SMITH", 6, true},
      {"", "", 6, true},
      {"", "A", 1, false},
      {"Ab", "aB", 2, true},
      {"{", "[", 1, false},  // only a-z fold
      {"ABC", "ABD", 2, true},
      {"X", "Y", 0, true},
  };
  for (auto& c : cases) EXPECT_EQ(dup_same(c.a, c.b, c.n), c.same) << c.a << " / " << c.b;
}

TEST(KeySame, ComparesAllBytesThroughNul) {
  const uint8_t a[4] = {'a', 0, 'x', 1}, b[4] = {'A', 0, 'X', 1}, c[4] = {'A', 0, 'Y', 1};
  EXPECT_TRUE(key_same(a, b, 4));
  EXPECT_FALSE(key_same(a, c, 4));  // differs after the NUL
  EXPECT_TRUE(key_same(a, c, 2));
}

TEST(AddrKey, HouseNumberAndNextWord) {
  // Up to three leading digits, padded with spaces to three places, then the first character of
  // the next word: 1234 Main St gives 123M. Without leading digits the places stay blank, and the
  // rest of the first word is skipped, as in PO Box 9 and 12A Rd. Without a second word the key
  // ends after three characters.
  struct {
    const char *addr, *key;
  } cases[] = {
      {"1234 Main St", "123M"},
      {"12 Oak Ave", "12 O"},
      {"PO Box 9", "   B"},
      {"", "   "},
      {"7", "7  "},
      {"99\tElm", "99 E"},
      {"1 2 3", "1  2"},
      {"123   ", "123"},
      {"12A Rd", "12 R"},
  };
  for (auto& c : cases) {
    // Three number places, one letter and the closing NUL.
    char key[5];
    dup_addr_key(c.addr, key);
    EXPECT_STREQ(key, c.key) << c.addr;
  }
}

// The criterion, every field at every level: a base record and one changed neighbour each.
TEST(DupTest, TableOfFieldsAndLevels) {
  const texts base{"SMITHERS", "John", "ACME WIDGETS", "1234 Main St", "10027", "NEW YORK", "", ""};
  auto with = [&](auto change) {
    texts t = base;
    change(t);
    return t;
  };
  const texts same = base;
  const texts last_differs = with([](texts& t) { t.last = "SMITHSON"; });
  // Agrees with SMITHERS on six letters, whereas SMITHSON above already differs at the sixth.
  const texts last_prefix = with([](texts& t) { t.last = "smithe"; });
  const texts first_differs = with([](texts& t) { t.first = "Mary"; });
  const texts zip_differs = with([](texts& t) { t.zip = "10028"; });
  // Another street, but both addresses reduce to the key 123M, so they count as equal.
  const texts addr_near = with([](texts& t) { t.addr1 = "1239 Market Ave"; });
  const texts addr_differs = with([](texts& t) { t.addr1 = "12 Oak"; });
  // This text and the next fix the compared length at ten: here the first difference is the
  // eleventh character, there the tenth.
  const texts company_prefix = with([](texts& t) { t.company = "Acme WidgeON"; });
  const texts company_differs = with([](texts& t) { t.company = "ACME WIDGX"; });

  // Higher levels add conditions. L starts from the last name, then adds the first name, then zip
  // and address; C goes from company to zip and address, then last name; A from address to zip,
  // then last name. An unknown field or level matches nothing, even for identical records.
  struct {
    char field;
    int level;
    const texts* other;
    bool match;
  } cases[] = {
      {'L', 1, &same, true},           {'L', 1, &last_prefix, true},
      {'L', 1, &last_differs, false},  {'L', 1, &first_differs, true},
      {'L', 2, &first_differs, false}, {'L', 2, &zip_differs, true},
      {'L', 3, &zip_differs, false},   {'L', 3, &addr_near, true},
      {'L', 3, &addr_differs, false},  {'L', 3, &same, true},
      {'C', 1, &company_prefix, true}, {'C', 1, &company_differs, false},
      {'C', 1, &last_differs, true},   {'C', 2, &zip_differs, false},
      {'C', 2, &addr_differs, false},  {'C', 2, &last_differs, true},
      {'C', 3, &last_differs, false},  {'C', 3, &addr_near, true},
      {'A', 1, &addr_near, true},      {'A', 1, &addr_differs, false},
      {'A', 1, &zip_differs, true},    {'A', 2, &zip_differs, false},
      {'A', 2, &last_differs, true},   {'A', 3, &last_differs, false},
      {'A', 3, &last_prefix, true},    {'L', 0, &same, false},
      {'L', 7, &same, false},          {0, 1, &same, false},
      {'K', 1, &same, false},
  };
  held b(base);
  for (auto& c : cases) {
    const dup_options options{c.field, c.level};
    // Must outlive the dup_test call, since o.v points into its strings.
    held o(*c.other);
    EXPECT_EQ(dup_test(options, o.v, b.v), c.match)
        << c.field << c.level << " " << c.other->last << "/" << c.other->first << "/"
        << c.other->addr1 << "/" << c.other->zip << "/" << c.other->company;
  }
}

// Were two empty companies to agree, all records without one would form a single group in a
// company pass.
TEST(DupTest, EmptyTextsAgreeExceptCompany) {
  held a(texts{"", "", "", "", "", "", "", ""}), b(texts{"", "", "", "", "", "", "", ""});
  for (int level = 1; level <= 3; ++level) {
    EXPECT_TRUE(dup_test({'L', level}, a.v, b.v)) << level;
    EXPECT_TRUE(dup_test({'A', level}, a.v, b.v)) << level;
    EXPECT_FALSE(dup_test({'C', level}, a.v, b.v)) << level;
  }
  // One empty company is enough to refuse the pair.
  held c(texts{"X", "", "ACME", "", "", "", "", ""}), d(texts{"X", "", "", "", "", "", "", ""});
  EXPECT_FALSE(dup_test({'C', 1}, c.v, d.v));
  EXPECT_FALSE(dup_test({'C', 1}, d.v, c.v));
}

TEST(DupPick, FirstDifferingFieldDecides) {
  const texts full{"SMITH", "J", "ACME", "1 Main", "10027", "NEW YORK", "memo", "(212)555-1234"};
  auto with = [&](auto change) {
    texts t = full;
    change(t);
    return t;
  };
  struct {
    const char* name;
    texts prev, cur;
    // Names the record to delete, not the one to keep.
    dup_choice pick;
  } cases[] = {
      {"all agree", full, full, pick_current},
      {"zip of spaces before", with([](texts& t) { t.zip = "     "; }), full, pick_previous},
      {"zip of spaces after", full, with([](texts& t) { t.zip = "     "; }), pick_current},
      {"both zips differ", full, with([](texts& t) { t.zip = "10028"; }), pick_keep_both},
      {"company missing before", with([](texts& t) { t.company = ""; }), full, pick_previous},
      {"companies differ", full, with([](texts& t) { t.company = "OTHER"; }), pick_keep_both},
      {"city missing after", full, with([](texts& t) { t.city = ""; }), pick_current},
      {"memo missing before", with([](texts& t) { t.memo1 = ""; }), full, pick_previous},
      {"phone missing after", full, with([](texts& t) { t.phone = ""; }), pick_current},
      {"phones differ", full, with([](texts& t) { t.phone = "(212)555-9999"; }), pick_keep_both},
      {"city differs past 6", full, with([](texts& t) { t.city = "NEW YOXX"; }), pick_current},
      // the zip decides before the company is looked at
      {"zip decides first", with([](texts& t) { t.zip = "ABCDE"; }),
       with([](texts& t) { t.company = ""; }), pick_previous},
  };
  for (auto& c : cases) {
    held p(c.prev), q(c.cur);
    // The current record is the first argument and the previous one the second; swapped, the rows
    // with a one-sided gap would give the opposite choice.
    EXPECT_EQ(dup_pick(q.v, p.v), c.pick) << c.name;
  }
}

}  // namespace

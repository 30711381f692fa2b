// The demo list (a few thousand made-up names and addresses with duplicates planted in every
// form the duplicate finder knows) and the fast benchmark list, and the folders that hold them.
#include <cstdio>
#include <cstring>

#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// A small fixed generator: the same list on every run and every machine.
struct Random {
  // The whole state is one 32-bit number that wraps on overflow. Each draw changes all later ones,
  // so adding or removing a call to below alters the rest of the list.
  uint32_t state;
  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    // The low eight bits are dropped because in a generator of this kind they repeat after short
    // periods. The result stays below 2^24 and fits an int.
    return state >> 8;
  }
  // The result runs from 0 to n - 1, so n must be above zero. Callers pass the length of the table
  // they index, and a table that grows or shrinks needs its number changed too.
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

const char consonants[] = "BDFGHKLMNPRSTVWZ";
const char vowels[] = "AEIOU";
const char* const endings[] = {"SON", "MAN", "ER", "ELL", "INS", "OLD", "ARD", "EY", "", "TON"};
const char* const first_names[] = {
    "James",  "Mary",  "Robert",  "Linda",   "Michael", "Susan",  "David", "Karen",
    "Thomas", "Nancy", "Daniel",  "Betty",   "Paul",    "Helen",  "Mark",  "Sandra",
    "George", "Donna", "Kevin",   "Carol",   "Edward",  "Ruth",   "Brian", "Sharon",
    "Ronald", "Laura", "Anthony", "Cynthia", "Frank",   "Angela", "Gary",  "Emily"};
const char* const streets[26] = {
    "Ash",     "Birch",    "Cedar",  "Dogwood", "Elm",    "Fir",   "Grove", "Hawthorn", "Ivy",
    "Juniper", "Kings",    "Linden", "Maple",   "Nettle", "Oak",   "Pine",  "Quarry",   "Rowan",
    "Spruce",  "Tamarack", "Union",  "Vine",    "Willow", "Xenia", "Yew",   "Zephyr"};
const char* const street_kinds[] = {"St", "Ave", "Rd", "Lane", "Blvd"};
struct Place {
  const char* city;
  const char* state;
  int zip;
  const char* area;
};
const Place places[] = {
    {"New York", "NY", 10027, "212"},      {"Boston", "MA", 2134, "617"},
    {"Chicago", "IL", 60614, "312"},       {"Houston", "TX", 77002, "713"},
    {"Phoenix", "AZ", 85004, "602"},       {"Denver", "CO", 80203, "303"},
    {"Seattle", "WA", 98101, "206"},       {"Atlanta", "GA", 30303, "404"},
    {"Miami", "FL", 33130, "305"},         {"Portland", "OR", 97205, "503"},
    {"Cleveland", "OH", 44113, "216"},     {"Detroit", "MI", 48226, "313"},
    {"Nashville", "TN", 37203, "615"},     {"Omaha", "NE", 68102, "402"},
    {"San Francisco", "CA", 94103, "415"}, {"Minneapolis", "MN", 55401, "612"},
    {"Baltimore", "MD", 21201, "410"},     {"Salt Lake City", "UT", 84101, "801"},
    {"Kansas City", "MO", 64105, "816"},   {"Albuquerque", "NM", 87102, "505"}};
const char* const trades[] = {"Supply",   "Press",  "Foods",  "Tools",  "Travel",
                              "Textiles", "Garden", "Motors", "Optics", "Books"};
const char* const memos[] = {"",
                             "",
                             "Catalog request",
                             "Customer since 1985",
                             "Call before visit",
                             "Renewal due",
                             "",
                             "Trade show lead"};
const char* const selects[] = {"", "", "A1", "VIP", "B2", ""};

std::string cap(const std::string& upper) {
  std::string s = upper;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] != ' ') s[i] = pc::ascii_lower(s[i]);
  return s;
}

// A made-up last name whose first four letters differ for every index below 6400, so that no
// two base records meet on the six characters the duplicate finder compares.
std::string last_name(int index, Random& r) {
  // The index is split into digits of base 16, 5, 16 and 5, whose product is 6400. Index 1381
  // gives 5, 1, 1 and 1, which is K, E, D, E; from 6400 on the starts repeat.
  int a = index % 16, b = (index / 16) % 5, c = (index / 80) % 16, d = (index / 1280) % 5;
  std::string s{consonants[a], vowels[b], consonants[c], vowels[d]};
  // The fifth letter and the ending are random and only vary the look. The ending may be empty, so
  // names run from five to eight letters.
  s += consonants[r.below(16)];
  s += endings[r.below(10)];
  return cap(s);
}

std::string digits(Random& r, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + r.below(10));
  return s;
}

// Adds 0 to 39 to the place's base code and pads to five digits, so Boston yields 02134 to 02173.
std::string zip_of(int zip, Random& r) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%05d", zip + r.below(40));
  return buf;
}

Entry base_entry(int index, Random& r) {
  Entry e;
  e.last = last_name(index, r);
  e.first = first_names[r.below(32)];
  // The house number and street initial are unique per index too (900 numbers x 26 streets).
  int house = 100 + (index * 7) % 900, street = (index * 7 / 900 + index) % 26;
  // As 7 and 900 share no factor, the house number takes all 900 values before it repeats, and by
  // then the street has moved on: index 0 is at 100 Ash, index 900 at 100 Xenia.
  e.address1 = std::to_string(house) + " " + streets[street] + " " + street_kinds[r.below(5)];
  if (r.below(8) == 0) e.address2 = "Suite " + std::to_string(100 + r.below(800));
  const Place& p = places[r.below(20)];
  e.city = p.city;
  e.state = p.state;
  e.zip = zip_of(p.zip, r);
  if (r.below(3) == 0) e.zip += "-" + digits(r, 4);
  e.phone = std::string(p.area) + "-" + digits(r, 3) + "-" + digits(r, 4);
  if (r.below(5) == 0) e.fax = std::string(p.area) + "-" + digits(r, 3) + "-" + digits(r, 4);
  // The company is built from the last name, so a company shared by accident would need the same
  // last name as well.
  if (r.below(5) < 2) e.company = e.last + " " + trades[r.below(10)];
  e.memo[0] = memos[r.below(8)];
  e.select = selects[r.below(6)];
  e.gender = r.below(2) ? "M" : "F";
  e.country = "USA";
  e.date = static_cast<uint16_t>(31000 + r.below(1150));
  return e;
}

// The planted kinds: what the pair shares, and what finds it (see demo_text) when the key
// file's order brings the two together and when file order does (the pair side by side).
struct Kind {
  const char* text;
  const char* keyed;
  const char* file_order;
};
const Kind kinds[] = {
    {"same last name, other first name and address", "KYL L1", "DAT L1"},
    {"same last name and first initial, other address", "KYL L1-2", "DAT L1-2"},
    {"same person at the same address and ZIP", "KYL L1-3, KYA A1-3, KYZ Z", "DAT L1-3, DAT A1-3"},
    {"same company, other person and address", "KYC C1", "DAT C1"},
    {"same company, last name, address and ZIP, other first name",
     "KYC C1-3, KYL L1, KYA A1-3, KYZ Z", "DAT C1-3, DAT L1, DAT A1-3"},
    {"same address, other ZIP and person", "KYA A1", "DAT A1"},
    {"same address and ZIP, other person", "KYA A1-2", "DAT A1-2"}};
constexpr int kind_count = sizeof kinds / sizeof kinds[0];

// A pair's lines of DEMO.TXT. The field passes skip a deleted record; the zip-key pass
// compares key entries alone and lists it all the same.
std::string claim(const Planted& p) {
  const Kind& k = kinds[p.kind];
  std::string line = "  records " + std::to_string(p.first) + " and " + std::to_string(p.second) +
                     ": " + k.text + (p.apart ? " (apart in file order)" : "") +
                     (p.deleted ? "; the second is already deleted" : "") + "\r\n";
  if (p.deleted && std::strstr(k.keyed, "KYZ Z"))
    return line + "      found by: KYZ Z (the field passes skip a deleted record)\r\n";
  if (p.deleted) return line + "      not found: the field passes skip a deleted record\r\n";
  return line + "      found by: " + k.keyed + (p.apart ? "" : std::string(", ") + k.file_order) +
         "\r\n";
}

// A duplicate of base of the given kind.
Entry plant(const Entry& base, int kind, Random& r, const Entry& other) {
  Entry d = base;
  switch (kind) {
    case 0:
      // Agrees with the original on its first six characters only.
      d.last = base.last.size() < 6    ? base.last
               : base.last.size() == 6 ? base.last + "s"
                                       : base.last.substr(0, 6);
      d.first = other.first[0] == base.first[0] ? "Zelda" : other.first;
      d.address1 = other.address1;
      d.zip = other.zip;
      d.city = other.city;
      d.state = other.state;
      break;
    case 1:
      d.first = base.first.substr(0, 1) + ".";
      d.address1 = other.address1;
      break;
    case 2:
      d.first = base.first.substr(0, 1) + (r.below(2) ? "." : base.first.substr(1));
      if (d.address1.size() > 3 && d.address1.compare(d.address1.size() - 3, 3, " St") == 0)
        d.address1 += "reet";
      d.company = r.below(2) ? "" : base.company;
      d.memo[0] = "";
      break;
    case 3:
      d = other;
      d.company = base.company;
      break;
    case 4:
      d = other;
      d.last = base.last;
      d.company = base.company;
      d.address1 = base.address1;
      d.zip = base.zip;
      break;
    case 5:
      d = other;
      d.address1 = base.address1;
      break;
    case 6:
      d = other;
      d.address1 = base.address1;
      d.zip = base.zip;
      d.city = base.city;
      break;
  }
  return d;
}

}  // namespace

std::vector<Entry> demo_entries(int n, std::vector<Planted>* planted_pairs) {
  Random r{19880115u};
  std::vector<Entry> list;
  list.reserve(n);
  int index = 0, planted = 0;
  while (static_cast<int>(list.size()) < n) {
    list.push_back(base_entry(index++, r));
    if (static_cast<int>(list.size()) >= n || r.below(6) != 0) continue;
    Planted p;
    p.kind = planted++ % kind_count;
    Entry& base = list.back();
    // A record without a company is never a company duplicate: both carry one.
    if ((p.kind == 3 || p.kind == 4) && base.company.empty())
      base.company = base.last + " Holdings";
    Entry other = base_entry(6399 - index, r);
    Entry dupe = plant(base, p.kind, r, other);
    p.deleted = dupe.deleted = planted % 5 == 0;  // already deleted: passes skip it
    p.first = static_cast<int>(list.size());
    // Most duplicates follow their original; every third lands further on, where only a key
    // file brings the two together. Base records fill the places in between.
    p.apart = planted % 3 == 0;
    size_t at = p.apart ? std::min<size_t>(list.size() + 7 + r.below(40), n - 1) : list.size();
    p.apart = at > list.size();
    while (list.size() < at) list.push_back(base_entry(index++, r));
    list.push_back(dupe);
    p.second = static_cast<int>(list.size());
    if (planted_pairs) planted_pairs->push_back(p);
  }
  list.resize(n);
  return list;
}

std::string demo_text(int n, const std::vector<Planted>& planted) {
  std::string text =
      "Demo mail list DEMO.DAT: " + std::to_string(n) +
      " made-up records, with duplicates planted.\r\n"
      "Key files: DEMO.KYL (last name, selected in TSMAIL.DAT), DEMO.KYC (company),\r\n"
      "DEMO.KYA (address), DEMO.KYZ (zip key), DEMO.KXL (KX, last name).\r\n"
      "\r\n"
      "twinsift compares each record with the one before it in the order of the selected\r\n"
      "file, so a pair is found only where that order brings the two together. \"KYL L1\"\r\n"
      "below means: select DEMO.KYL (mailtool select DEMO.KYL --dir demo), then in twinsift\r\n"
      "the letter L (Lastname Field; C Company Name, A Address Field) and level 1 (L1-3:\r\n"
      "levels 1 to 3). \"KYZ Z\" is the Zip code key (only with DEMO.KYZ selected); \"DAT\"\r\n"
      "is DEMO.DAT itself, in file order.\r\n"
      "\r\n"
      "Planted duplicates:\r\n";
  for (const Planted& p : planted) text += claim(p);
  return text;
}

// The index wraps at 6400 to stay in the range last_name can tell apart, so in longer lists name
// starts recur. Every 50th base record is followed by an exact copy if there is room.
std::vector<Entry> big_entries(int n) {
  Random r{65534u};
  std::vector<Entry> list;
  list.reserve(n);
  for (int i = 0; static_cast<int>(list.size()) < n; ++i) {
    Entry e = base_entry(i % 6400, r);
    list.push_back(e);
    if (i % 50 == 49 && static_cast<int>(list.size()) < n) list.push_back(e);  // an exact twin
  }
  return list;
}

namespace {

// The mail file STEM.DAT of the list and its KY key files in the given orders.
void add_list(Files& files, const std::string& stem, const std::vector<Entry>& list,
              const std::vector<KeyOn>& orders) {
  std::string mail = mail_file_image(list);
  const char* letters = "LCAZ";
  for (KeyOn on : orders)
    files.push_back(
        {stem + ".KY" + letters[static_cast<int>(on)], ky_image(mail, stem + ".DAT", on)});
  files.push_back({stem + ".DAT", std::move(mail)});
}

}  // namespace

Files demo_files(int n) {
  std::vector<Planted> planted;
  std::vector<Entry> list = demo_entries(n, &planted);
  Profile p;
  p.margin = 5;
  Files files = {{"PROFILE1.DAT", profile_image(p)},
                 {"TSMAIL.DAT", selection_image("DEMO.KYL")},
                 {demo_marker, "A demo folder made by mailtool demo; scripts/demo replaces it.\n"}};
  add_list(files, "DEMO", list, {KeyOn::last, KeyOn::company, KeyOn::address, KeyOn::zip});
  files.push_back({"DEMO.KXL", kx_image(sorted_keys(files.back().bytes, KeyOn::last), "DEMO.DAT")});
  files.push_back({"DEMO.TXT", demo_text(n, planted)});
  add_demo_texts(files, list);
  return files;
}

Files big_files(int n) {
  Files files = {{"PROFILE1.DAT", profile_image(Profile{})},
                 {"TSMAIL.DAT", selection_image("BIG.DAT")}};
  add_list(files, "BIG", big_entries(n), {KeyOn::last});
  return files;
}

}  // namespace mailbuild

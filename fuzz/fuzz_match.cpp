// Fuzz target: the near-match finder on random records, both raw 256-byte records and
// copies of a few people edited as the input says. The groups must be sound whatever the
// records hold: each record in one group at most, members in record order, the survivor
// among them and better than every other, at most a quarter of the pairs of a group with
// first names or generation words that clash (each join allows no more among the pairs it
// adds) but for pairs of slips of one member of the group, and a comparison that scores a
// pair alike both ways.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/match.h"

namespace {

// Two clashing records are two slips of one record (MILY and EMLIY of EMILY) when some member
// of their group has both as copies with one slip.
bool slips_of_one(const mailmatch::Result& r, const mailmatch::Group& g, uint32_t a, uint32_t b) {
  for (uint32_t s : g.members)
    if (mailmatch::slip_of(r.persons[a], r.persons[s], mailmatch::link_threshold) &&
        mailmatch::slip_of(r.persons[b], r.persons[s], mailmatch::link_threshold))
      return true;
  return false;
}

void check(const mailmatch::Result& r) {
  std::set<uint32_t> seen;
  for (const mailmatch::Group& g : r.groups) {
    if (g.members.size() < 2) std::abort();
    bool has_survivor = false;
    size_t pairs = 0, clashes = 0;
    for (size_t i = 0; i < g.members.size(); ++i) {
      uint32_t m = g.members[i];
      if (m >= r.persons.size() || !seen.insert(m).second) std::abort();
      if (i > 0 && g.members[i - 1] >= m) std::abort();
      has_survivor |= m == g.survivor;
      if (m != g.survivor && mailmatch::better_survivor(r.persons[m], r.persons[g.survivor]))
        std::abort();
      for (size_t j = i + 1; j < g.members.size() && g.members.size() <= 64; ++j) {
        const mailmatch::Person &a = r.persons[m], &b = r.persons[g.members[j]];
        mailmatch::Comparison ab = mailmatch::compare(a, b), ba = mailmatch::compare(b, a);
        if (ab.score != ba.score || ab.agree != ba.agree) std::abort();
        ++pairs;
        clashes += (ab.differ & (mailmatch::f_first | mailmatch::f_suffix)) != 0 &&
                   !slips_of_one(r, g, m, g.members[j]);
      }
    }
    if (!has_survivor || clashes * 4 > pairs) std::abort();
  }
}

const mailbuild::Entry people[] = {
    {"Smith", "John", "", "12 Main Street", "", "Springfield", {}, "IL", "62701"},
    {"Smith", "Mary", "", "12 Main Street", "Apt 2", "Springfield", {}, "IL", "62701"},
    {"Smith Jr", "John", "", "12 Main Street", "", "Springfield", {}, "IL", "62701"},
    {"Gonzalez", "Maria", "Acme", "4410 Lakeview Drive", "", "Peoria", {}, "IL", "61614"},
};

// Copies of the people, each edited at a place and with a byte the input gives.
std::vector<mailbuild::Entry> edited(const uint8_t* data, size_t size) {
  std::vector<mailbuild::Entry> out;
  for (size_t i = 0; i + 3 <= size && out.size() < 200; i += 3) {
    mailbuild::Entry e = people[data[i] % 4];
    std::string* fields[] = {&e.last, &e.first, &e.address1, &e.address2, &e.city, &e.zip};
    std::string& f = *fields[(data[i] >> 2) % 6];
    size_t at = f.empty() ? 0 : data[i + 1] % (f.size() + 1);
    switch (data[i] >> 5) {
      case 0: f.insert(at, 1, static_cast<char>(data[i + 2])); break;
      case 1:
        if (at < f.size()) f.erase(at, 1);
        break;
      case 2: f.clear(); break;
      case 3: std::swap(e.first, e.last); break;
      case 4: std::swap(e.address1, e.address2); break;
      default:
        if (at < f.size()) f[at] = static_cast<char>(data[i + 2]);
        break;
    }
    out.push_back(e);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(mailmatch::find_matches(mailbuild::mail_file_image(edited(data, size)), 4));
  std::vector<std::string> raw;
  for (size_t at = 0; at + 256 <= size && raw.size() < 64; at += 256)
    raw.emplace_back(reinterpret_cast<const char*>(data + at), 256);
  uint8_t zip_style = size > 0 && data[0] & 1 ? 2 : 0;
  check(mailmatch::find_matches(mailbuild::mail_file_from_records(raw, zip_style), 4));
  return 0;
}

// Finding the near matches of a list: candidates by sorted neighbourhood (every record
// against the few before it in several orders, so that an error in one key leaves the pair
// together in another), then groups grown from the strongest links first.
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "lib/format/mail_record.h"
#include "lib/format/record_file.h"
#include "tools/mailtool/match.h"

namespace mailmatch {
namespace {

// A sort key: the texts one after another, each ended by a 1 (below every character they
// hold), cut to the key's size; ties are ordered by record.
using Key = std::array<char, 28>;

Key cat(std::initializer_list<const char*> parts) {
  Key key{};
  size_t n = 0;
  for (const char* p : parts) {
    for (; *p && n < key.size(); ++p) key[n++] = *p;
    if (n < key.size()) key[n++] = 1;
  }
  return key;
}

// The sort keys of a record, one per order. The names in alphabetical order bring a
// record with first and last name swapped beside the one typed right.
constexpr int order_count = 4;
Key order_key(const Person& p, int order) {
  switch (order) {
    case 0:
      return std::strcmp(p.last, p.first) < 0 ? cat({p.last, p.first}) : cat({p.first, p.last});
    case 1: return cat({p.zip, p.street, p.house});
    case 2: return cat({p.street, p.house, p.city});
    default: return cat({p.sound, p.zip, p.first});
  }
}

// Links as one number each, a above b, so that they sort and merge cheaply.
uint64_t pair_code(uint32_t a, uint32_t b) {
  return a < b ? uint64_t{a} << 32 | b : uint64_t{b} << 32 | a;
}

// Each record against the window before it in one order: the links found are appended.
void links_in_order(const std::vector<Person>& persons, int order, int window, double min_score,
                    std::vector<uint64_t>& out) {
  std::vector<Key> keys(persons.size());
  for (size_t i = 0; i < persons.size(); ++i) keys[i] = order_key(persons[i], order);
  std::vector<uint32_t> sorted(persons.size());
  std::iota(sorted.begin(), sorted.end(), 0u);
  std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
    int c = std::memcmp(keys[a].data(), keys[b].data(), sizeof(Key));
    return c != 0 ? c < 0 : a < b;
  });
  for (size_t i = 1; i < sorted.size(); ++i)
    for (size_t j = i > static_cast<size_t>(window) ? i - window : 0; j < i; ++j) {
      uint32_t a = sorted[j], b = sorted[i];
      if (links(persons[a], persons[b], min_score)) out.push_back(pair_code(a, b));
    }
}

}  // namespace

std::vector<Link> find_links(const std::vector<Person>& persons, int window, double min_score) {
  std::vector<uint64_t> found;
  for (int order = 0; order < order_count; ++order) {
    size_t old = found.size();
    links_in_order(persons, order, window, min_score, found);
    // An order at a time, merged into those before, keeps the repeats from piling up.
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(old), found.end());
    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(old),
                       found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  std::vector<Link> out;
  out.reserve(found.size());
  for (uint64_t code : found)
    out.push_back({static_cast<uint32_t>(code >> 32), static_cast<uint32_t>(code)});
  return out;
}

bool better_survivor(const Person& a, const Person& b) {
  if (a.filled != b.filled) return a.filled > b.filled;
  return a.record < b.record;
}

namespace {

struct Growing {
  uint32_t survivor;
  std::vector<uint32_t> members;
};

// Whether two groups may join. Small groups (sizes multiplying to at most small_join) join
// when at most a quarter of the pairs across them contradict on a first name or generation
// word (a copy typed badly may clash with another bad copy, while two people clash in every
// pair) and the pairs across score on average at least half the threshold: a copy two
// errors away from one record is often a good match for the others. Larger groups (one record typed
// thousands of times) join when every member of the group whose survivor gives way links with the
// survivor of the two, which keeps the cost linear.
constexpr size_t small_join = 4096;
constexpr unsigned identity_fields = f_first | f_suffix;

// A clash of two records: a first name or generation word that differs, or another street
// where the pair would not link on its own.
bool clash(const Comparison& c, double min_score) {
  return (c.differ & identity_fields) != 0 || ((c.differ & f_street) && c.score < min_score);
}

bool may_join(const std::vector<Person>& persons, const std::vector<uint32_t>& giving,
              const std::vector<uint32_t>& keeping, uint32_t survivor, double min_score) {
  if (giving.size() * keeping.size() > small_join) {
    for (uint32_t m : giving)
      if (!links(persons[m], persons[survivor], min_score)) return false;
    return true;
  }
  // Whether a record is a copy of the survivor of the two groups with at most a letter of the
  // first name wrong: worked out once a record, and only for records in a clash (most joins
  // have none).
  std::vector<signed char> near_survivor;
  auto copy_of_survivor = [&](uint32_t r, size_t slot) {
    if (near_survivor.empty()) near_survivor.assign(giving.size() + keeping.size(), -1);
    signed char& known = near_survivor[slot];
    if (known < 0) known = slip_of(persons[r], persons[survivor], min_score);
    return known != 0;
  };
  double total = 0;
  size_t conflicts = 0, pairs = giving.size() * keeping.size();
  for (size_t i = 0; i < giving.size(); ++i)
    for (size_t j = 0; j < keeping.size(); ++j) {
      uint32_t m = giving[i], k = keeping[j];
      Comparison c = compare(persons[m], persons[k]);
      // Two copies each a letter from the survivor's first name but two from each other carry
      // two different errors of one name (MILY and EMLIY of EMILY): that is no clash.
      conflicts += clash(c, min_score) &&
                   !(copy_of_survivor(m, i) && copy_of_survivor(k, giving.size() + j));
      if (conflicts * 4 > pairs) return false;
      total += c.score;
    }
  return total >= min_score / 2 * static_cast<double>(pairs);
}

// Joins the groups of a link when they may; false, nothing changed, when they may not.
bool join(const std::vector<Person>& persons, std::vector<Growing>& groups,
          std::vector<uint32_t>& group_of, const Link& l, double min_score) {
  uint32_t ga = group_of[l.a], gb = group_of[l.b];
  if (ga == gb) return true;
  uint32_t sa = groups[ga].survivor, sb = groups[gb].survivor;
  bool a_wins = better_survivor(persons[sa], persons[sb]);
  uint32_t keep = a_wins ? ga : gb, give = a_wins ? gb : ga;
  const std::vector<uint32_t>& giving = groups[give].members;
  if (!may_join(persons, giving, groups[keep].members, groups[keep].survivor, min_score))
    return false;
  for (uint32_t m : giving) {
    group_of[m] = keep;
    groups[keep].members.push_back(m);
  }
  groups[give].members.clear();
  groups[give].members.shrink_to_fit();
  return true;
}

struct Scored {
  float score;
  Link link;
};

// A record that links to two records that do not match each other, where they differ on a
// name or generation word that the record leaves out (one without a first name at the
// address of John and Mary Smith), could be either: its links are dropped. Two copies that
// differ otherwise (each with a house number typed wrong) are left to the joining of groups.
constexpr unsigned person_fields = f_last | f_first | f_suffix;

void drop_ambiguous(const std::vector<Person>& persons, std::vector<Scored>& scored,
                    double min_score) {
  // Each record's links, strongest first: record x's are at[start[x]] to at[start[x + 1]].
  std::vector<uint32_t> start(persons.size() + 1, 0), at(scored.size() * 2);
  for (const Scored& s : scored) {
    ++start[s.link.a + 1];
    ++start[s.link.b + 1];
  }
  for (size_t x = 0; x < persons.size(); ++x) start[x + 1] += start[x];
  std::vector<uint32_t> fill(start.begin(), start.end() - 1);
  for (uint32_t i = 0; i < scored.size(); ++i) {
    at[fill[scored[i].link.a]++] = i;
    at[fill[scored[i].link.b]++] = i;
  }
  std::vector<char> drop(scored.size(), 0);
  for (uint32_t x = 0; x < persons.size(); ++x) {
    const uint32_t *first = at.data() + start[x], *end = at.data() + start[x + 1];
    if (end - first < 2) continue;
    const Scored& best = scored[*first];
    uint32_t partner = best.link.a == x ? best.link.b : best.link.a;
    for (const uint32_t* k = first + 1; k < end; ++k) {
      const Scored& s = scored[*k];
      uint32_t other = s.link.a == x ? s.link.b : s.link.a;
      if (links(persons[partner], persons[other], min_score)) continue;
      if (compare(persons[partner], persons[other]).differ & empty_fields(persons[x]) &
          person_fields) {
        for (const uint32_t* i = first; i < end; ++i) drop[*i] = 1;
        break;
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < scored.size(); ++i)
    if (!drop[i]) scored[kept++] = scored[i];
  scored.resize(kept);
}

}  // namespace

std::vector<Group> make_groups(const std::vector<Person>& persons, std::vector<Link> links,
                               double min_score) {
  std::vector<Scored> scored;
  scored.reserve(links.size());
  for (const Link& l : links)
    scored.push_back({static_cast<float>(compare(persons[l.a], persons[l.b]).score), l});
  links = {};
  // Strongest first; between equals in record order, so that every run groups alike.
  std::sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) {
    if (x.score != y.score) return x.score > y.score;
    return x.link.a != y.link.a ? x.link.a < y.link.a : x.link.b < y.link.b;
  });
  drop_ambiguous(persons, scored, min_score);
  std::vector<Growing> growing(persons.size());
  std::vector<uint32_t> group_of(persons.size());
  for (uint32_t i = 0; i < persons.size(); ++i) {
    growing[i] = {i, {i}};
    group_of[i] = i;
  }
  for (const Scored& s : scored) join(persons, growing, group_of, s.link, min_score);
  std::vector<Group> groups;
  // A group that gave way is empty; one that took others in still holds its first member.
  for (Growing& g : growing) {
    if (g.members.size() < 2) continue;
    std::sort(g.members.begin(), g.members.end());
    groups.push_back({g.survivor, std::move(g.members)});
  }
  std::sort(groups.begin(), groups.end(),
            [](const Group& x, const Group& y) { return x.members[0] < y.members[0]; });
  return groups;
}

Result find_matches(const std::string& image, int window, double min_score) {
  Result r;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(image.data());
  if (image.size() < mail_rec_size) return r;
  size_t count = rf_header_read(p).record_count;
  bool foreign = p[mail_header_zip_style] == 2;
  r.persons.reserve(count);
  for (size_t n = 1; n < count && (n + 1) * mail_rec_size <= image.size(); ++n) {
    const uint8_t* rec = p + n * mail_rec_size;
    if (rec[mo_select] == '#') continue;  // already deleted: takes no part
    r.persons.push_back(normalise(rec, static_cast<uint16_t>(n), foreign));
  }
  mark_common_names(r.persons);
  r.groups = make_groups(r.persons, find_links(r.persons, window, min_score), min_score);
  return r;
}

}  // namespace mailmatch

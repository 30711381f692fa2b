// Finding the near matches of a list: candidates by sorted neighbourhood (every record
// against the few before it in several orders, so that an error in one key leaves the pair
// together in another), then groups grown from the strongest links first.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "pc/bytes.h"
#include "tools/mailtool/match.h"

namespace mailmatch {
namespace {

std::string cat(std::initializer_list<const char*> parts) {
  std::string key;
  for (const char* p : parts) {
    key += p;
    key += '|';
  }
  return key;
}

// The sort keys of a record, one per order. The names in alphabetical order bring a
// record with first and last name swapped beside the one typed right.
constexpr int order_count = 6;
std::string order_key(const Person& p, int order) {
  switch (order) {
    case 0: return std::strcmp(p.last, p.first) < 0 ? cat({p.last, p.first}) : cat({p.first, p.last});
    case 1: return cat({p.last, p.first, p.zip});
    case 2: return cat({p.zip, p.street, p.house});
    case 3: return cat({p.street, p.house, p.city});
    case 4: return cat({p.sound, p.zip, p.first});
    default: return cat({p.first, p.house, p.zip});
  }
}

// Each record against the window before it in one order: the links found are appended.
void links_in_order(const std::vector<Person>& persons, int order, int window, double min_score,
                    std::vector<Link>& out) {
  std::vector<std::string> keys(persons.size());
  for (size_t i = 0; i < persons.size(); ++i) keys[i] = order_key(persons[i], order);
  std::vector<uint32_t> sorted(persons.size());
  std::iota(sorted.begin(), sorted.end(), 0u);
  std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
    int c = keys[a].compare(keys[b]);
    return c != 0 ? c < 0 : a < b;
  });
  for (size_t i = 1; i < sorted.size(); ++i)
    for (size_t j = i > static_cast<size_t>(window) ? i - window : 0; j < i; ++j) {
      uint32_t a = sorted[j], b = sorted[i];
      if (links(persons[a], persons[b], min_score)) out.push_back(a < b ? Link{a, b} : Link{b, a});
    }
}

bool link_less(const Link& x, const Link& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
bool link_same(const Link& x, const Link& y) { return x.a == y.a && x.b == y.b; }

void sort_unique(std::vector<Link>& links) {
  std::sort(links.begin(), links.end(), link_less);
  links.erase(std::unique(links.begin(), links.end(), link_same), links.end());
}

}  // namespace

std::vector<Link> find_links(const std::vector<Person>& persons, int window, double min_score) {
  std::vector<Link> found;
  for (int order = 0; order < order_count; ++order) {
    links_in_order(persons, order, window, min_score, found);
    sort_unique(found);  // an order at a time keeps the repeats from piling up
  }
  return found;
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
// when no pair across them contradicts on a name or generation word and the pairs across
// score on average at least half the threshold: a copy two errors away from one record is
// often a good match for the others. Larger groups (one record typed thousands of times)
// join when every member of the group whose survivor gives way links with the survivor of
// the two, which keeps the cost linear.
constexpr size_t small_join = 4096;
constexpr unsigned identity_fields = f_first | f_suffix;

bool may_join(const std::vector<Person>& persons, const std::vector<uint32_t>& giving,
              const std::vector<uint32_t>& keeping, uint32_t survivor, double min_score) {
  if (giving.size() * keeping.size() > small_join) {
    for (uint32_t m : giving)
      if (!links(persons[m], persons[survivor], min_score)) return false;
    return true;
  }
  double total = 0;
  for (uint32_t m : giving)
    for (uint32_t k : keeping) {
      Comparison c = compare(persons[m], persons[k]);
      if (c.differ & identity_fields) return false;
      total += c.score;
    }
  return total >= min_score / 2 * static_cast<double>(giving.size() * keeping.size());
}

// Joins the groups of a link when they may; false, nothing changed, when they may not.
bool join(const std::vector<Person>& persons, std::vector<Growing>& groups, std::vector<uint32_t>& group_of,
          const Link& l, double min_score) {
  uint32_t ga = group_of[l.a], gb = group_of[l.b];
  if (ga == gb) return true;
  uint32_t sa = groups[ga].survivor, sb = groups[gb].survivor;
  bool a_wins = better_survivor(persons[sa], persons[sb]);
  uint32_t keep = a_wins ? ga : gb, give = a_wins ? gb : ga;
  const std::vector<uint32_t>& giving = groups[give].members;
  if (!may_join(persons, giving, groups[keep].members, groups[keep].survivor, min_score)) return false;
  for (uint32_t m : giving) {
    group_of[m] = keep;
    groups[keep].members.push_back(m);
  }
  groups[give].members.clear();
  groups[give].members.shrink_to_fit();
  return true;
}

struct Scored {
  double score;
  Link link;
};

// A record that links to two records that do not match each other, where they differ on a
// name or generation word that the record leaves out (one without a first name at the
// address of John and Mary Smith), could be either: its links are dropped. Its links to other records that do not
// match its best one are dropped too: the group could not hold both.
constexpr unsigned person_fields = f_last | f_first | f_suffix;

std::vector<Scored> unambiguous(const std::vector<Person>& persons, std::vector<Scored> scored, double min_score) {
  std::vector<std::vector<uint32_t>> of(persons.size());  // each record's links, strongest first
  for (uint32_t i = 0; i < scored.size(); ++i) {
    of[scored[i].link.a].push_back(i);
    of[scored[i].link.b].push_back(i);
  }
  std::vector<char> drop(scored.size(), 0);
  for (uint32_t x = 0; x < persons.size(); ++x) {
    if (of[x].size() < 2) continue;
    const Scored& best = scored[of[x][0]];
    uint32_t partner = best.link.a == x ? best.link.b : best.link.a;
    for (size_t k = 1; k < of[x].size(); ++k) {
      const Scored& s = scored[of[x][k]];
      uint32_t other = s.link.a == x ? s.link.b : s.link.a;
      if (links(persons[partner], persons[other], min_score)) continue;
      if (compare(persons[partner], persons[other]).differ & empty_fields(persons[x]) & person_fields) {
        for (uint32_t i : of[x]) drop[i] = 1;
        break;
      }
      drop[of[x][k]] = 1;
    }
  }
  std::vector<Scored> kept;
  for (uint32_t i = 0; i < scored.size(); ++i)
    if (!drop[i]) kept.push_back(scored[i]);
  return kept;
}

}  // namespace

std::vector<Group> make_groups(const std::vector<Person>& persons, const std::vector<Link>& links,
                               double min_score) {
  std::vector<Scored> scored;
  scored.reserve(links.size());
  for (const Link& l : links) scored.push_back({compare(persons[l.a], persons[l.b]).score, l});
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) { return x.score > y.score; });
  std::vector<Growing> growing(persons.size());
  std::vector<uint32_t> group_of(persons.size());
  for (uint32_t i = 0; i < persons.size(); ++i) {
    growing[i] = {i, {i}};
    group_of[i] = i;
  }
  for (const Scored& s : unambiguous(persons, std::move(scored), min_score))
    join(persons, growing, group_of, s.link, min_score);
  std::vector<Group> groups;
  // A group that gave way is empty; one that took others in still holds its first member.
  for (Growing& g : growing) {
    if (g.members.size() < 2) continue;
    std::sort(g.members.begin(), g.members.end());
    groups.push_back({g.survivor, std::move(g.members)});
  }
  std::sort(groups.begin(), groups.end(), [](const Group& x, const Group& y) { return x.members[0] < y.members[0]; });
  return groups;
}

Result find_matches(const std::string& image, int window, double min_score) {
  Result r;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(image.data());
  if (image.size() < 256) return r;
  size_t count = pc::get_word(p + 3);
  bool foreign = p[63] == 2;
  for (size_t n = 1; n < count && (n + 1) * 256 <= image.size(); ++n) {
    const uint8_t* rec = p + n * 256;
    if (rec[237] == '#') continue;  // already deleted: takes no part
    r.persons.push_back(normalise(rec, static_cast<uint16_t>(n), foreign));
  }
  mark_common_names(r.persons);
  std::vector<Link> found = find_links(r.persons, window, min_score);
  r.groups = make_groups(r.persons, found, min_score);
  return r;
}

}  // namespace mailmatch

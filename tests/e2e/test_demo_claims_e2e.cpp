// The demo keeps its word: every "found by" of DEMO.TXT is run in the built twinsift (the
// selection switched with mailtool select, the field and level chosen in the menus, the list
// written to DUPELIST.TXT), and both records of the pair must be in the listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/dupelist.h"
#include "support/process.h"

using namespace e2e;

namespace {

// One way of finding: the selected file's extension (or DAT), the field letter, the level.
struct Search {
  std::string selection;
  char letter;
  int level;  // 0 for the zip-key pass
  bool operator<(const Search& o) const {
    return std::tie(selection, letter, level) < std::tie(o.selection, o.letter, o.level);
  }
};

struct Pair {
  int first, second;
  std::string line;
};

// "KYL L1-3" gives KYL L1, L2, L3; "KYZ Z" the zip-key pass.
void add_searches(const std::string& claim, std::vector<Search>& out) {
  char sel[8] = {}, letter = 0;
  int from = 0, to = 0;
  if (std::sscanf(claim.c_str(), "%7s %c%d-%d", sel, &letter, &from, &to) == 4) {
  } else if (std::sscanf(claim.c_str(), "%7s %c%d", sel, &letter, &from) == 3) {
    to = from;
  } else {
    ASSERT_EQ(std::sscanf(claim.c_str(), "%7s %c", sel, &letter), 2) << claim;
    ASSERT_EQ(letter, 'Z') << claim;
  }
  for (int level = from; level <= to; ++level) out.push_back({sel, letter, level});
}

// The claims of DEMO.TXT: for each search, the pairs it must find; the pairs said to be
// found by nothing (their second record deleted).
std::map<Search, std::vector<Pair>> claims_of(const std::string& text,
                                              std::vector<Pair>& not_found) {
  std::map<Search, std::vector<Pair>> claims;
  std::istringstream in(text);
  std::string line;
  Pair pair{0, 0, ""};
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::sscanf(line.c_str(), "  records %d and %d:", &pair.first, &pair.second) == 2) {
      pair.line = line;
      continue;
    }
    if (line.rfind("      not found:", 0) == 0) not_found.push_back(pair);
    const std::string tag = "      found by: ";
    if (line.rfind(tag, 0) != 0) continue;
    std::string list = line.substr(tag.size(), line.find(" (") - tag.size());
    for (size_t at = 0; at < list.size();) {
      size_t comma = list.find(", ", at);
      std::vector<Search> searches;
      add_searches(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at),
                   searches);
      for (const Search& s : searches) claims[s].push_back(pair);
      at = comma == std::string::npos ? list.size() : comma + 2;
    }
  }
  return claims;
}

std::set<int> listed_records(const std::string& listing) {
  std::vector<int> records = testsupport::dupelist_records(listing);
  return std::set<int>(records.begin(), records.end());
}

// The keys of one pass: the field (and level), List, Disk File, a key for the file message.
std::string keys_for(const Search& s) {
  std::string keys(1, s.letter);
  if (s.level) {
    for (int i = 1; i < s.level; ++i) keys += "\x1b[B";
    keys += "\r";
  }
  return keys + "\r" + "\x1b[C\x1b[C\r" + " ";
}

TEST(DemoClaims, EveryFoundByOfDemoTxtIsFoundByTwinsift) {
  TempFolder f;
  const std::string demo = f.path() + "/demo";
  ASSERT_NO_FATAL_FAILURE(e2e::tool({"demo", demo}, f.path()));
  std::string text = f.read("demo/DEMO.TXT");
  std::vector<Pair> not_found;
  std::map<Search, std::vector<Pair>> claims = claims_of(text, not_found);
  ASSERT_GE(claims.size(), 19u) << "every selection, field and level of the table is claimed";
  EXPECT_GT(not_found.size(), 20u);
  size_t checked = 0;
  std::set<int> ever_listed;
  for (const auto& [search, pairs] : claims) {
    std::string name = search.selection + " " + search.letter + std::to_string(search.level);
    SCOPED_TRACE(name);
    std::string selected = "DEMO." + search.selection;
    ASSERT_NO_FATAL_FAILURE(e2e::tool({"select", selected, "--dir", demo}, f.path()));
    std::remove((demo + "/DUPELIST.TXT").c_str());
    ProcessResult r = run_process({twinsift, "x"}, keys_for(search), demo);
    ASSERT_EQ(r.status, 3) << r.out << r.err;  // the input ends at "Done. " (as Ctrl-C)
    ASSERT_NE(r.out.find("Done. "), std::string::npos) << r.out;
    std::set<int> listed = listed_records(f.read("demo/DUPELIST.TXT"));
    ever_listed.insert(listed.begin(), listed.end());
    for (const Pair& p : pairs) {
      EXPECT_TRUE(listed.count(p.first) && listed.count(p.second)) << name << " misses" << p.line;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500u);
  for (const Pair& p : not_found) EXPECT_FALSE(ever_listed.count(p.second)) << "listed:" << p.line;
}

}  // namespace

// Reading twinsift's DUPELIST.TXT in tests.
#include "support/dupelist.h"

#include <cstdio>
#include <sstream>

namespace testsupport {

// Walks the listing line by line, remembering whether the line before was blank, so that numbers
// further down in an entry are not taken for records.
std::vector<int> dupelist_records(const std::string& listing) {
  std::vector<int> out;
  std::istringstream in(listing);
  std::string line;
  bool entry_start = true;
  while (std::getline(in, line)) {
    // With its CR left on, a blank CRLF line would not count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int n = 0;
    if (entry_start && !line.empty() && std::sscanf(line.c_str(), "%d", &n) == 1) out.push_back(n);
    entry_start = line.empty();
  }
  return out;
}

}  // namespace testsupport

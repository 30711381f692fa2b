// Reading twinsift's DUPELIST.TXT in tests: the records it lists.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

// The record numbers of a DUPELIST.TXT in the order listed: the number that starts each
// entry's first line (entries are separated by blank lines).
std::vector<int> dupelist_records(const std::string& listing);

}  // namespace testsupport

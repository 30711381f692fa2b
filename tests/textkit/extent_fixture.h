// Texts for the tests of SPLIT and RECOMBINE: numbered CR LF lines and their count.
#pragma once
#include <algorithm>
#include <string>

namespace textkit_test {

// count lines "line N" ended by CR LF.
inline std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

inline size_t lf_count(const std::string& s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

}  // namespace textkit_test

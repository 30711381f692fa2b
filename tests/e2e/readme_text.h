// The README as the end-to-end tests read it: its walk-through is run as written.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

namespace e2e {

// The README's whole text.
inline std::string readme() {
  std::ifstream in(TESSALY_SOURCE_DIR "/README.md", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace e2e

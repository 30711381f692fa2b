// One stand-in PC for a whole fuzzing run: each input writes its files into the same test
// folder and runs as a fresh program (library state reset, handles closed at the end).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "lib/io/profile.h"
#include "pc/host/test_backend.h"
#include "tests/support/suite_machine.h"

namespace fuzz {

inline LibraryMachine& machine() {
  static LibraryMachine m;
  return m;
}

// Runs body as a program after writing the files; every warning box gets Esc.
inline void run_program(const std::function<void()>& body) {
  LibraryMachine& m = machine();
  m.backend.keys.clear();
  for (int i = 0; i < 8; ++i) m.press(pc::key::esc);
  m.backend.teletype_log.clear();
  m.backend.printer_log.clear();
  m.run_fresh([&] {
    prof.profile.system_date = 32156;
    body();
  });
}

inline std::string bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz

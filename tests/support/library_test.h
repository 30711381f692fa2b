// The fixture of the library tests: a fresh PC and fresh library state, with helpers to
// choose the terminal kind and to run code as a program while logging what it sent.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lib/io/profile.h"
#include "pc/host/test_backend.h"
#include "pc/video.h"
#include "tests/support/suite_machine.h"

class LibraryTest : public ::testing::Test {
 protected:
  void kind(char k) { prof.profile.terminal[0] = k; }

  // Runs body as a program; returns the teletype bytes it sent.
  std::string sent(const std::function<void()>& body) {
    m.backend.teletype_log.clear();
    status = m.run(body);
    return m.backend.teletype_log;
  }

  // The cursor of page 0 as (row, col), 0-based.
  std::pair<int, int> cursor() const {
    uint8_t row, col;
    pc::bios_get_cursor(0, row, col);
    return {row, col};
  }

  LibraryMachine m;
  int status = -1;
};

inline std::string esc_seq(const std::string& rest) { return "\x1b" + rest; }

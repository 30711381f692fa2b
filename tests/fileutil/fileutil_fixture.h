// The fixture of fileutil's tests: a fresh PC and fresh program state, a profile in the test
// folder, a patterned screen to check that it comes back, and fileutil run as a program.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileutil/fileutil.h"
#include "fileutil/windows/windows.h"
#include "lib/io/profile.h"
#include "pc/host/test_backend.h"
#include "pc/video.h"
#include "support/suite_machine.h"

namespace fileutil_test {

// A fresh PC with the library and fileutil at their start values.
using FileutilMachine = SuiteMachine<fu_reset>;

inline pc::Settings settings_with(uint8_t adapter, uint32_t memory_paragraphs = 0) {
  pc::Settings s;
  s.adapter = adapter;
  s.memory_paragraphs = memory_paragraphs;
  return s;
}

// An IBM-screen profile; printing without page format or margin unless a test sets them.
inline std::string profile_bytes(uint8_t lineprinter = 0, uint8_t margin = 0) {
  Profile p{};
  p.terminal[0] = 'I';
  p.data_drive = 'C';
  p.system_date = 32153;
  p.screen_width = 80;
  p.lineprinter = lineprinter;
  p.margin = margin;
  p.printer_width = 80;
  p.page_depth = 60;
  p.page_gap = 6;
  p.line_end = 'B';
  p.page_end = 'F';
  return std::string(reinterpret_cast<const char*>(&p), sizeof p);
}

class FileutilTest : public ::testing::Test {
 protected:
  explicit FileutilTest(pc::Settings settings = {}) : m(settings) {
    m.write_file("PROFILE1.DAT", profile_bytes());
  }

  // Power-on again, for a test that walks a table of runs: memory, screen, keys and state.
  void fresh() {
    m.backend.keys.clear();
    m.backend.teletype_log.clear();
    m.backend.printer_log.clear();
    m.backend.exec_log.clear();
    m.backend.bells = 0;
    m.backend.status_of_printer = -1;
    m.power_on(pc::machine_settings());
  }

  // Runs fileutil with an argument ("" for the menu) after the keys were queued.
  int run_fileutil(const std::string& arg = "") {
    return m.run([&] {
      std::string name = "fileutil", a = arg;
      char* argv[] = {name.data(), a.data(), nullptr};
      fu_main(arg.empty() ? 1 : 2, argv);
    });
  }

  // Every cell of page 0 (attribute high, character low).
  std::vector<uint16_t> cells() const {
    std::vector<uint16_t> out;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) out.push_back(m.cell(r, c));
    return out;
  }

  // A screen where every cell differs from its neighbours, so a misplaced copy shows.
  void fill_pattern() {
    uint8_t* page = pc::video_page(0);
    for (int i = 0; i < 2000; ++i) {
      page[2 * i] = static_cast<uint8_t>('!' + i % 90);
      page[2 * i + 1] = static_cast<uint8_t>(1 + i % 7);
    }
    pc::video_touch();
  }

  // Row n (0-based), trailing blanks removed.
  std::string row(int n) const { return m.row_text(n); }
  // Text of row n from column col, count characters.
  std::string text_at(int r, int col, int count) const {
    return m.screen_text()[r].substr(col, count);
  }
  uint8_t attr_at(int r, int col) const { return static_cast<uint8_t>(m.cell(r, col) >> 8); }

  bool screen_has(const std::string& text) const {
    for (const std::string& line : m.screen_text())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  FileutilMachine m;
};

}  // namespace fileutil_test

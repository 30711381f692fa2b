// Shared set-up of the screen-layer tests: a fresh PC of the chosen adapter, the library's state
// at its start values with an IBM-screen profile, and readable renderings of screen regions.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/io/maillist.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "tests/support/suite_machine.h"

namespace screen_test {

enum Adapter : uint8_t { ega = 0, cga = 1, mono = 2, bw = 3 };

class ScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<LibraryMachine> pc_;

  // A fresh machine; then the library as twinsift starts it: window-form clears, profile of
  // an IBM screen with the monitor type given, and (unless told not to) vid_setup.
  void boot(Adapter adapter = ega, char monitor = 0, bool setup = true, uint32_t memory = 0) {
    pc_.reset();
    pc::Settings settings;
    settings.adapter = adapter;
    settings.memory_paragraphs = memory;
    pc_ = std::make_unique<LibraryMachine>(settings);
    prof.profile.terminal[0] = 'I';
    prof.profile.monitor_type = monitor;
    con_use_clear_form(ClearForm::window);
    if (setup) vid_setup();
  }

  void SetUp() override { boot(); }
  void TearDown() override { pc_.reset(); }

  LibraryMachine& m() { return *pc_; }

  // Runs body as a program would run; returns its exit status (3 when the keys ran out).
  int run(const std::function<void()>& body) { return pc_->run(body); }

  // Rows top..bottom, columns left..right of the screen as text, box-drawing and block
  // characters shown as ASCII: + corners, - and | lines, ^ upper half, _ lower half, # full.
  std::vector<std::string> text(int top, int bottom, int left = 0, int right = 79) const {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
      std::string row;
      for (int c = left; c <= right; ++c) row.push_back(glyph(pc_->cell(r, c) & 0xFF));
      rows.push_back(row);
    }
    return rows;
  }

  // The same region's attributes, each shown by its letter in legend ('?' for any other).
  std::vector<std::string> attrs(int top, int bottom, int left, int right,
                                 const std::map<uint8_t, char>& legend) const {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
      std::string row;
      for (int c = left; c <= right; ++c) {
        auto it = legend.find(static_cast<uint8_t>(pc_->cell(r, c) >> 8));
        row.push_back(it == legend.end() ? '?' : it->second);
      }
      rows.push_back(row);
    }
    return rows;
  }

  uint8_t attr_at(int row, int col) const { return static_cast<uint8_t>(pc_->cell(row, col) >> 8); }
  uint8_t char_at(int row, int col) const {
    return static_cast<uint8_t>(pc_->cell(row, col) & 0xFF);
  }

  // Every cell of page 0 gets a character and attribute of its own, so that a lost or moved
  // cell shows.
  void paint_pattern(uint8_t salt = 0) {
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        uint8_t ch = static_cast<uint8_t>('!' + (r * 7 + c + salt) % 90);
        uint8_t at = static_cast<uint8_t>((r * 16 + c + salt) & 0xFF);
        vid_putcell(0, static_cast<uint16_t>(at << 8 | ch), r, c);
      }
    }
  }

  static char glyph(uint8_t ch) {
    switch (ch) {
      case 218:
      case 191:
      case 192:
      case 217: return '+';
      case 196: return '-';
      case 179: return '|';
      case 223: return '^';
      case 220: return '_';
      case 219: return '#';
      case 17: return '<';
      default: return ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?';
    }
  }
};

}  // namespace screen_test

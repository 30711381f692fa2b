// The headless backend (standard input is not a terminal): keys come from a byte stream through
// the key decoder, nothing is drawn while the program runs, and the last screen is written out
// as text when it ends. Scripts and the black-box tests drive the programs this way.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pc/host/backend.h"
#include "pc/host/keydecoder.h"

namespace pc {

class HeadlessBackend : public Backend {
 public:
  // Reads keys from in_fd and writes the last screen to out_fd; neither is closed.
  explicit HeadlessBackend(int in_fd = 0, int out_fd = 1);

  // Blocks for the next key; false once the input has ended and every key is taken.
  bool wait_key(uint16_t& word) override;
  // A key if one has arrived since the last wait took what was sent before; reads the input at
  // most every 2 ms; the end is never a key. Keys sent ahead are left to the waits.
  bool poll_key(uint16_t& word) override;
  // Runs the child with /dev/null as its input (the keys belong to the PC) and its output on
  // standard error (standard output carries only the last screen).
  int run_child(const std::vector<std::string>& argv) override;
  // Runs the shell with /dev/null as its input and its output and errors on the PC's screen.
  int run_shell(const std::string& line) override;
  // Writes the last screen to out_fd: screen_text_utf8(). Returns 0, or the errno of a write
  // that failed (a full disk, a closed pipe).
  int finish(int status) override;
  // From now on SIGTERM, SIGHUP, SIGINT and SIGQUIT leave the files as a close would and write
  // the last screen to out_fd before they end the program (the harness's headless backend;
  // signals ignored at start stay ignored).
  void show_screen_on_termination();

 private:
  void read_input(bool block);
  uint16_t take_key();

  int in_fd_, out_fd_;
  KeyDecoder decoder_;
  std::deque<uint16_t> keys_;
  size_t pollable_ = 0;  // keys at the front of keys_ that polls may take
  bool ended_ = false;
  bool held_from_poll_ = false;  // the bytes the decoder holds came with a poll's read
  std::chrono::steady_clock::time_point last_look_{};
};

// The screen the display shows (the active page of video memory) as exactly 25 lines of UTF-8
// text with the CP437 glyphs, trailing blanks removed, each line ending in "\n".
std::string screen_text_utf8();

}  // namespace pc

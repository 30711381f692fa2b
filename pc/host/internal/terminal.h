// The terminal backend (standard input and output are a terminal): raw keys through the key
// decoder, video memory drawn with CP437 glyphs and colours, only what changed, and the
// terminal given back on every way out, with the last screen left visible.
#pragma once
#include "pc/internal/inside_pc.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <termios.h>

#include "pc/host/backend.h"
#include "pc/host/internal/termcaps.h"
#include "pc/host/keydecoder.h"

namespace pc {

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on fds 0 and 1, or gives nullptr when they are not a terminal of
  // a known type (the caller then runs headless).
  static std::unique_ptr<TerminalBackend> open();
  ~TerminalBackend() override;

  bool wait_key(uint16_t& word) override;  // draws, then blocks in poll(); false on hang-up
  bool poll_key(uint16_t& word) override;  // looks at the terminal at most every 3 ms
  void screen_changed() override;          // draws when the last draw is 30 ms old
  void bell() override;
  int run_child(const std::vector<std::string>& argv) override;  // restore, run, set up, redraw
  // The shell gets the terminal where the PC's cursor stands; its output stays in view until a
  // key, then the PC's screen is drawn again in full.
  int run_shell(const std::string& line) override;
  bool shell_waits_for_key() const override { return true; }  // "Press any key to return ..."
  int finish(int status) override;  // the last screen drawn, the terminal given back

 private:
  using Clock = std::chrono::steady_clock;
  struct Cursor {
    int row = -1, col = -1;
    bool visible = false, block = false;
    bool operator==(const Cursor&) const = default;
  };

  TerminalBackend() = default;
  bool set_up();
  void arm_restore();
  void take_size();
  void take_signals();  // a resize or a continue after a stop since the last look
  void draw();
  bool too_small() const;
  void draw_size_notice();
  void draw_cells(std::string& out, const uint8_t* page, bool mono);
  void draw_cursor(std::string& out);
  void write_out(const std::string& bytes);
  void read_keys(int timeout_ms);
  void wait_any_byte();
  void expire_escape();
  bool pop_key(uint16_t& word);

  TermCaps caps_;
  termios saved_{};
  int winch_fd_ = -1;
  int rows_ = 25, cols_ = 80;  // the terminal's size

  // What the terminal shows: valid_ false forces a clear and a full draw.
  bool valid_ = false;
  bool shown_mono_ = false;
  uint16_t shown_[25][80] = {};
  Cursor shown_cursor_;
  uint64_t drawn_generation_ = 0;
  Clock::time_point last_draw_{};

  KeyDecoder decoder_;
  std::deque<uint16_t> keys_;
  bool ended_ = false;
  bool finished_ = false;
  bool notice_shown_ = false;    // the size notice is on the terminal for its present size
  bool show_what_fits_ = false;  // the program has ended: its last screen, even if cut
  Clock::time_point last_look_{}, last_byte_{};
  int esc_delay_ms_ = 50;
};

}  // namespace pc

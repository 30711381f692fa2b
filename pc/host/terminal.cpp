// The terminal backend: raw mode on the terminal, a frame compared cell by cell with what the
// terminal shows, and one composed write per draw. Drawing happens when the program waits for
// or polls a key, and at most every 30 ms while it only writes.
#include "pc/host/internal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "pc/host/cp437.h"
#include "pc/host/internal/child.h"
#include "pc/host/internal/signals.h"
#include "pc/video.h"

namespace pc {
namespace {

constexpr auto draw_interval = std::chrono::milliseconds(30);
constexpr auto look_interval = std::chrono::milliseconds(3);
// A sequence already begun (ESC [ ...) may arrive in pieces over a slow line.
constexpr int sequence_delay_ms = 500;

termios raw_mode(const termios& cooked) {
  termios t = cooked;
  // Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-V are keys of the PC, not terminal controls.
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB)) | CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

int env_escape_delay() {
  const char* s = getenv("ESCDELAY");
  int ms = s ? atoi(s) : 0;
  return ms > 0 && ms <= 5000 ? ms : 50;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open() {
  if (!isatty(0) || !isatty(1)) return nullptr;
  std::unique_ptr<TerminalBackend> t(new TerminalBackend);
  if (!termcaps_load(t->caps_, nullptr) && !termcaps_load(t->caps_, "ansi")) return nullptr;
  if (tcgetattr(0, &t->saved_) < 0) return nullptr;
  t->esc_delay_ms_ = env_escape_delay();
  t->decoder_.alt_prefix = true;
  t->winch_fd_ = term_install_handlers();
  if (!t->set_up()) return nullptr;
  return t;
}

TerminalBackend::~TerminalBackend() { term_restore(); }

bool TerminalBackend::set_up() {
  termios raw = raw_mode(saved_);
  if (tcsetattr(0, TCSADRAIN, &raw) < 0) return false;
  take_size();
  arm_restore();
  valid_ = false;
  return true;
}

// The give-back leaves the last screen and puts the cursor on the line below it (scrolling
// when the terminal has no line below), as a PC leaves its screen to the next program.
void TerminalBackend::arm_restore() {
  std::string bytes = caps_.reset;
  if (rows_ > screen_rows)
    bytes += termcaps_move(caps_, screen_rows, 0);
  else
    bytes += termcaps_move(caps_, rows_ - 1, 0) + "\r\n";
  term_arm(0, saved_, bytes);
}

void TerminalBackend::take_size() {
  winsize ws = {};
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = caps_.rows;
    cols_ = caps_.cols;
  }
}

void TerminalBackend::write_out(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(1, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p = {1, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

void TerminalBackend::take_signals() {
  if (finished_) return;
  if (term_take_continued()) set_up();
  if (term_take_resize()) {
    take_size();
    arm_restore();
    valid_ = false;
    notice_shown_ = false;
  }
}

bool TerminalBackend::too_small() const { return rows_ < screen_rows || cols_ < screen_cols; }

// Instead of a cut screen, what the program needs and what the terminal has, in words wrapped
// to its width. The program goes on meanwhile (its keys are read as ever, Ctrl-C included);
// the whole screen is drawn again once the terminal is large enough.
void TerminalBackend::draw_size_notice() {
  if (notice_shown_) return;
  std::string text = "This program needs a terminal of at least " + std::to_string(screen_cols) +
                     " x " + std::to_string(screen_rows) + " characters; this terminal is " +
                     std::to_string(cols_) + " x " + std::to_string(rows_) +
                     ". Make the window larger to go on.";
  std::string out = caps_.style[0][0x07] + caps_.clear + caps_.hide_cursor;
  int row = 0;
  size_t at = 0;
  while (at < text.size() && row < rows_) {
    size_t width = static_cast<size_t>(std::max(1, cols_ - 1));  // the last column may scroll
    size_t end = std::min(text.size(), at + width);
    if (end < text.size()) {
      size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    out += termcaps_move(caps_, row++, 0) + text.substr(at, end - at);
    at = text.find_first_not_of(' ', end);
  }
  write_out(out);
  notice_shown_ = true;
  valid_ = false;
  shown_cursor_ = Cursor{};
  last_draw_ = Clock::now();
}

void TerminalBackend::draw() {
  take_signals();
  if (!term_armed()) return;
  if (too_small() && !show_what_fits_) return draw_size_notice();
  uint64_t generation = video_generation();
  if (valid_ && generation == drawn_generation_) return;
  const uint8_t* page = video_page(video_active_page());
  bool mono = video_mode() == 7;
  std::string out;
  if (!valid_ || mono != shown_mono_) {
    valid_ = false;
    shown_mono_ = mono;
    out += caps_.style[1][0x07] + caps_.clear;
  }
  draw_cells(out, page, mono);
  draw_cursor(out);
  write_out(out);
  valid_ = true;
  drawn_generation_ = generation;
  last_draw_ = Clock::now();
}

void TerminalBackend::draw_cells(std::string& out, const uint8_t* page, bool mono) {
  int rows = std::min(screen_rows, rows_), cols = std::min(screen_cols, cols_);
  int at_row = -1, at_col = -1, style = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      uint8_t ch = page[(r * screen_cols + c) * 2], attr = page[(r * screen_cols + c) * 2 + 1];
      uint16_t cell = static_cast<uint16_t>(ch | attr << 8);
      if (valid_ && shown_[r][c] == cell) continue;
      if (r == rows_ - 1 && c == cols_ - 1 && !caps_.safe_last_cell) continue;
      shown_[r][c] = cell;
      if (r != at_row || c != at_col) out += termcaps_move(caps_, r, c);
      if (attr != style) {
        out += caps_.style[mono][attr];
        style = attr;
      }
      if (mono && (attr & 0x77) == 0) ch = ' ';  // the monochrome adapter's invisible text
      char32_t glyph = cp437_to_unicode(ch);
      if (glyph < 0x80) {
        out.push_back(static_cast<char>(glyph));
        at_row = r;
        at_col = c + 1;
      } else {
        // Terminals disagree on the width of some glyphs: address the next cell afresh.
        cp437_append_utf8(out, ch);
        at_row = -1;
      }
    }
  }
}

// The BIOS cursor: hidden by the shape's 0x20 bit, by a start line below the end line, or off
// the 80 x 25 screen; a block when it starts in the upper half of the character cell.
void TerminalBackend::draw_cursor(std::string& out) {
  CursorState cs = video_cursor();
  int start = cs.start & 0x1F, end = cs.end & 0x1F;
  int cell_lines = shown_mono_ ? 14 : 8;
  Cursor want;
  want.visible = !(cs.start & 0x20) && start <= end && cs.row < screen_rows &&
                 cs.col < screen_cols && cs.row < rows_ && cs.col < cols_;
  if (want.visible) {
    want.row = cs.row;
    want.col = cs.col;
    want.block = start < cell_lines / 2;
  }
  bool fresh = out.size() > 0;
  if (!fresh && want == shown_cursor_) return;
  if (want.visible) {
    out += termcaps_move(caps_, want.row, want.col);
    if (!shown_cursor_.visible || shown_cursor_.block != want.block || !valid_) {
      out += want.block ? caps_.block_cursor : caps_.underline_cursor;
    }
  } else if (shown_cursor_.visible || !valid_) {
    out += caps_.hide_cursor;
  }
  shown_cursor_ = want;
}

void TerminalBackend::read_keys(int timeout_ms) {
  pollfd fds[2] = {{0, POLLIN, 0}, {winch_fd_, POLLIN, 0}};
  int ready = poll(fds, winch_fd_ >= 0 ? 2 : 1, timeout_ms);
  take_signals();
  if (ready <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
  uint8_t buf[256];
  ssize_t n = read(0, buf, sizeof buf);
  std::vector<uint16_t> words;
  if (n > 0) {
    kd_feed(decoder_, buf, static_cast<size_t>(n), words);
    last_byte_ = Clock::now();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;  // the terminal hung up
    kd_flush(decoder_, words);
  }
  keys_.insert(keys_.end(), words.begin(), words.end());
}

void TerminalBackend::expire_escape() {
  if (!kd_pending(decoder_)) return;
  int delay = kd_lone_esc(decoder_) ? esc_delay_ms_ : sequence_delay_ms;
  if (Clock::now() - last_byte_ < std::chrono::milliseconds(delay)) return;
  std::vector<uint16_t> words;
  kd_flush(decoder_, words);
  keys_.insert(keys_.end(), words.begin(), words.end());
}

bool TerminalBackend::pop_key(uint16_t& word) {
  if (keys_.empty()) return false;
  word = keys_.front();
  keys_.pop_front();
  return true;
}

bool TerminalBackend::wait_key(uint16_t& word) {
  for (;;) {
    if (pop_key(word)) return true;
    if (ended_) return false;
    draw();
    int timeout = -1;
    if (kd_pending(decoder_)) {
      int delay = kd_lone_esc(decoder_) ? esc_delay_ms_ : sequence_delay_ms;
      auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_byte_);
      timeout = std::max(0, delay - static_cast<int>(waited.count()) + 1);
    }
    read_keys(timeout);
    expire_escape();
  }
}

bool TerminalBackend::poll_key(uint16_t& word) {
  auto now = Clock::now();
  if (keys_.empty() && !ended_ && now - last_look_ >= look_interval) {
    last_look_ = now;
    read_keys(0);
    expire_escape();
  }
  if (now - last_draw_ >= draw_interval) draw();
  return pop_key(word);
}

void TerminalBackend::screen_changed() {
  if (Clock::now() - last_draw_ >= draw_interval) draw();
}

void TerminalBackend::bell() {
  if (term_armed()) write_out(caps_.ring);
}

int TerminalBackend::run_child(const std::vector<std::string>& argv) {
  draw();
  term_restore();
  int result = host_run_child(argv);
  set_up();
  draw();
  return result;
}

int TerminalBackend::run_shell(const std::string& line) {
  draw();
  if (shown_cursor_.visible)
    term_arm(0, saved_, caps_.reset + termcaps_move(caps_, shown_cursor_.row, shown_cursor_.col));
  term_restore();
  int result = host_run_child({"/bin/sh", "-c", line});
  set_up();
  write_out("\r\nPress any key to return to the program . . .");
  wait_any_byte();
  valid_ = false;
  draw();
  return result;
}

// One key, whatever it is: its first byte and whatever of its sequence follows at once.
void TerminalBackend::wait_any_byte() {
  uint8_t buf[64];
  for (int timeout = -1;; timeout = 30) {
    pollfd p = {0, POLLIN, 0};
    int ready = poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    ssize_t n = read(0, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      return;
    }
  }
}

int TerminalBackend::finish(int status) {
  (void)status;
  show_what_fits_ = true;
  draw();
  finished_ = true;
  term_restore();
  return 0;
}

}  // namespace pc

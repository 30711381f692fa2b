// The headless backend: blocking reads for waiting keys, throttled non-blocking looks for DOS
// 0Bh, and the last screen as text.
#include "pc/host/headless.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/dos.h"
#include "pc/host/cp437.h"
#include "pc/host/internal/child.h"
#include "pc/host/internal/screen_record.h"
#include "pc/host/shell_output.h"
#include "pc/internal/host_write.h"
#include "pc/video.h"

namespace pc {

HeadlessBackend::HeadlessBackend(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

// A wait reads what the script has sent so far; those keys answer the waits that follow, in
// order. Only keys that a poll finds arriving, while nothing earlier is still queued, count as
// pressed during the work (a pass's pause): keys typed ahead never interrupt it.
void HeadlessBackend::read_input(bool block) {
  pollfd p = {in_fd_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, block ? -1 : 0);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return;
  uint8_t buf[4096];
  ssize_t n = -1;
  if (ready > 0) {
    do {
      n = read(in_fd_, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EAGAIN) return;
  }
  std::vector<uint16_t> words;
  bool arrived_now = !block;
  if (n > 0) {
    kd_feed(decoder_, buf, static_cast<size_t>(n), words);
    held_from_poll_ = !block;
  } else {
    // End of input (or an input that cannot be read): what is pending is all there will be.
    // Those bytes (a lone Esc) came with an earlier read and count as that read's keys.
    ended_ = true;
    kd_flush(decoder_, words);
    arrived_now = arrived_now && held_from_poll_;
  }
  if (!block)
    pollable_ = arrived_now ? words.size() : 0;  // a poll reads only when nothing is queued
  keys_.insert(keys_.end(), words.begin(), words.end());
}

uint16_t HeadlessBackend::take_key() {
  uint16_t word = keys_.front();
  keys_.pop_front();
  if (pollable_ > 0) --pollable_;
  return word;
}

bool HeadlessBackend::wait_key(uint16_t& word) {
  while (keys_.empty() && !ended_) read_input(true);
  if (keys_.empty()) return false;
  word = take_key();
  return true;
}

bool HeadlessBackend::poll_key(uint16_t& word) {
  // The clock is asked only when there is input to look at: a pass polls for every record.
  if (keys_.empty() && !ended_) {
    auto now = std::chrono::steady_clock::now();
    if (now - last_look_ >= std::chrono::milliseconds(2)) {
      last_look_ = now;
      read_input(false);
    }
  }
  if (pollable_ == 0) return false;
  word = take_key();
  return true;
}

int HeadlessBackend::run_child(const std::vector<std::string>& argv) {
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int result = host_run_child(argv, null_in, 2);
  if (null_in >= 0) close(null_in);
  return result;
}

int HeadlessBackend::run_shell(const std::string& line) { return host_run_shell_to_screen(line); }

namespace {

// Room for the whole screen: every glyph of the PC set is at most 3 bytes of UTF-8.
constexpr size_t screen_text_room = screen_rows * (screen_cols * 3 + 1);

// The screen as text into out (screen_text_room bytes); returns the length. Allocates nothing
// and calls nothing but table look-ups, so a signal handler may use it.
size_t screen_utf8(char* out) {
  const uint8_t* page = video_page(video_active_page());
  size_t n = 0;
  for (int row = 0; row < screen_rows; ++row) {
    const uint8_t* cells = page + row * screen_cols * 2;
    int len = screen_cols;
    while (len > 0 && (cells[(len - 1) * 2] == ' ' || cells[(len - 1) * 2] == 0)) --len;
    for (int col = 0; col < len; ++col)
      n += static_cast<size_t>(utf8_encode(cp437_to_unicode(cells[col * 2]), out + n));
    out[n++] = '\n';
  }
  return n;
}

int write_screen(int fd) {
  char text[screen_text_room];
  return host_write_all(fd, text, screen_utf8(text));
}

int screen_fd_on_signal = -1;

// SIGTERM, SIGHUP, SIGINT and SIGQUIT end a headless program too: its files are left as a close
// would leave them and its last screen goes out, then the signal takes its default course.
void on_termination(int sig) {
  dos_flush_for_signal();
  screen_record_flush_for_signal();
  write_screen(screen_fd_on_signal);
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void HeadlessBackend::show_screen_on_termination() {
  screen_fd_on_signal = out_fd_;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    struct sigaction old = {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // ignored at start (nohup): stays ignored
    struct sigaction act = {};
    act.sa_handler = on_termination;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND;
    sigaction(sig, &act, nullptr);
  }
}

int HeadlessBackend::finish(int status) {
  (void)status;
  return write_screen(out_fd_);
}

std::string screen_text_utf8() {
  std::string text(screen_text_room, '\0');
  text.resize(screen_utf8(text.data()));
  return text;
}

}  // namespace pc

// The headless backend: blocking reads for waiting keys, throttled non-blocking looks for DOS
// 0Bh, and the last screen as text.
#include "pc/host/headless.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "pc/host/child.h"
#include "pc/host/cp437.h"
#include "pc/video.h"

namespace pc {

HeadlessBackend::HeadlessBackend(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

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
  if (n > 0) {
    kd_feed(decoder_, buf, static_cast<size_t>(n), words);
  } else {
    // End of input (or an input that cannot be read): what is pending is all there will be.
    ended_ = true;
    kd_flush(decoder_, words);
  }
  keys_.insert(keys_.end(), words.begin(), words.end());
}

bool HeadlessBackend::wait_key(uint16_t& word) {
  while (keys_.empty() && !ended_) read_input(true);
  if (keys_.empty()) return false;
  word = keys_.front();
  keys_.pop_front();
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
  if (keys_.empty()) return false;
  word = keys_.front();
  keys_.pop_front();
  return true;
}

int HeadlessBackend::run_child(const std::vector<std::string>& argv) {
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int result = host_run_child(argv, null_in, 2);
  if (null_in >= 0) close(null_in);
  return result;
}

void HeadlessBackend::finish(int status) {
  (void)status;
  std::string text = screen_text_utf8();
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(out_fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

std::string screen_text_utf8() {
  const uint8_t* page = video_page(video_active_page());
  std::string text;
  for (int row = 0; row < screen_rows; ++row) {
    const uint8_t* cells = page + row * screen_cols * 2;
    int len = screen_cols;
    while (len > 0 && (cells[(len - 1) * 2] == ' ' || cells[(len - 1) * 2] == 0)) --len;
    for (int col = 0; col < len; ++col) cp437_append_utf8(text, cells[col * 2]);
    text.push_back('\n');
  }
  return text;
}

}  // namespace pc

// The output of a shell command line on the PC's screen, converted as it streams through a
// pipe, so a command that writes a lot costs no more memory than one that writes a line.
#include "pc/host/shell_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "pc/host/cp437.h"
#include "pc/host/internal/child.h"
#include "pc/video.h"

namespace pc {
namespace {

constexpr uint8_t esc = 0x1B;

void to_screen(const std::string& text) {
  if (!text.empty())
    bios_teletype_text(video_active_page(), reinterpret_cast<const uint8_t*>(text.data()),
                       text.size());
}

bool child_has_ended(pid_t pid) {
  siginfo_t info = {};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Reads the pipe until every writer has closed it, or until the shell has ended and nothing
// more is waiting (a job it left running in the background may hold the pipe open).
void copy_to_screen(int fd, pid_t pid) {
  ShellText text;
  std::string out;
  uint8_t buf[64 * 1024];
  for (;;) {
    pollfd p = {fd, POLLIN, 0};
    int ready = poll(&p, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (child_has_ended(pid)) break;
      continue;
    }
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    out.clear();
    text.feed(buf, static_cast<size_t>(n), out);
    to_screen(out);
  }
  out.clear();
  text.finish(out);
  to_screen(out);
}

}  // namespace

void ShellText::put(char32_t code_point, std::string& out) {
  uint8_t byte = '?';
  if (code_point >= 0x20 && code_point < 0x7F) {
    byte = static_cast<uint8_t>(code_point);
  } else if (int high = cp437_high_from_unicode(code_point); high >= 0) {
    byte = static_cast<uint8_t>(high);
  }
  out.push_back(static_cast<char>(byte));
  column_ = (column_ + 1) % 80;
}

void ShellText::put_control(uint8_t byte, std::string& out) {
  switch (byte) {
    case '\n':
      out += "\r\n";
      column_ = 0;
      break;
    case '\r':
      out.push_back('\r');
      column_ = 0;
      break;
    case '\t':
      do {
        out.push_back(' ');
        column_ = (column_ + 1) % 80;
      } while (column_ % 8 != 0);
      break;
    case '\b':
      out.push_back('\b');
      if (column_ > 0) --column_;
      break;
    case 7: out.push_back(7); break;
    case esc: state_ = State::escape; break;
    default: break;  // other controls would show as the PC's glyphs
  }
}

void ShellText::feed(const uint8_t* bytes, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    switch (state_) {
      case State::escape:
        state_ = b == '['                                       ? State::csi
                 : b == ']' || b == 'P' || b == '_' || b == '^' ? State::string
                                                                : State::text;
        continue;
      case State::csi:
        if (b >= 0x40 && b <= 0x7E) state_ = State::text;
        continue;
      case State::string:  // ended by BEL or ESC backslash
        if (b == 7)
          state_ = State::text;
        else if (b == esc)
          state_ = State::string_escape;
        continue;
      case State::string_escape: state_ = b == '\\' ? State::text : State::string; continue;
      case State::text: break;
    }
    if (need_ > 0) {
      if ((b & 0xC0) == 0x80) {
        code_ = code_ << 6 | (b & 0x3F);
        if (--need_ == 0) put(code_, out);
        continue;
      }
      need_ = 0;
      put(U'?', out);  // a cut sequence; this byte starts afresh
    }
    if (b < 0x20) {
      put_control(b, out);
    } else if (b < 0x7F) {
      put(b, out);
    } else if (b >= 0xC2 && b <= 0xF4) {
      need_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      code_ = b & (0x3F >> need_);
    } else if (b != 0x7F) {
      put(U'?', out);
    }
  }
}

void ShellText::finish(std::string& out) {
  if (need_ > 0) put(U'?', out);
  need_ = 0;
  state_ = State::text;
}

int host_run_shell_to_screen(const std::string& line) {
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) < 0) {
    if (null_in >= 0) close(null_in);
    return -1;
  }
  auto read_output = [&](pid_t pid) {
    close(pipe_fds[1]);
    pipe_fds[1] = -1;
    copy_to_screen(pipe_fds[0], pid);
  };
  int result =
      host_run_child({"/bin/sh", "-c", line}, null_in, pipe_fds[1], pipe_fds[1], read_output);
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  close(pipe_fds[0]);
  if (null_in >= 0) close(null_in);
  return result;
}

}  // namespace pc

// The restore state lives in plain static storage written before arming, so that a signal
// handler needs only write() and tcsetattr(), both async-signal-safe.
#include "pc/host/internal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/host/internal/screen_record.h"
#include "pc/internal/host_write.h"

namespace pc {
namespace {

std::atomic<bool> armed{false};
int restore_fd = -1;
termios restore_settings;
char restore_bytes[512];
size_t restore_len = 0;

std::atomic<bool> resized{false}, continued{false};
int winch_pipe[2] = {-1, -1};

// The action each fatal signal had before (the default, or a sanitizer's report), to pass
// the signal on to.
struct sigaction previous[NSIG];

bool is_termination(int sig) {
  return sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT;
}

void on_fatal(int sig) {
  int saved_errno = errno;
  // Asked to end: the files are left as a close would leave them. (After a crash memory
  // cannot be trusted, so nothing is written then.)
  if (is_termination(sig)) {
    dos_flush_for_signal();
    screen_record_flush_for_signal();
  }
  term_restore();
  sigaction(sig, &previous[sig], nullptr);
  errno = saved_errno;
  // Blocked until this returns; then it meets the previous action (a fault happens again).
  raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void poke() {
  if (winch_pipe[1] >= 0) {
    char b = 1;
    ssize_t ignored = write(winch_pipe[1], &b, 1);
    (void)ignored;
  }
}

void on_winch(int) {
  int saved_errno = errno;
  resized = true;
  poke();
  errno = saved_errno;
}

// Stopped from outside (kill -TSTP): the terminal goes back first, then the process stops as
// the default action would (SA_NODEFER lets the raised signal in at once); once continued,
// the backend takes the terminal again.
void on_tstp(int) {
  int saved_errno = errno;
  bool was_armed = armed;
  term_restore();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  install(SIGTSTP, on_tstp, SA_NODEFER | SA_RESTART);
  if (was_armed) continued = true;
  poke();
  errno = saved_errno;
}

// Also after a SIGSTOP, during which the shell may have set the terminal its own way.
void on_cont(int) {
  int saved_errno = errno;
  continued = true;
  poke();
  errno = saved_errno;
}

}  // namespace

void term_arm(int fd, const termios& saved, const std::string& bytes) {
  armed = false;
  restore_fd = fd;
  restore_settings = saved;
  restore_len = bytes.size() < sizeof restore_bytes ? bytes.size() : sizeof restore_bytes;
  memcpy(restore_bytes, bytes.data(), restore_len);
  armed = true;
}

void term_restore() {
  if (!armed.exchange(false)) return;
  host_write_all(restore_fd, restore_bytes, restore_len);
  tcsetattr(restore_fd, TCSADRAIN, &restore_settings);
}

bool term_armed() { return armed; }

int term_install_handlers() {
  static bool installed = false;
  if (installed) return winch_pipe[0];
  installed = true;
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    sigaction(sig, nullptr, &previous[sig]);
    // A signal ignored at start (nohup) stays ignored.
    if (previous[sig].sa_handler != SIG_IGN) install(sig, on_fatal, 0);
  }
  if (pipe2(winch_pipe, O_CLOEXEC | O_NONBLOCK) < 0) winch_pipe[0] = winch_pipe[1] = -1;
  install(SIGWINCH, on_winch, SA_RESTART);
  install(SIGTSTP, on_tstp, SA_NODEFER | SA_RESTART);
  install(SIGCONT, on_cont, SA_RESTART);
  atexit(term_restore);
  return winch_pipe[0];
}

namespace {
void drain_pipe() {
  if (winch_pipe[0] < 0) return;
  char buf[64];
  while (read(winch_pipe[0], buf, sizeof buf) > 0) {
  }
}
}  // namespace

bool term_take_resize() {
  drain_pipe();
  return resized.exchange(false);
}

bool term_take_continued() {
  drain_pipe();
  return continued.exchange(false);
}

}  // namespace pc

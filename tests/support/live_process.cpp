// LiveProcess: fork and exec with a pipe for standard input; idleness read from /proc.
#include "support/live_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

// Whole seconds and the remainder go in separate fields because nanosleep rejects a nanosecond
// part of a full second: 1500 ms becomes 1 s and 500000000 ns.
void sleep_ms(int ms) {
  timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// The state letter and the processor ticks used so far, from /proc/PID/stat; false once the
// process is gone.
bool read_stat(pid_t pid, char& state, unsigned long long& ticks) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or ")", so fields are
  // counted from the last ")"; two characters on is the state letter.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  rest >> state;
  for (int i = 0; i < 10; ++i) rest >> field;  // ppid ... cmajflt
  unsigned long long utime = 0, stime = 0;
  rest >> utime >> stime;
  ticks = utime + stime;
  return true;
}

}  // namespace

LiveProcess::LiveProcess(const std::vector<std::string>& argv, const std::string& cwd) {
  ::signal(SIGPIPE, SIG_IGN);
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    // The folder changes first, so .out, .err and a relative argv[0] are all resolved inside cwd.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // dup2's copies lack the close-on-exec flag: descriptor 0 survives execv while both original
    // pipe ends close, so the program holds no write end of its own input and can see its end.
    dup2(in[0], 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(in[0]);
  in_fd_ = in[1];
}

LiveProcess::~LiveProcess() {
  close_input();
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    // Reaping after the kill leaves no zombie behind; reaped_ keeps both calls off a process id
    // the system may have given away again.
    waitpid(pid_, nullptr, 0);
  }
}

void LiveProcess::send(const std::string& bytes) const {
  if (in_fd_ >= 0 && !bytes.empty()) {
    ssize_t n = write(in_fd_, bytes.data(), bytes.size());
    (void)n;
  }
}

void LiveProcess::close_input() {
  if (in_fd_ >= 0) close(in_fd_);
  in_fd_ = -1;
}

void LiveProcess::signal(int sig) const {
  if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

bool LiveProcess::wait_idle(int quiet_ms, int timeout_ms) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // No real tick count equals this start value, so the first sample never counts as quiet.
  unsigned long long last = ~0ull;
  int quiet = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    char state = 0;
    unsigned long long ticks = 0;
    if (!read_stat(pid_, state, ticks) || state == 'Z') return false;
    // Any other state or a changed tick count restarts the count. With quiet_ms 150, a sleeping
    // process passes at the 16th sample: the first gives 0, the next fifteen add 10 each.
    quiet = state == 'S' && ticks == last ? quiet + 10 : 0;
    if (quiet >= quiet_ms) return true;
    last = ticks;
    sleep_ms(10);
  }
  return false;
}

bool LiveProcess::wait_exit(int& status, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!reaped_) {
    int raw = 0;
    pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      // A normal exit gives its own code; death by SIGKILL (9) gives 137. Once reaped, a later
      // call skips the loop and returns false with status untouched.
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    sleep_ms(5);
  }
  return false;
}

}  // namespace testsupport

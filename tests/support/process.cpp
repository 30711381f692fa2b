// fork/exec with three pipes and one poll loop, so that a child that writes much before it
// reads (or never reads) cannot block the test; the timeout kills the child's process group.
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

// Runs in the forked child and never returns. A failed chdir or exec sends its errno through
// report; a successful exec closes that close-on-exec pipe unwritten, which the parent reads as a
// start.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::string& cwd,
                             const EnvAdditions& env, int in, int out, int err, int report) {
  setpgid(0, 0);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) {
    int e = errno;
    ssize_t ignored = write(report, &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  // Set before execvp, so a PATH given in env also steers the search for argv[0].
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // An ignored signal stays ignored across exec, so the SIG_IGN set by run_process would otherwise
  // pass to the program.
  signal(SIGPIPE, SIG_DFL);
  execvp(args[0], args.data());
  int e = errno;
  ssize_t ignored = write(report, &e, sizeof e);
  (void)ignored;
  _exit(127);
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Takes at most one buffer per call, so one busy stream cannot keep the poll loop from the other.
// End of file or a real error sets fd to -1, which is what lets that loop finish; an interrupted
// read leaves it open for the next round.
void drain(int& fd, std::string& into) {
  char buf[65536];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0)
    into.append(buf, static_cast<size_t>(n));
  else if (n == 0 || errno != EINTR)
    close_fd(fd);
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input,
                          const std::string& cwd, const EnvAdditions& env, int timeout_ms) {
  ProcessResult r;
  if (argv.empty()) {
    r.started = false;
    return r;
  }
  signal(SIGPIPE, SIG_IGN);  // a child that does not read its input must not end the test
  int in[2], out[2], err[2], report[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) ||
      pipe2(report, O_CLOEXEC)) {
    r.started = false;
    return r;
  }
  pid_t pid = fork();
  if (pid == 0) exec_child(argv, cwd, env, in[0], out[1], err[1], report[1]);
  // The parent must drop its copies of the child's ends: while it held a write end, out, err and
  // report would never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  close(report[1]);
  int to_child = in[1], from_out = out[0], from_err = err[0];
  // POLLOUT promises only some room. A blocking write of a large input could stall here while the
  // child stalls on a full output pipe.
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  size_t written = 0;
  if (input.empty()) close_fd(to_child);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (from_out >= 0 || from_err >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timed_out = true;
      // The negative id kills the whole group; the second kill covers a child that has not reached
      // its setpgid yet.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      break;
    }
    // poll skips negative descriptors and gives them revents 0, so closed streams can keep their
    // slots.
    pollfd fds[3] = {{from_out, POLLIN, 0}, {from_err, POLLIN, 0}, {to_child, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (fds[0].revents) drain(from_out, r.out);
    if (fds[1].revents) drain(from_err, r.err);
    if (to_child >= 0 && fds[2].revents) {
      ssize_t n = write(to_child, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // A partial write continues from written on a later round. The pipe is closed when all input
      // is in, or on an error such as EPIPE from a child that stopped reading.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
        close_fd(to_child);
    }
  }
  close_fd(to_child);
  close_fd(from_out);
  close_fd(from_err);
  int e = 0;
  // Blocks until the child has either called exec or failed: 0 bytes means the program started, an
  // errno means it did not.
  if (read(report[0], &e, sizeof e) > 0) r.started = false;
  close(report[0]);
  // The child may close its output and go on running: the deadline still holds.
  int status = 0;
  for (;;) {
    // Polls every 2 ms while the deadline runs; after a kill it can block, since SIGKILL cannot be
    // caught.
    pid_t done = waitpid(pid, &status, r.timed_out ? 0 : WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (done == 0 && std::chrono::steady_clock::now() >= deadline) {
      r.timed_out = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    } else if (done == 0) {
      timespec pause = {0, 2000000};
      nanosleep(&pause, nullptr);
    }
  }
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-XXXXXX").string();
  // mkdtemp replaces the X's in pattern itself, so pattern then holds the real name. On failure
  // path_ stays empty, and the destructor removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, as a destructor must not throw.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::string full = path_ + "/" + name;
  // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and the
  // file closed before the path is returned.
  std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
  return full;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream f(path_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace testsupport

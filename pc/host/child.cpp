// fork and exec of a child program; an exec failure comes back through a close-on-exec pipe,
// so a missing program reads as "could not start" rather than as an exit code.
#include "pc/host/internal/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace pc {
namespace {

[[noreturn]] void exec_child(char* const* args, int stdin_fd, int stdout_fd, int stderr_fd,
                             int report_fd) {
  // Ignored signals stay ignored across exec, and the parent ignores SIGINT and SIGQUIT before it
  // forks, so the defaults are put back here; the blocked-signal mask is inherited too and is
  // emptied below.
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The copy dup2 makes lacks the close-on-exec flag, so a descriptor opened with O_CLOEXEC still
  // reaches the program as 0, 1 or 2.
  if (stdin_fd >= 0 && stdin_fd != 0) dup2(stdin_fd, 0);
  if (stdout_fd >= 0 && stdout_fd != 1) dup2(stdout_fd, 1);
  if (stderr_fd >= 0 && stderr_fd != 2) dup2(stderr_fd, 2);
  // Returns only on failure; errno is saved at once and sent to the parent.
  execvp(args[0], args);
  int err = errno;
  ssize_t ignored = write(report_fd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // An exit with status 3 gives 3; death by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when the child reported that exec failed.
bool exec_failed(int report_fd) {
  int err = 0;
  ssize_t n;
  do {
    n = read(report_fd, &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  // A successful exec closes the pipe's write end, so read gives 0; a failed one delivers the
  // errno bytes.
  return n > 0;
}

}  // namespace

int host_run_child(const std::vector<std::string>& argv, int stdin_fd, int stdout_fd, int stderr_fd,
                   const std::function<void(pid_t)>& while_running) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) < 0) return -1;

  struct sigaction ignore = {}, old_int = {}, old_quit = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t pid = fork();
  if (pid == 0) exec_child(args.data(), stdin_fd, stdout_fd, stderr_fd, report[1]);
  // The parent's copy must go before exec_failed reads, or end of file would never come.
  close(report[1]);
  int result = -1;
  if (pid > 0) {
    bool failed = exec_failed(report[0]);
    if (!failed && while_running) while_running(pid);
    // Waits even after a failed exec, so that the child is reaped; its 127 is then replaced by -1.
    int code = wait_for(pid);
    result = failed ? -1 : code;
  }
  close(report[0]);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}

}  // namespace pc

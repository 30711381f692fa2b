// A host program run from a test that goes on while the test acts: its standard input stays
// open for keys sent later, and the test can wait until it sits waiting, signal or kill it,
// and reap it. Standard output and error go to files in a folder of the test's choice.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class LiveProcess {
 public:
  // Starts argv (argv[0] a path) in cwd; its output goes to cwd/.out and cwd/.err.
  LiveProcess(const std::vector<std::string>& argv, const std::string& cwd);
  ~LiveProcess();  // kills it if it still runs
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;

  pid_t pid() const { return pid_; }
  void send(const std::string& bytes) const;  // to its standard input
  void close_input();
  void signal(int sig) const;
  // Waits until it has sat asleep, using no processor time, for quiet_ms (true), or until
  // timeout_ms have passed or it has ended (false).
  bool wait_idle(int quiet_ms = 150, int timeout_ms = 10000) const;
  // Waits for its end: true with the exit status (or 128 + the signal), false at the timeout.
  bool wait_exit(int& status, int timeout_ms = 10000);

 private:
  pid_t pid_ = -1;
  int in_fd_ = -1;
  bool reaped_ = false;
};

}  // namespace testsupport

// Running a host program from a test: given argv, the bytes for its standard input, a folder
// and extra environment variables, it gives the exit status and everything written to standard
// output and standard error. Standard input is a pipe, so the suite's programs run headless.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int status = -1;         // exit code; -1 when it did not exit normally
  int signal = 0;          // the signal that ended it, or 0
  bool timed_out = false;  // killed (SIGKILL, its whole process group) at the timeout
  bool started = true;     // false when argv[0] could not be executed
  std::string out, err;
};

using EnvAdditions = std::vector<std::pair<std::string, std::string>>;

// Runs argv (argv[0] searched in PATH when it has no slash) in cwd ("" keeps the current
// folder) with env added to this process's environment (an empty value still sets the name),
// writes input to its standard input and closes it, and waits at most timeout_ms.
ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input = "",
                          const std::string& cwd = "", const EnvAdditions& env = {},
                          int timeout_ms = 20000);

// A fresh empty folder under the system's temporary folder; removed with its contents when the
// object goes. For tests that run programs in a folder of their own.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // Writes (creating or replacing) a file of the folder; returns its full path.
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;  // "" when it cannot be read

 private:
  std::string path_;
};

}  // namespace testsupport

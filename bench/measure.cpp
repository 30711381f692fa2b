// fork, exec and wait4 for a timed run; the small --measure process in between keeps the
// benchmark's own memory out of the figure.
#include "bench/measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

// Makes one measured run out of two process starts, both through spawn_and_wait. run_measured
// saves the input to a file and starts this same executable again; there measure_mode starts the
// real program and prints one line of figures, which run_measured reads back. The scratch files
// have fixed names, so runs in one folder must not overlap. A main that uses run_measured must
// call measure_mode before anything else, or the inner start would run the whole benchmark again.
RunResult spawn_and_wait(const std::vector<std::string>& argv, const std::string& folder,
                         const std::string& in_path, const std::string& out_path) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves the stdio buffers copied by fork unflushed; exit would write the parent's
    // pending output a second time.
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  RunResult r;
  if (pid < 0) return r;
  int status = 0;
  rusage ru{};
  // wait4 reports the usage of this child, whereas getrusage for children would give the peak over
  // all those waited for so far.
  wait4(pid, &status, 0, &ru);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.max_rss_kb = ru.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string self_path() {
  char resolved[4096];
  ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  return n > 0 ? std::string(resolved, static_cast<size_t>(n)) : "";
}

}  // namespace

bool measure_mode(int argc, char** argv) {
  // Six is the least: program, flag, folder, input, output and the program to run.
  if (argc < 6 || strcmp(argv[1], "--measure") != 0) return false;
  RunResult r =
      spawn_and_wait(std::vector<std::string>(argv + 5, argv + argc), argv[2], argv[3], argv[4]);
  printf("%.6f %ld %d\n", r.seconds, r.max_rss_kb, r.status);
  return true;
}

RunResult run_measured(const std::vector<std::string>& argv, const std::string& folder,
                       const std::string& input, const std::string& out_path) {
  std::string in_path = folder + "/.input", result_path = folder + "/.result";
  std::ofstream(in_path, std::ios::binary) << input;
  std::vector<std::string> args = {self_path(), "--measure", folder, in_path, out_path};
  args.insert(args.end(), argv.begin(), argv.end());
  spawn_and_wait(args, folder, "/dev/null", result_path);
  std::ifstream in(result_path);
  std::stringstream text;
  text << in.rdbuf();
  RunResult r;
  // Fewer than three values means the measuring process ended before it printed its line.
  if (sscanf(text.str().c_str(), "%lf %ld %d", &r.seconds, &r.max_rss_kb, &r.status) != 3)
    r.status = -1;
  unlink(in_path.c_str());
  unlink(result_path.c_str());
  return r;
}

}  // namespace bench

// Timing a program run for the benchmarks: wall time from start to end and the peak memory of
// the program alone, with its input from a string and its output to a file.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct RunResult {
  double seconds = 0;
  long max_rss_kb = 0;
  int status = -1;  // exit status, -1 when it did not start or did not exit normally
};

// Handles a "--measure FOLDER IN OUT ARGV..." start of the benchmark program itself: runs
// ARGV, prints "seconds rss status" and returns true (main then returns 0).
bool measure_mode(int argc, char** argv);

// Runs argv (a path, not searched) in folder with input as its standard input and its
// standard output to out_path. The peak memory a child reports includes the process it was
// forked from, so the run goes through this program started afresh in --measure mode.
RunResult run_measured(const std::vector<std::string>& argv, const std::string& folder,
                       const std::string& input, const std::string& out_path);

}  // namespace bench

// Times the stand-in COMMAND.COM as fileutil starts it, headless, against the Unix peers:
// DIR /W of a folder of 10,000 files and a folder against `ls -x`, and COPY of a 1 GB file
// against `cp --reflink=never`, each pair in turn, best of several runs; reports wall times,
// their ratio and the peak memory of each.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "tools/mailtool/mailbuild.h"

namespace {

struct Best {
  double seconds = 1e9;
  long rss_kb = 0;
  bool ok = true;
};

void take(Best& best, const bench::RunResult& r, bool ok, const std::string& output) {
  if (!ok) fprintf(stderr, "a run failed (status %d); its output:\n%s\n", r.status, output.c_str());
  best.seconds = std::min(best.seconds, r.seconds);
  best.rss_kb = std::max(best.rss_kb, r.max_rss_kb);
  best.ok = best.ok && ok;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool make_files(const std::string& folder) {
  std::string big = folder + "/big";
  if (mkdir(big.c_str(), 0755) != 0 || mkdir((big + "/folder").c_str(), 0755) != 0) return false;
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    snprintf(name, sizeof name, "/FILE%05d.DAT", i);
    std::ofstream(big + name) << std::string(static_cast<size_t>(i % 100), 'x');
  }
  // Bytes that vary, so that nothing on the way can take the file for a sparse one.
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 7919) >> 5);
  int fd = open((folder + "/one.dat").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  for (int i = 0; i < 1024; ++i) {
    block[0] = static_cast<char>(i);
    if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) return false;
  }
  close(fd);
  mailbuild::write_file(folder + "/PROFILE1.DAT", mailbuild::profile_image({}));
  return mkdir((folder + "/out").c_str(), 0755) == 0;
}

// How fileutil is started for a command: its one-chore argument and the keys of its windows.
struct Start {
  std::vector<std::string> argv;
  std::string keys;
};

Start start_of(const std::string& program, bool dir) {
  return dir ? Start{{program, "F"}, "big\r\r "} : Start{{program, "C"}, "one.dat\rout\r\r "};
}

constexpr long long one_gb = 1LL << 30;

long long size_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// One run of each command, untimed, with every screen logged (fileutil puts its own screen
// back when a chore ends): the listing's totals and the copy's count must be on a screen.
bool shows_what_it_did(const Start& dir, const Start& copy, const std::string& folder,
                       const std::string& screen, const std::string& target) {
  std::string log = folder + "/SCREENS.LOG";
  setenv("TESSALY_SCREENLOG", log.c_str(), 1);
  bench::run_measured(dir.argv, folder, dir.keys, screen);
  bool listed = (read_all(log) + read_all(screen)).find("10,000 file(s)") != std::string::npos;
  bench::run_measured(copy.argv, folder, copy.keys, screen);
  bool copied = (read_all(log) + read_all(screen)).find("1 File(s) copied") != std::string::npos;
  unsetenv("TESSALY_SCREENLOG");
  unlink(target.c_str());
  if (!listed || !copied)
    fprintf(stderr, "command_bench: the %s did not show its result; screens:\n%s\n",
            listed ? "copy" : "listing", read_all(log).c_str());
  return listed && copied;
}

void report(const char* what, const char* peer, const Best& ours, const Best& theirs,
            double target) {
  double ratio = ours.seconds / theirs.seconds;
  printf("%-28s %9.4f s %6.1f MB | %-22s %9.4f s %6.1f MB | ratio %.2f (target <= %.1f)%s\n", what,
         ours.seconds, ours.rss_kb / 1024.0, peer, theirs.seconds, theirs.rss_kb / 1024.0, ratio,
         target,
         !ours.ok || !theirs.ok ? "  RUN FAILED"
         : ratio > target       ? "  OVER TARGET"
                                : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::measure_mode(argc, argv)) return 0;
  if (argc < 2) {
    fprintf(stderr, "usage: command_bench FILEUTIL [RUNS]\n");
    return 2;
  }
  char resolved[4096];
  std::string program = realpath(argv[1], resolved) ? resolved : argv[1];
  int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
  const char* tmp = getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/command-bench-XXXXXX";
  if (!mkdtemp(tmpl.data())) return 1;
  std::string folder = tmpl;
  if (!make_files(folder)) {
    fprintf(stderr, "command_bench: cannot make the files in %s\n", folder.c_str());
    return 1;
  }
  std::string screen = folder + "/SCREEN.TXT", listing = folder + "/LS.TXT",
              copy = folder + "/out/one.dat";
  Start d = start_of(program, true), c = start_of(program, false);
  if (!shows_what_it_did(d, c, folder, screen, copy)) return 1;
  Best dir, ls, copy_ours, cp;
  for (int i = 0; i < runs; ++i) {
    bench::RunResult r = bench::run_measured(d.argv, folder, d.keys, screen);
    take(dir, r, r.status == 0, read_all(screen));
    r = bench::run_measured({"/usr/bin/ls", "-x", "big"}, folder, "", listing);
    take(ls, r, r.status == 0, "");
    r = bench::run_measured(c.argv, folder, c.keys, screen);
    take(copy_ours, r, r.status == 0 && size_of(copy) == one_gb, read_all(screen));
    unlink(copy.c_str());
    r = bench::run_measured({"/usr/bin/cp", "--reflink=never", "one.dat", "out/one.dat"}, folder,
                            "", listing);
    take(cp, r, r.status == 0 && size_of(copy) == one_gb, "");
    unlink(copy.c_str());
  }
  printf("fileutil headless, best of %d runs, each pair in turn\n", runs);
  report("DIR /W, 10,000 files", "ls -x", dir, ls, 1.5);
  report("COPY, 1 GB", "cp --reflink=never", copy_ours, cp, 1.2);
  std::error_code gone;
  std::filesystem::remove_all(folder, gone);
  if (gone)
    fprintf(stderr, "command_bench: %s left behind: %s\n", folder.c_str(), gone.message().c_str());
  return dir.ok && ls.ok && copy_ours.ok && cp.ok ? 0 : 1;
}

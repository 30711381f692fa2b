// Times twinsift headless on a full mail list (65,534 records, the most a record file can
// count) in file order and in key order, and reports records per second of the pass (the
// time of the same run on a one-record list taken off, so start-up does not count), peak
// memory of the child, and the time cat needs to read the same mail file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mailtool/mailbuild.h"

namespace {

struct run_result {
  double seconds = 0;
  long max_rss_kb = 0;
  int status = -1;
};

// Runs argv in folder with stdin from in_path and stdout to out_path, timed from fork to reap,
// with the child's peak resident memory from wait4.
run_result spawn_and_wait(const std::vector<std::string>& argv, const std::string& folder,
                          const std::string& in_path, const std::string& out_path) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  auto end = std::chrono::steady_clock::now();
  run_result r;
  r.seconds = std::chrono::duration<double>(end - start).count();
  r.max_rss_kb = ru.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The peak memory a child reports includes the memory of the process it was forked from, so
// each run goes through this program started afresh in --measure mode (a small process),
// which spawns the child and prints "seconds rss status".
std::string self_path;

run_result run_child(const std::vector<std::string>& argv, const std::string& folder,
                     const std::string& input, const std::string& out_path) {
  std::string in_path = folder + "/.input", result_path = folder + "/.result";
  mailbuild::write_file(in_path, input);
  std::vector<std::string> args = {self_path, "--measure", folder, in_path, out_path};
  args.insert(args.end(), argv.begin(), argv.end());
  spawn_and_wait(args, folder, "/dev/null", result_path);
  std::string text;
  mailbuild::read_file(result_path, text);
  run_result r;
  if (sscanf(text.c_str(), "%lf %ld %d", &r.seconds, &r.max_rss_kb, &r.status) != 3) r.status = -1;
  return r;
}

struct list_files {
  std::string mail, kyl;
};

list_files build_list(int n) {
  list_files f;
  f.mail = mailbuild::mail_file_image(mailbuild::big_entries(n));
  // A key file counts its header and trailer among its at most 65535 records: it holds 65533
  // keys at most, so on the full list the record sorting last is left out of the key.
  std::vector<mailbuild::KeyEntry> keys = mailbuild::sorted_keys(f.mail, mailbuild::KeyOn::last);
  if (keys.size() > 65533) keys.resize(65533);
  f.kyl = mailbuild::ky_image_from(keys, "BIG.DAT");
  return f;
}

// Keys: Lastname Field, level 1, Auto Delete, Disk File, a key for the file message. The
// input then ends, so "Done. " ends the run as the end of input does (status 3).
const std::string keys = "L\r\x1b[C\r\x1b[C\x1b[C\r ";

struct measure {
  double best = 1e9;
  long rss = 0;
  bool ok = true;
  int deleted = 0;  // records the last run marked deleted
};

int deleted_records(const std::string& mail) {
  int n = 0;
  for (size_t off = 256 + 237; off + 19 < mail.size(); off += 256) n += mail[off] == '#';
  return n;
}

measure time_twinsift(const std::string& bin, const std::string& folder, const list_files& f,
                      const std::string& selection, int runs) {
  measure m;
  for (int i = 0; i < runs; ++i) {
    // Auto Delete changes the mail file: every run starts from the same files.
    mailbuild::write_file(folder + "/PROFILE1.DAT", mailbuild::profile_image({}));
    mailbuild::write_file(folder + "/TSMAIL.DAT", mailbuild::selection_image(selection));
    mailbuild::write_file(folder + "/BIG.DAT", f.mail);
    mailbuild::write_file(folder + "/BIG.KYL", f.kyl);
    unlink((folder + "/DUPELIST.TXT").c_str());
    run_result r = run_child({bin}, folder, keys, folder + "/SCREEN.TXT");
    std::string screen;
    mailbuild::read_file(folder + "/SCREEN.TXT", screen);
    if (screen.find("Done. ") == std::string::npos) {
      m.ok = false;
      fprintf(stderr, "run did not reach \"Done. \" (status %d):\n%s\n", r.status, screen.c_str());
    }
    std::string after;
    mailbuild::read_file(folder + "/BIG.DAT", after);
    m.deleted = deleted_records(after) - deleted_records(f.mail);
    m.best = std::min(m.best, r.seconds);
    m.rss = std::max(m.rss, r.max_rss_kb);
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 6 && strcmp(argv[1], "--measure") == 0) {
    run_result r = spawn_and_wait(std::vector<std::string>(argv + 5, argv + argc), argv[2], argv[3], argv[4]);
    printf("%.6f %ld %d\n", r.seconds, r.max_rss_kb, r.status);
    return 0;
  }
  char resolved[4096];
  if (!realpath("/proc/self/exe", resolved)) return 1;
  self_path = resolved;
  std::string bin = argc > 1 ? argv[1] : TESSALY_BIN_DIR "/twinsift/twinsift";
  if (realpath(bin.c_str(), resolved)) bin = resolved;
  int runs = argc > 2 ? atoi(argv[2]) : 5;
  if (runs < 1) runs = 1;
  char tmpl[] = "/tmp/twinsift-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string folder = tmpl;

  const int full = 65534;
  list_files one = build_list(1), thousand = build_list(1000), big = build_list(full);
  bool ok = true;

  printf("twinsift headless, Lastname Field, level 1, Auto Delete, Disk File; best of %d runs\n\n", runs);
  printf("%-10s %10s %10s %10s %12s %10s %10s\n", "order", "1 rec s", "1000 s", "65534 s", "records/s",
         "RSS 1000", "RSS 65534");
  double file_rate = 0, key_rate = 0;
  long worst_rss = 0;
  for (const char* order : {"file", "key"}) {
    std::string sel = strcmp(order, "file") == 0 ? "BIG.DAT" : "BIG.KYL";
    measure m1 = time_twinsift(bin, folder, one, sel, runs);
    measure mk = time_twinsift(bin, folder, thousand, sel, runs);
    measure mf = time_twinsift(bin, folder, big, sel, runs);
    ok = ok && m1.ok && mk.ok && mf.ok;
    double pass = mf.best - m1.best;
    double records = strcmp(order, "file") == 0 ? full : std::min(full, 65533);
    double rate = pass > 0 ? (records - 1) / pass : 0;
    (strcmp(order, "file") == 0 ? file_rate : key_rate) = rate;
    worst_rss = std::max({worst_rss, mk.rss, mf.rss});
    printf("%-10s %10.4f %10.4f %10.4f %12.0f %8ld KB %8ld KB   (%d deleted)\n", order, m1.best, mk.best,
           mf.best, rate, mk.rss, mf.rss, mf.deleted);
  }

  double cat_best = 1e9;
  mailbuild::write_file(folder + "/BIG.DAT", big.mail);
  for (int i = 0; i < runs; ++i)
    cat_best = std::min(cat_best, run_child({"/bin/cat", "BIG.DAT"}, folder, "", folder + "/CAT.OUT").seconds);
  printf("\ncat BIG.DAT (%zu bytes): %.4f s\n", big.mail.size(), cat_best);
  printf("goal: file order >= 1000000 records/s (%s), key order >= 500000 (%s), peak memory < 16 MB (%s)\n",
         file_rate >= 1e6 ? "met" : "missed", key_rate >= 5e5 ? "met" : "missed",
         worst_rss < 16 * 1024 ? "met" : "missed");

  std::string cleanup = "rm -rf '" + folder + "'";
  if (system(cleanup.c_str()) != 0) fprintf(stderr, "could not remove %s\n", folder.c_str());
  return ok ? 0 : 1;
}

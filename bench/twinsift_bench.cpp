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
#include <filesystem>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "tools/mailtool/mailbuild.h"

namespace {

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
    bench::RunResult r = bench::run_measured({bin}, folder, keys, folder + "/SCREEN.TXT");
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
  if (bench::measure_mode(argc, argv)) return 0;
  char resolved[4096];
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

  printf("twinsift headless, Lastname Field, level 1, Auto Delete, Disk File; best of %d runs\n\n",
         runs);
  printf("%-10s %10s %10s %10s %12s %10s %10s\n", "order", "1 rec s", "1000 s", "65534 s",
         "records/s", "RSS 1000", "RSS 65534");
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
    printf("%-10s %10.4f %10.4f %10.4f %12.0f %8ld KB %8ld KB   (%d deleted)\n", order, m1.best,
           mk.best, mf.best, rate, mk.rss, mf.rss, mf.deleted);
  }

  double cat_best = 1e9;
  mailbuild::write_file(folder + "/BIG.DAT", big.mail);
  for (int i = 0; i < runs; ++i)
    cat_best = std::min(
        cat_best,
        bench::run_measured({"/bin/cat", "BIG.DAT"}, folder, "", folder + "/CAT.OUT").seconds);
  printf("\ncat BIG.DAT (%zu bytes): %.4f s\n", big.mail.size(), cat_best);
  printf(
      "goal: file order >= 5000000 records/s (%s), key order >= 1400000 (%s), peak memory < 16 MB "
      "(%s)\n",
      file_rate >= 5e6 ? "met" : "missed", key_rate >= 1.4e6 ? "met" : "missed",
      worst_rss < 16 * 1024 ? "met" : "missed");

  std::error_code gone;
  std::filesystem::remove_all(folder, gone);
  if (gone) fprintf(stderr, "could not remove %s: %s\n", folder.c_str(), gone.message().c_str());
  return ok ? 0 : 1;
}

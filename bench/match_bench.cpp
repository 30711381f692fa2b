// Measures mailtool match beside twinsift's passes on generated labelled lists (5,000 records
// of 2,000 people with entry errors, several seeds): precision, recall and F1 of the pairs each
// finds, and how many people an Auto Delete of match's groups would leave without a record.
// Then the time and peak memory of match on a full list (65,534 records) beside a twinsift
// Last name level 1 List pass on the same list, measured side by side in one run.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "support/list_generator.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace {

std::string bin_dir;
std::string mailtool() { return bin_dir + "/tools/mailtool/mailtool"; }
std::string twinsift() { return bin_dir + "/twinsift/twinsift"; }

using Pairs = std::set<std::pair<int, int>>;

bool run_tool(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> argv = {mailtool()};
  argv.insert(argv.end(), args.begin(), args.end());
  return bench::run_measured(argv, folder, "", folder + "/tool.out").status == 0;
}

std::string read(const std::string& path) {
  std::string s;
  mailbuild::read_file(path, s);
  return s;
}

// A folder with the list, its four key files and a profile without page format.
bool make_folder(const std::string& folder, const listgen::List& list) {
  mkdir(folder.c_str(), 0755);
  if (!mailbuild::write_file(folder + "/LIST.DAT", mailbuild::mail_file_image(list.entries)))
    return false;
  const char* keys[][2] = {{"LIST.KYL", "last"},
                           {"LIST.KYC", "company"},
                           {"LIST.KYA", "address"},
                           {"LIST.KYZ", "zip"},
                           {"SOUND.KYZ", "zipsound"}};
  for (const auto& k : keys)
    if (!run_tool({"key", "LIST.DAT", k[0], "--on", k[1], "--force"}, folder)) return false;
  return run_tool({"profile", "--format", "0", "PROFILE1.DAT", "--force"}, folder);
}

// Every pair within each group.
void add_group(const std::vector<int>& group, Pairs& out) {
  for (size_t i = 0; i < group.size(); ++i)
    for (size_t j = i + 1; j < group.size(); ++j)
      out.insert({std::min(group[i], group[j]), std::max(group[i], group[j])});
}

// The groups of twinsift's printer listing: four-line entries, each followed by a blank
// line, a group closed by three more line feeds (two after a zip-key group).
Pairs printed_pairs(const std::string& printout) {
  Pairs out;
  std::vector<int> group;
  int blank_run = 0;
  size_t at = 0;
  while (at < printout.size()) {
    size_t end = printout.find('\n', at);
    if (end == std::string::npos) end = printout.size();
    std::string line = printout.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      ++blank_run;
    } else {
      if (blank_run >= 3) {
        add_group(group, out);
        group.clear();
      }
      if (blank_run >= 1 && line[0] >= '0' && line[0] <= '9')
        group.push_back(std::atoi(line.c_str()));
      blank_run = 0;
    }
    at = end + 1;
  }
  add_group(group, out);
  return out;
}

// The first entry of a printout follows its title rule, not a blank line: a blank line is
// put before the whole printout so that it counts like the others.
Pairs twinsift_pairs(const std::string& folder, const std::string& selection,
                     const std::string& keys) {
  run_tool({"select", selection, "--dir", folder}, folder);
  unlink((folder + "/PRN.TXT").c_str());
  bench::run_measured({twinsift()}, folder, keys, folder + "/screen.txt");
  return printed_pairs("\n" + read(folder + "/PRN.TXT"));
}

Pairs match_pairs(const std::string& folder) {
  unlink((folder + "/pairs.csv").c_str());
  bench::run_measured({mailtool(), "match", "LIST.DAT", "--pairs", "pairs.csv"}, folder, "",
                      folder + "/match.out");
  Pairs out;
  std::string csv = read(folder + "/pairs.csv");
  size_t at = csv.find('\n');
  while (at != std::string::npos && at + 1 < csv.size()) {
    int a = 0, b = 0;
    if (std::sscanf(csv.c_str() + at + 1, "%d,%d", &a, &b) == 2) out.insert({a, b});
    at = csv.find('\n', at + 1);
  }
  return out;
}

struct Score {
  double precision = 0, recall = 0, f1 = 0;
};

Score score(const Pairs& found, const listgen::List& list) {
  long right = 0;
  for (const auto& [a, b] : found) right += list.person[a - 1] == list.person[b - 1];
  Score s;
  s.precision = found.empty() ? 1 : static_cast<double>(right) / found.size();
  s.recall = static_cast<double>(right) / listgen::true_pairs(list);
  s.f1 = s.precision + s.recall > 0 ? 2 * s.precision * s.recall / (s.precision + s.recall) : 0;
  return s;
}

// People whose every record an Auto Delete of the groups in pairs would mark: each group
// keeps one record (which one does not matter here: a person is lost only when all of their
// records are in groups kept by records of others).
int people_lost(const std::string& folder, const listgen::List& list) {
  std::string image = read(folder + "/LIST.DAT");
  std::string copy = folder + "/MARK.DAT";
  mailbuild::write_file(copy, image);
  unlink((folder + "/MARK.UND").c_str());
  bench::run_measured({mailtool(), "match", "MARK.DAT", "--mark"}, folder, "",
                      folder + "/mark.out");
  std::string marked = read(copy);
  std::set<int> kept;
  for (size_t n = 1; n <= list.entries.size() && (n + 1) * 256 <= marked.size(); ++n)
    if (marked[n * 256 + 237] != '#') kept.insert(list.person[n - 1]);
  return static_cast<int>(*std::max_element(list.person.begin(), list.person.end()) + 1 -
                          kept.size());
}

struct Pass {
  const char* name;
  const char* selection;
  const char* keys;
};
// Key letter, level (Enter, Down Enter, Down Down Enter), List, Printer, and a key at "Done.".
const Pass passes[] = {
    {"Last name 1", "LIST.KYL", "L\r\r\r "},
    {"Last name 2", "LIST.KYL", "L\x1b[B\r\r\r "},
    {"Last name 3", "LIST.KYL", "L\x1b[B\x1b[B\r\r\r "},
    {"Company 1", "LIST.KYC", "C\r\r\r "},
    {"Company 2", "LIST.KYC", "C\x1b[B\r\r\r "},
    {"Company 3", "LIST.KYC", "C\x1b[B\x1b[B\r\r\r "},
    {"Address 1", "LIST.KYA", "A\r\r\r "},
    {"Address 2", "LIST.KYA", "A\x1b[B\r\r\r "},
    {"Address 3", "LIST.KYA", "A\x1b[B\x1b[B\r\r\r "},
    {"Zip key", "LIST.KYZ", "Z\r\r "},
    {"Zip key, sound", "SOUND.KYZ", "Z\r\r "},
};

// The pairs of the zip key of sound that the safe passes (Address 2, the Zip key) do not
// find: how many are right and how many wrong.
struct Added {
  long right = 0, wrong = 0;
};
Added sound_adds(std::map<std::string, Pairs>& found, const listgen::List& list) {
  Pairs safe = found["Address 2"];
  safe.insert(found["Zip key"].begin(), found["Zip key"].end());
  Added a;
  for (const auto& [x, y] : found["Zip key, sound"])
    if (!safe.count({x, y})) ++(list.person[x - 1] == list.person[y - 1] ? a.right : a.wrong);
  return a;
}

void quality(const std::string& root, int seeds) {
  std::map<std::string, std::vector<Score>> by_pass;
  std::vector<Added> added;
  std::printf("%-14s %6s %10s %8s %8s %s\n", "list", "pairs", "precision", "recall", "F1",
              "people left without a record");
  for (int seed = 1; seed <= seeds; ++seed) {
    listgen::Options o;
    o.seed = static_cast<uint32_t>(seed);
    listgen::List list = listgen::generate(o);
    std::string folder = root + "/seed" + std::to_string(seed);
    if (!make_folder(folder, list)) {
      std::fprintf(stderr, "could not prepare %s\n", folder.c_str());
      return;
    }
    Score m = score(match_pairs(folder), list);
    by_pass["match"].push_back(m);
    std::printf("match seed %-3d %6ld %9.2f%% %7.2f%% %7.2f%% %d\n", seed,
                listgen::true_pairs(list), 100 * m.precision, 100 * m.recall, 100 * m.f1,
                people_lost(folder, list));
    std::map<std::string, Pairs> found;
    for (const Pass& p : passes) {
      found[p.name] = twinsift_pairs(folder, p.selection, p.keys);
      by_pass[p.name].push_back(score(found[p.name], list));
    }
    added.push_back(sound_adds(found, list));
  }
  std::printf("\nmean over %d seeds\n%-14s %10s %8s %8s\n", seeds, "finder", "precision", "recall",
              "F1");
  std::vector<std::string> names = {"match"};
  for (const Pass& p : passes) names.push_back(p.name);
  for (const std::string& n : names) {
    Score mean;
    for (const Score& s : by_pass[n]) {
      mean.precision += s.precision / seeds;
      mean.recall += s.recall / seeds;
      mean.f1 += s.f1 / seeds;
    }
    std::printf("%-14s %9.2f%% %7.2f%% %7.2f%%\n", n.c_str(), 100 * mean.precision,
                100 * mean.recall, 100 * mean.f1);
  }
  std::printf(
      "\nthe zip key of sound beside Address 2 and the Zip key, pairs added (right, wrong):");
  for (const Added& a : added) std::printf(" %ld, %ld;", a.right, a.wrong);
  std::printf("\n");
}

// Best of runs, peak memory of the worst.
bench::RunResult best_of(int runs, const std::vector<std::string>& argv, const std::string& folder,
                         const std::string& input) {
  bench::RunResult best;
  best.seconds = 1e9;
  for (int i = 0; i < runs; ++i) {
    bench::RunResult r = bench::run_measured(argv, folder, input, folder + "/run.out");
    best.seconds = std::min(best.seconds, r.seconds);
    best.max_rss_kb = std::max(best.max_rss_kb, r.max_rss_kb);
    best.status = r.status;
  }
  return best;
}

void speed(const std::string& root, int runs) {
  listgen::Options o;
  o.seed = 99;
  o.records = 65534;
  o.people = 26000;
  listgen::List list = listgen::generate(o);
  std::string folder = root + "/full";
  if (!make_folder(folder, list)) return;
  run_tool({"select", "LIST.KYL", "--dir", folder}, folder);
  // Lastname Field, level 1, List, Disk File, a key for the file message and one at "Done.".
  bench::RunResult pass = best_of(runs, {twinsift()}, folder, "L\r\r\x1b[C\x1b[C\r  ");
  bench::RunResult match = best_of(runs, {mailtool(), "match", "LIST.DAT"}, folder, "");
  std::printf("\nfull list of 65534 records, best of %d runs\n", runs);
  std::printf("twinsift Last name level 1 List pass  %8.3f s  %8ld KB\n", pass.seconds,
              pass.max_rss_kb);
  std::printf(
      "mailtool match                        %8.3f s  %8ld KB  (%.1f x the pass; status %d)\n",
      match.seconds, match.max_rss_kb, match.seconds / pass.seconds, match.status);
  std::printf("goal: within 8 x the pass (%s), peak memory < 64 MB (%s)\n",
              match.seconds <= 8 * pass.seconds ? "met" : "missed",
              match.max_rss_kb < 64 * 1024 ? "met" : "missed");
}

}  // namespace

// "--list SEED RECORDS PEOPLE FOLDER": one generated list as files to look at or to feed to
// other tools: LIST.DAT, the same as LIST.CSV for mailtool import, and TRUTH.CSV
// (record,person). Nothing existing is replaced.
int write_list(char** argv) {
  listgen::Options o;
  o.seed = static_cast<uint32_t>(std::atoi(argv[2]));
  o.records = std::atoi(argv[3]);
  o.people = std::atoi(argv[4]);
  if (o.people < 1 || o.records < o.people || o.records > 65534) {
    std::fprintf(stderr, "match_bench --list: PEOPLE from 1, RECORDS from PEOPLE to 65534\n");
    return 2;
  }
  listgen::List list = listgen::generate(o);
  std::string image = mailbuild::mail_file_image(list.entries), csv, err;
  mailbuild::csv_from_mail(image, csv, err);
  mailbuild::Files files = {
      {"LIST.DAT", image}, {"LIST.CSV", csv}, {"TRUTH.CSV", listgen::truth_csv(list)}};
  if (!mailbuild::write_folder(argv[5], files, false, err)) {
    std::fprintf(stderr, "match_bench: %s\n", err.c_str());
    return 1;
  }
  std::printf("%s: %d records of %d people, %ld pairs of one person\n", argv[5], o.records,
              o.people, listgen::true_pairs(list));
  return 0;
}

int main(int argc, char** argv) {
  if (bench::measure_mode(argc, argv)) return 0;
  if (argc == 6 && std::string(argv[1]) == "--list") return write_list(argv);
  char resolved[4096];
  bin_dir = argc > 1 ? argv[1] : TESSALY_BIN_DIR;
  if (realpath(bin_dir.c_str(), resolved)) bin_dir = resolved;
  int seeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  char tmpl[] = "/tmp/match-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string root = tmpl;
  std::printf("generated lists: 5000 records of 2000 people each, seeds 1 to %d\n", seeds);
  quality(root, seeds);
  speed(root, runs);
  std::string cleanup = "rm -rf '" + root + "'";
  if (std::system(cleanup.c_str()) != 0)
    std::fprintf(stderr, "could not remove %s\n", root.c_str());
  return 0;
}

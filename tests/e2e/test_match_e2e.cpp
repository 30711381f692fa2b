// mailtool match on full lists, as the built program: kills at random moments of --mark leave
// every record it marked listed in DUPELIST.TXT and journaled (mailtool undo gives the list
// back byte for byte), and a list of 65,534 identical records ends in one group within the
// time and memory a list needs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "e2e/readme_text.h"
#include "support/dupelist.h"
#include "support/list_generator.h"
#include "support/live_process.h"
#include "support/process.h"
#include "tools/mailtool/mailbuild.h"

namespace {

using testsupport::LiveProcess;
using namespace e2e;

#ifdef TESSALY_SANITIZED
constexpr bool sanitized = true;  // the sanitizers take their own time and memory
#else
constexpr bool sanitized = false;
#endif

off_t file_size(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

int count_marked(const std::string& image) {
  int n = 0;
  for (size_t at = 256 + 237; at + 4 <= image.size(); at += 256)
    n += image.compare(at, 4, "####") == 0;
  return n;
}

TEST(MatchEndToEnd, KillsDuringMarkLeaveEveryMarkedRecordListedAndJournaled) {
  TempFolder f;
  listgen::Options o;
  o.seed = 3;
  o.people = sanitized ? 2400 : 8000;  // the sanitizers make each run several times slower
  o.records = sanitized ? 6000 : 20000;
  const std::string original = mailbuild::mail_file_image(listgen::generate(o).entries);
  auto reset = [&] {
    f.write("LIST.DAT", original);
    ::unlink((f.path() + "/DUPELIST.TXT").c_str());
    ::unlink((f.path() + "/LIST.UND").c_str());
  };
  reset();
  auto start = std::chrono::steady_clock::now();
  ProcessResult whole =
      run_process({mailtool, "match", "LIST.DAT", "--mark"}, "", f.path(), {}, 120000);
  double run_us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(whole.status, 0) << whole.err;
  int full = count_marked(f.read("LIST.DAT"));
  ASSERT_GT(full, o.records / 4);

  std::mt19937 random(20270104);
  int kills = 0, faults = 0, some_marked = 0;
  const int wanted = sanitized ? 12 : 25;
  for (int round = 0; round < 2 * wanted && kills < wanted; ++round) {
    reset();
    LiveProcess p({mailtool, "match", "LIST.DAT", "--mark"}, f.path());
    // Every other kill lands while the marks are written: soon after the journal has its
    // pass, which is written last before them. The others at any moment of a run.
    int delay = std::uniform_int_distribution<int>(0, static_cast<int>(run_us))(random);
    if (round % 2 == 0) {
      for (int waited = 0; waited < 60000 && file_size(f.path() + "/LIST.UND") == 0; ++waited)
        usleep(1000);
      delay = std::uniform_int_distribution<int>(0, 20000)(random);
    }
    usleep(static_cast<useconds_t>(delay));
    p.signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(p.wait_exit(status, 60000));
    if (status != 128 + SIGKILL) continue;  // it had ended already
    ++kills;
    std::string after = f.read("LIST.DAT");
    std::vector<int> listed = testsupport::dupelist_records(f.read("DUPELIST.TXT"));
    std::set<int> in_listing(listed.begin(), listed.end());
    bool in_step = after.size() == original.size();
    for (size_t r = 1; in_step && (r + 1) * 256 <= after.size(); ++r) {
      size_t at = r * 256;
      if (after.compare(at, 256, original, at, 256) == 0) continue;
      // Only a Selection Code may change, to ####, and only of a record listed.
      in_step = after.compare(at, 237, original, at, 237) == 0 &&
                after.compare(at + 241, 15, original, at + 241, 15) == 0 &&
                after.compare(at + 237, 4, "####") == 0 && in_listing.count(static_cast<int>(r));
    }
    int marked = count_marked(after);
    if (marked > 0) {
      ++some_marked;
      ProcessResult undo = run_process({mailtool, "undo", "LIST.DAT"}, "", f.path(), {}, 60000);
      if (undo.status != 0 || f.read("LIST.DAT") != original) in_step = false;
    }
    if (!in_step) ++faults;
  }
  std::printf(
      "match kill test: %d kills, %d after marks began, %d inconsistent (%d marks in a whole run "
      "of %.0f ms)\n",
      kills, some_marked, faults, full, run_us / 1000);
  EXPECT_GE(kills, wanted / 2);
  EXPECT_GE(some_marked, wanted / 4);
  EXPECT_EQ(faults, 0);
}

// Runs argv in cwd with standard output to out_path; its exit status and peak memory (KB).
int run_with_usage(const std::vector<std::string>& argv, const std::string& cwd,
                   const std::string& out_path, long& max_rss_kb) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  max_rss_kb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MatchEndToEnd, SixtyFiveThousandIdenticalRecordsMakeOneGroupInTimeAndMemory) {
  TempFolder f;
  mailbuild::Entry e;
  e.last = "Smith";
  e.first = "John";
  e.address1 = "12 Main Street";
  e.city = "Springfield";
  e.state = "IL";
  e.zip = "62701";
  f.write("SAME.DAT", mailbuild::mail_file_image(std::vector<mailbuild::Entry>(65534, e)));
  long rss = 0;
  auto start = std::chrono::steady_clock::now();
  int status =
      run_with_usage({mailtool, "match", "SAME.DAT"}, f.path(), f.path() + "/out.txt", rss);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(status, 0);
  std::string out = f.read("out.txt");
  EXPECT_EQ(out.rfind("group 1: 65534 records\n", 0), 0u) << out.substr(0, 200);
  EXPECT_NE(out.find("1 group of near matches (65534 records)"), std::string::npos);
  EXPECT_LT(seconds, sanitized ? 120 : 20);
  if (!sanitized) {
    EXPECT_LT(rss, 64 * 1024) << "peak memory in KB";
  }
}

// The indented lines after "    $ COMMAND" up to the next blank line or prompt, unindented.
std::string shown_output(const std::string& text, const std::string& command) {
  size_t at = text.find("    $ " + command + "\n");
  if (at == std::string::npos) return "";
  at = text.find('\n', at) + 1;
  std::string out;
  while (at < text.size() && text.compare(at, 4, "    ") == 0 &&
         text.compare(at, 6, "    $ ") != 0) {
    size_t end = text.find('\n', at);
    out += text.substr(at + 4, end - at - 4) + "\n";
    at = end + 1;
  }
  return out;
}

// The README's section on near matches shows real runs.
TEST(MatchEndToEnd, TheReadmeShowsWhatMatchGivesOnTheWalkThroughList) {
  std::string text = readme();
  const std::string header = "Last,First,Company,Address1,City,State,Zip\n";
  size_t csv_at = text.find("```\n" + header);
  ASSERT_NE(csv_at, std::string::npos);
  csv_at += 4;
  TempFolder f;
  f.write("club.csv", text.substr(csv_at, text.find("```", csv_at) - csv_at));
  e2e::tool({"init", "club.csv", "club"}, f.path());
  std::string club = f.path() + "/club";
  // Standard output as shown (with the pairs there, the summary goes to standard error).
  const std::vector<std::vector<std::string>> runs = {{"match", "MAIL.DAT"},
                                                      {"match", "MAIL.DAT", "--pairs", "-"}};
  for (const std::vector<std::string>& args : runs) {
    std::string line = "../build/tools/mailtool/mailtool";
    for (const std::string& a : args) line += " " + a;
    std::string shown = shown_output(text, line);
    ASSERT_FALSE(shown.empty()) << line;
    std::vector<std::string> argv = {mailtool};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = run_process(argv, "", club);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown, r.out) << line;
  }
}

}  // namespace

// The headless backend in-process (keys from a pipe, the end of input, the last screen as
// text, children) and the built fixture program run headless through pc::run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "pc/host/headless.h"
#include "pc/host/test_backend.h"
#include "pc/video.h"
#include "support/process.h"

namespace {

// A pipe whose read end feeds a headless backend.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fd), 0); }
  ~Pipe() {
    close_write();
    if (fd[0] >= 0) close(fd[0]);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(fd[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void close_write() {
    if (fd[1] >= 0) close(fd[1]);
    fd[1] = -1;
  }
};

std::vector<uint16_t> all_keys(pc::HeadlessBackend& b) {
  std::vector<uint16_t> words;
  uint16_t w;
  while (b.wait_key(w)) words.push_back(w);
  return words;
}

void put(uint8_t page, uint8_t row, uint8_t col, const std::string& text, uint8_t attr = 0x07) {
  for (size_t i = 0; i < text.size(); ++i) {
    pc::bios_set_cursor(page, row, static_cast<uint8_t>(col + i));
    pc::bios_write_cell(page, static_cast<uint8_t>(text[i]), attr, 1);
  }
}

// What finish() writes, read back through a pipe.
std::string finished_screen() {
  Pipe out;
  pc::HeadlessBackend b(-1, out.fd[1]);
  b.finish(0);
  out.close_write();
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(out.fd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

std::string lines(std::vector<std::string> rows) {
  rows.resize(25);
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  return text;
}

TEST(Headless, KeysFromThePipeThenTheEnd) {
  Pipe in;
  pc::HeadlessBackend b(in.fd[0], -1);
  in.send(
      "a\x1b[A\x1b"
      "E\r\x1b[1;5H");
  in.send("\x1b");  // cut off by the end of input: Esc
  in.close_write();
  EXPECT_EQ(all_keys(b),
            (std::vector<uint16_t>{0x1E61, 0x4800, 0x011B, 0x1245, 0x1C0D, 0x7700, 0x011B}));
  uint16_t w = 0;
  EXPECT_FALSE(b.wait_key(w));  // the end stays the end
  EXPECT_FALSE(b.poll_key(w));
}

TEST(Headless, PollSeesArrivingKeysButNeverTheEnd) {
  Pipe in;
  pc::HeadlessBackend b(in.fd[0], -1);
  uint16_t w = 0;
  EXPECT_FALSE(b.poll_key(w));
  in.send("z");
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    seen = b.poll_key(w);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(w, 0x2C7A);
  in.close_write();
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(b.poll_key(w));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(b.wait_key(w));
}

TEST(Headless, KeysSentAheadAreLeftToTheWaits) {
  Pipe in;
  pc::HeadlessBackend b(in.fd[0], -1);
  in.send("ab");
  uint16_t w = 0;
  ASSERT_TRUE(b.wait_key(w));
  EXPECT_EQ(w, 0x1E61);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(b.poll_key(w));  // "b" was sent with "a": it answers the next wait
  ASSERT_TRUE(b.wait_key(w));
  EXPECT_EQ(w, 0x3062);
  in.send("cd");  // sent while the program works: seen by its key checks, then by a wait
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    seen = b.poll_key(w);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(w, 0x2E63);
  EXPECT_TRUE(b.poll_key(w));
  EXPECT_EQ(w, 0x2064);
  in.close_write();
  EXPECT_FALSE(b.wait_key(w));
}

// A lone Esc at the end of a script is held until the end of input says it is no sequence;
// it was sent ahead all the same, so a key check that meets the end does not take it.
TEST(Headless, AnEscHeldToTheEndIsStillSentAhead) {
  Pipe in;
  pc::HeadlessBackend b(in.fd[0], -1);
  in.send("a\x1b");
  in.close_write();
  uint16_t w = 0;
  ASSERT_TRUE(b.wait_key(w));
  EXPECT_EQ(w, 0x1E61);
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_FALSE(b.poll_key(w));
  }
  ASSERT_TRUE(b.wait_key(w));
  EXPECT_EQ(w, 0x011B);
  EXPECT_FALSE(b.wait_key(w));
}

TEST(Headless, WaitBlocksUntilAKeyArrives) {
  Pipe in;
  pc::HeadlessBackend b(in.fd[0], -1);
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    in.send("\x1bOP");
  });
  auto start = std::chrono::steady_clock::now();
  uint16_t w = 0;
  EXPECT_TRUE(b.wait_key(w));
  EXPECT_EQ(w, 0x3B00);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  typist.join();
}

TEST(Headless, FinishWritesTwentyFiveLinesWithoutTrailingBlanks) {
  pc::TestMachine m;
  put(0, 0, 0, "Hello   ", 0x1F);
  put(0, 1, 2, "\xC9\xCD\xBB\x01\x82");
  put(0, 3, 0, "x");
  pc::bios_set_cursor(0, 3, 1);
  pc::bios_write_cell(0, 0, 0x07, 5);  // NUL cells draw as blanks and are trimmed too
  put(0, 24, 77, "end");
  EXPECT_EQ(
      finished_screen(),
      lines({"Hello",
             "  ╔═╗☺é",
             "",
             "x",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "",
             "                                                                             end"}));
}

TEST(Headless, FinishShowsTheMonochromePageAndTheActivePage) {
  {
    pc::Settings mono;
    mono.adapter = static_cast<uint8_t>(pc::Adapter::mono);
    pc::TestMachine m(mono);
    ASSERT_EQ(pc::video_mode(), 7);
    put(0, 0, 0, "MONO", 0x70);
    EXPECT_EQ(finished_screen(), lines({"MONO"}));
  }
  pc::TestMachine m;
  put(0, 0, 0, "PAGE ZERO");
  put(1, 0, 0, "PAGE ONE");
  pc::bios_set_page(1);
  EXPECT_EQ(finished_screen(), lines({"PAGE ONE"}));
}

TEST(Headless, ChildrenGetNoKeysAndGiveTheirCode) {
  pc::HeadlessBackend b(-1, -1);
  // With the PC's keys as its input, cat would wait forever; /dev/null ends it at once.
  EXPECT_EQ(b.run_child({"sh", "-c", "cat; exit 4"}), 4);
  EXPECT_EQ(b.run_child({"/nonexistent/HELP.EXE", "A", "B"}), -1);
  EXPECT_EQ(b.run_child({"sh", "-c", "kill -KILL $$"}), -1);
}

#ifdef TESSALY_TERM_FIXTURE

// The fixture run headless: keys on standard input, the last screen on standard output.
TEST(HeadlessRun, StatusAndLastScreenOnEveryPath) {
  struct {
    const char* name;
    std::string input;
    int status;
    const char* row6;
  } cases[] = {
      {"returns normally", "q", 0, "KEY 1071"}, {"end of input while waiting", "a", 3, "KEY 1E61"},
      {"no input at all", "", 3, ""},           {"DOS terminate", "\x1b[Ax", 7, "KEY 4800"},
      {"an exception", "e", 1, "KEY 1265"},
  };
  for (const auto& c : cases) {
    testsupport::TempFolder dir;
    testsupport::ProcessResult r =
        testsupport::run_process({TESSALY_TERM_FIXTURE}, c.input, dir.path());
    EXPECT_EQ(r.status, c.status) << c.name;
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t nl; (nl = r.out.find('\n', start)) != std::string::npos; start = nl + 1) {
      rows.push_back(r.out.substr(start, nl - start));
    }
    EXPECT_EQ(start, r.out.size()) << c.name << ": the last line ends in a newline";
    ASSERT_EQ(rows.size(), 25u) << c.name;
    EXPECT_EQ(rows[0], "TERMINAL FIXTURE") << c.name;
    EXPECT_EQ(rows[6], c.row6) << c.name;
    EXPECT_EQ(rows[24], "BOTTOM ROW" + std::string(69, ' ') + "Z") << c.name;
    if (c.status == 1) {
      EXPECT_NE(r.err.find("fixture failure"), std::string::npos) << r.err;
    }
  }
}

TEST(HeadlessRun, ChildOutputStaysOffTheScreenText) {
  testsupport::TempFolder dir;
  testsupport::ProcessResult r = testsupport::run_process({TESSALY_TERM_FIXTURE}, "cq", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("CHILD WAS HERE"), std::string::npos);
  EXPECT_NE(r.err.find("CHILD WAS HERE"), std::string::npos);
  EXPECT_NE(r.out.find("\nCHILD 5\n"), std::string::npos) << r.out;  // read failed on /dev/null
}

TEST(HeadlessRun, CrashEndsByTheSignal) {
  testsupport::TempFolder dir;
  testsupport::ProcessResult r = testsupport::run_process({TESSALY_TERM_FIXTURE}, "s", dir.path());
  EXPECT_FALSE(r.timed_out);
  // The sanitizers' own SEGV handler, when built in, reports and exits with a failure instead.
  EXPECT_TRUE(r.signal == SIGSEGV || (r.signal == 0 && r.status != 0))
      << r.signal << " " << r.status;
  EXPECT_EQ(r.out, "") << "no screen is written from a crashed program";
}

// SIGTERM and SIGHUP while the program waits for a key: the last screen still reaches standard
// output, and the program ends by the signal.
TEST(HeadlessRun, TerminationSignalsShowTheLastScreen) {
  for (int sig : {SIGTERM, SIGHUP}) {
    Pipe in, out;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(in.fd[0], 0);
      dup2(out.fd[1], 1);
      execl(TESSALY_TERM_FIXTURE, TESSALY_TERM_FIXTURE, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out.fd[1]);
    out.fd[1] = -1;
    in.send("a");  // a key taken, so the program is surely up and waiting for the next
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, sig);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out.fd[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
    EXPECT_EQ(text.rfind("TERMINAL FIXTURE\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nKEY 1E61\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25) << text;
  }
}

#endif

}  // namespace

// COPY when things go wrong: a full disk (the test backend's write fault and a real small
// tmpfs) never leaves a partial copy nor loses the file it was to replace; a folder or file
// it may not read, FIFOs and devices as source or destination; what a finished copy keeps.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "tests/pc/command_test_util.h"
#include "tests/support/live_process.h"
#include "tests/support/process.h"

namespace {

using cmdtest::folder_text;
using cmdtest::run_tail;

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* d = readdir(dir)) {
      std::string n = d->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string big(size_t size, char c) { return std::string(size, c); }

// The write fault stands for a disk that fills during the second megabyte of a copy.
TEST(CommandCopy, FullDiskLeavesNoPartialCopyAndKeepsTheOldFile) {
  struct Case {
    const char* tail;
    const char* keys;
    bool old_target;
    const char* printed;
  };
  const Case cases[] = {
      {"/ccopy a.dat b.dat", "", false, "Insufficient disk space\n        0 File(s) copied\n"},
      {"/ccopy a.dat b.dat", "y", true,
       "Overwrite b.dat (Yes/No/All)?Y\nInsufficient disk space\n        0 File(s) copied\n"},
      {"/ccopy *.dat sub", "", false, "a.dat\nInsufficient disk space\n        0 File(s) copied\n"},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    m.write_file("a.dat", big(3 << 20, 'a'));
    m.write_file("c.dat", "c");
    mkdir((m.folder() + "/sub").c_str(), 0755);
    if (c.old_target) m.write_file("b.dat", "old");
    m.type(c.keys);
    m.backend.writes_until_failure = 1;
    EXPECT_EQ(run_tail(m, c.tail), c.printed) << c.tail;
    std::vector<std::string> expected = {"a.dat", "c.dat", "sub"};
    if (c.old_target) expected.insert(expected.begin() + 1, "b.dat");
    EXPECT_EQ(names_in(m.folder()), expected) << c.tail;  // no temporary file left
    EXPECT_TRUE(names_in(m.folder() + "/sub").empty()) << c.tail;
    EXPECT_EQ(m.read_file("b.dat"), c.old_target ? "old" : "") << c.tail;
  }
  // A pattern stops at the file that did not fit; the ones before it are copied.
  pc::TestMachine m;
  m.write_file("a.dat", "a");
  m.write_file("b.dat", big(3 << 20, 'b'));
  mkdir((m.folder() + "/sub").c_str(), 0755);
  m.backend.writes_until_failure = 2;
  EXPECT_EQ(run_tail(m, "/ccopy *.dat sub"),
            "a.dat\nb.dat\nInsufficient disk space\n        1 File(s) copied\n");
  EXPECT_EQ(names_in(m.folder() + "/sub"), std::vector<std::string>{"a.dat"});
}

TEST(CommandCopy, RealFullDiskOnASmallTmpfs) {
  pc::TestMachine m;
  std::string small = m.folder() + "/small";
  mkdir(small.c_str(), 0755);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  m.write_file("big.dat", big(200 << 10, 'x'));
  m.write_file("tiny.dat", "tiny");
  m.write_file("small/big.dat", "old");
  EXPECT_EQ(run_tail(m, "/ccopy tiny.dat small"), "        1 File(s) copied\n");
  m.type("y");
  EXPECT_EQ(
      run_tail(m, "/ccopy big.dat small"),
      "Overwrite big.dat (Yes/No/All)?Y\nInsufficient disk space\n        0 File(s) copied\n");
  EXPECT_EQ(m.read_file("small/big.dat"), "old");
  EXPECT_EQ(run_tail(m, "/ccopy big.dat small\\other.dat"),
            "Insufficient disk space\n        0 File(s) copied\n");
  EXPECT_EQ(names_in(small), (std::vector<std::string>{"big.dat", "tiny.dat"}));
  EXPECT_EQ(m.read_file("small/tiny.dat"), "tiny");
  umount2(small.c_str(), MNT_DETACH);
}

// Runs the tail in a child process, after prepare (the child's own limits or user).
std::string run_in_child(pc::TestMachine& m, const std::string& tail, void (*prepare)()) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    prepare();
    std::string printed = run_tail(m, tail);
    ssize_t ignored = write(out[1], printed.data(), printed.size());
    (void)ignored;
    _exit(0);
  }
  close(out[1]);
  std::string printed;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    printed.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return printed;
}

// Run as an unprivileged user (root reads every folder).
std::string run_as_nobody(pc::TestMachine& m, const std::string& tail) {
  return run_in_child(m, tail, [] {
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
  });
}

TEST(CommandCopy, FolderOrFileWithoutReadPermission) {
  pc::TestMachine m;
  chmod(m.folder().c_str(), 0777);
  cmdtest::lay_out(m, "locked/ locked/a.txt=A secret=S open/");
  chmod((m.folder() + "/locked").c_str(), 0333);
  chmod((m.folder() + "/secret").c_str(), 0);
  chmod((m.folder() + "/open").c_str(), 0777);
  struct Case {
    const char* tail;
    const char* printed;
  };
  const Case cases[] = {
      {"/ccopy locked\\a.txt open", "Access denied\n        0 File(s) copied\n"},
      {"/ccopy secret open", "Access denied\n        0 File(s) copied\n"},
      {"/cdel locked\\a.txt", "Access denied\n"},
      {"/cren locked\\a.txt b.txt", "Access denied\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_as_nobody(m, c.tail), c.printed) << c.tail;
  std::string dir = run_as_nobody(m, "/cdir locked");
  EXPECT_EQ(dir.substr(dir.size() - 15), "\nAccess denied\n") << dir;
  chmod((m.folder() + "/locked").c_str(), 0755);
  EXPECT_EQ(m.read_file("locked/a.txt"), "A");
  EXPECT_TRUE(names_in(m.folder() + "/open").empty());
}

// A FIFO is never read as a source nor written as a destination, and nothing waits on one.
TEST(CommandCopy, FifosAndDevices) {
  pc::TestMachine m;
  m.write_file("a.txt", "A");
  mkfifo((m.folder() + "/pipe").c_str(), 0644);
  mkfifo((m.folder() + "/in.txt").c_str(), 0644);
  EXPECT_EQ(run_tail(m, "/ccopy pipe x"), "File not found\n        0 File(s) copied\n");
  EXPECT_EQ(run_tail(m, "/ccopy a.txt pipe"), "Access denied\n        0 File(s) copied\n");
  mkdir((m.folder() + "/sub").c_str(), 0755);
  EXPECT_EQ(run_tail(m, "/ccopy *.txt sub"), "a.txt\n        1 File(s) copied\n");
  EXPECT_EQ(run_tail(m, "/ccopy a.txt /dev/null"), "Access denied\n        0 File(s) copied\n");
}

// A read-only file (no write permission bits, DOS's read-only attribute) is not erased; the
// others of the pattern are.
TEST(CommandCopy, DeleteKeepsReadOnlyFiles) {
  pc::TestMachine m;
  m.write_file("ro.txt", "R");
  m.write_file("rw.txt", "W");
  chmod((m.folder() + "/ro.txt").c_str(), 0444);
  EXPECT_EQ(run_tail(m, "/cdel *.txt"), "Access denied\n");
  EXPECT_EQ(folder_text(m), "ro.txt=R");
}

// COPY keeps a read-only file as DEL does: it is not replaced, whatever the answer would be,
// and the rest of a pattern still goes.
TEST(CommandCopy, CopyDoesNotReplaceAReadOnlyFile) {
  pc::TestMachine m;
  m.write_file("new.txt", "N");
  m.write_file("ro.txt", "R");
  mkdir((m.folder() + "/sub").c_str(), 0755);
  m.write_file("sub/a.txt", "old");
  m.write_file("sub/ro.txt", "R");
  m.write_file("a.txt", "A");
  chmod((m.folder() + "/ro.txt").c_str(), 0444);
  chmod((m.folder() + "/sub/ro.txt").c_str(), 0444);
  m.type("y");
  EXPECT_EQ(run_tail(m, "/ccopy new.txt ro.txt"), "Access denied\n        0 File(s) copied\n");
  EXPECT_EQ(run_tail(m, "/ccopy *.txt sub"),
            "a.txt\nOverwrite a.txt (Yes/No/All)?Y\nnew.txt\nro.txt\nAccess denied\n        2 "
            "File(s) copied\n");
  EXPECT_EQ(folder_text(m),
            "a.txt=A new.txt=N ro.txt=R sub/ sub/a.txt=A sub/new.txt=N sub/ro.txt=R");
  struct stat st;
  ASSERT_EQ(stat((m.folder() + "/ro.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
}

// The DOS devices as destinations: the printer gets the bytes, the screen shows them, NUL
// takes them; no file of that name appears and nothing is asked.
TEST(CommandCopy, DeviceDestinations) {
  pc::TestMachine m;
  m.write_file("a.txt", "A1");
  m.write_file("b.txt", "B2");
  EXPECT_EQ(run_tail(m, "/ccopy a.txt nul"), "        1 File(s) copied\n");
  EXPECT_EQ(run_tail(m, "/ccopy *.txt PRN"), "a.txt\nb.txt\n        2 File(s) copied\n");
  EXPECT_EQ(m.backend.printer_log, "A1B2");
  EXPECT_EQ(run_tail(m, "/ccopy b.txt sub\\lpt1.txt"), "        1 File(s) copied\n");
  EXPECT_EQ(m.backend.printer_log, "A1B2B2");
  EXPECT_EQ(run_tail(m, "/ccopy a.txt Con"), "A1        1 File(s) copied\n");
  EXPECT_EQ(folder_text(m), "a.txt=A1 b.txt=B2");
}

// A copy keeps its source's time and permission bits; an answered overwrite replaces the
// file as a whole.
TEST(CommandCopy, CopyKeepsTimeAndPermissions) {
  pc::TestMachine m;
  m.write_file("a.txt", "new");
  m.write_file("b.txt", "older and longer");
  chmod((m.folder() + "/a.txt").c_str(), 0640);
  struct timespec t[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, (m.folder() + "/a.txt").c_str(), t, 0);
  m.type("y");
  run_tail(m, "/ccopy a.txt b.txt");
  struct stat st;
  ASSERT_EQ(stat((m.folder() + "/b.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(folder_text(m), "a.txt=new b.txt=new");
}

// What went wrong is said, and the command ends with return code 1 (a chore's failure that
// fileutil passes on); a source that cannot be read is not "Access denied".
TEST(CommandCopy, FailuresSayWhatHappenedAndEndWithCodeOne) {
  struct Case {
    const char* tail;
    pc::HostFault fault;
    const char* printed;
    int code;
    const char* left;  // the folder afterwards
  };
  const pc::HostFault none{"none"};
  const Case cases[] = {
      {"/ccopy a.dat b.dat",
       {"a.dat", pc::HostCall::read, EIO},
       "Error reading a.dat: Input/output error\n        0 File(s) copied\n",
       1,
       "a.dat=A"},
      {"/ccopy a.dat b.dat",
       {"b.dat", pc::HostCall::sync, EIO},
       "Input/output error\n        0 File(s) copied\n",
       1,
       "a.dat=A"},
      {"/ccopy nope.dat b.dat", none, "File not found\n        0 File(s) copied\n", 1, "a.dat=A"},
      {"/ccopy a.dat a.dat", none, "File cannot be copied onto itself\n        0 File(s) copied\n",
       1, "a.dat=A"},
      {"/cdel nope.dat", none, "File not found\n", 1, "a.dat=A"},
      {"/cren nope.dat x.dat", none, "Duplicate file name or File not found\n", 1, "a.dat=A"},
      {"/ccopy a.dat b.dat", none, "        1 File(s) copied\n", 0, "a.dat=A b.dat=A"},
      {"/cren a.dat x.dat", none, "", 0, "x.dat=A"},
      {"/cdel a.dat", none, "", 0, ""},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    m.write_file("a.dat", "A");
    m.backend.host_faults.push_back(c.fault);
    EXPECT_EQ(run_tail(m, c.tail), c.printed) << c.tail;
    EXPECT_EQ(pc::dos_return_code(), c.code) << c.tail;
    EXPECT_EQ(folder_text(m), c.left) << c.tail;  // no copy in the making left under any name
  }
}

// A copy past the largest file the host lets this process write (RLIMIT_FSIZE) says so, and
// leaves nothing.
TEST(CommandCopy, TooLargeACopySaysSo) {
  pc::TestMachine m;
  m.write_file("a.dat", big(1 << 20, 'a'));
  EXPECT_EQ(run_in_child(m, "/ccopy a.dat b.dat",
                         [] {
                           signal(SIGXFSZ, SIG_IGN);
                           rlimit limit = {64 << 10, 64 << 10};
                           setrlimit(RLIMIT_FSIZE, &limit);
                         }),
            "File too large\n        0 File(s) copied\n");
  EXPECT_EQ(names_in(m.folder()), std::vector<std::string>{"a.dat"});
}

// SIGKILL at random moments of a COPY of a large file: the folder then holds the source and
// either no copy or a whole one, and no other file under any name (a copy is made unnamed
// and linked into place when complete).
TEST(CommandCopy, AKilledCopyLeavesNoFileOrAWholeOne) {
  testsupport::TempFolder f;
  std::string bytes(32 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 >> 7);
  f.write("BIG.DAT", bytes);
  const std::vector<std::string> copy = {TESSALY_COMMAND_FIXTURE, "/ccopy BIG.DAT OUT.DAT"};
  auto files = [&] {  // the folder but for the live process's own output files
    std::vector<std::string> names = names_in(f.path());
    std::erase_if(names, [](const std::string& n) { return n == ".out" || n == ".err"; });
    return names;
  };
  auto start = std::chrono::steady_clock::now();
  testsupport::ProcessResult whole = testsupport::run_process(copy, "q", f.path());
  double run_us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  ASSERT_NE(whole.out.find("RETURN 0 0"), std::string::npos) << whole.out;
  ASSERT_EQ(f.read("OUT.DAT"), bytes);
  std::mt19937 random(20270104);
  int kills = 0, without_copy = 0;
  for (int round = 0; round < 40; ++round) {
    std::filesystem::remove(f.path() + "/OUT.DAT");
    testsupport::LiveProcess p(copy, f.path());
    int delay_us = std::uniform_int_distribution<int>(0, static_cast<int>(run_us))(random);
    timespec t = {delay_us / 1000000, (delay_us % 1000000) * 1000L};
    nanosleep(&t, nullptr);
    p.signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(p.wait_exit(status));
    if (status != 128 + SIGKILL) continue;
    ++kills;
    std::vector<std::string> names = files();
    if (names == std::vector<std::string>{"BIG.DAT"}) {
      ++without_copy;
    } else {
      ASSERT_EQ(names, (std::vector<std::string>{"BIG.DAT", "OUT.DAT"}));
      ASSERT_EQ(f.read("OUT.DAT"), bytes) << "a kill left a part of the copy";
    }
  }
  EXPECT_GE(kills, 20);
  EXPECT_GE(without_copy, 5);  // kills that came before the copy was complete
}

// Makes this process's file systems ones without unnamed files: an open with O_TMPFILE fails
// with EOPNOTSUPP, as on a file system that has none.
void without_unnamed_files() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags' low half
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    _exit(1);
}

// Where the file system has no unnamed files, the copy in the making has a name DIR shows
// (not a dot-file): while it is flushed the folder holds COPYnnnn.TMP beside the source, and
// afterwards only the copy under its own name; a replaced file goes the same way.
TEST(CommandCopy, WithoutUnnamedFilesTheCopyInTheMakingIsAVisibleFile) {
  pc::TestMachine m;
  m.write_file("a.dat", "A");
  m.backend.on_host_io = [&](const pc::HostIo& io) {
    if (io.call != pc::HostCall::sync) return;
    for (const std::string& name : names_in(m.folder())) m.backend.teletype_log += "[" + name + "]";
  };
  std::regex expected(R"(\[COPY[0-9]{4}\.TMP\]\[a\.dat\]        1 File\(s\) copied\n)");
  std::string printed = run_in_child(m, "/ccopy a.dat b.dat", without_unnamed_files);
  EXPECT_TRUE(std::regex_match(printed, expected)) << printed;
  EXPECT_EQ(folder_text(m), "a.dat=A b.dat=A");
  m.write_file("a.dat", "new");
  m.type("y");  // taken by the child: the next run types its own
  printed = run_in_child(m, "/ccopy a.dat b.dat", without_unnamed_files);
  EXPECT_NE(printed.find("Overwrite b.dat (Yes/No/All)?Y\n[COPY"), std::string::npos) << printed;
  EXPECT_EQ(folder_text(m), "a.dat=new b.dat=new");
  // A failed copy takes its visible file away again.
  m.backend.host_faults.push_back({"b.dat", pc::HostCall::sync, EIO});
  m.write_file("a.dat", "newer");
  m.backend.keys.clear();
  m.type("y");
  run_in_child(m, "/ccopy a.dat b.dat", without_unnamed_files);
  EXPECT_EQ(folder_text(m), "a.dat=newer b.dat=new");
}

}  // namespace

// What the DOS file services guarantee every program: a create never empties a file the
// program has open (however it is named), nothing blocks on a FIFO, socket or device, only
// bytes the program wrote go back to the host, host failures are reported and never taken for
// the end of a file, and a signal leaves the files as a close would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/machine.h"
#include "pc/printer.h"

namespace {

namespace fs = std::filesystem;

// Writes bytes into a host file at offset, as another program would.
void outside_write(const std::string& path, long offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same file under other names: every one of them is refused by a create while the file is
// open, and the file keeps its bytes.
TEST(DosSharing, CreateRefusesAFileOpenUnderAnyName) {
  pc::TestMachine m;
  m.write_file("LIST.DAT", "the mail list");
  fs::create_directories(m.folder() + "/sub");
  fs::create_hard_link(m.folder() + "/LIST.DAT", m.folder() + "/HARD.TXT");
  fs::create_symlink(m.folder() + "/LIST.DAT", m.folder() + "/SOFT.TXT");
  for (uint8_t mode : {pc::open_read, pc::open_read_write}) {
    int h = pc::dos_open("LIST.DAT", mode);
    ASSERT_GE(h, 5);
    for (const char* name :
         {"LIST.DAT", "list.dat", "sub\\..\\LIST.DAT", ".\\List.Dat", "HARD.TXT", "SOFT.TXT"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(pc::dos_create(name), -pc::err_access_denied);
    }
    EXPECT_EQ(m.read_file("LIST.DAT"), "the mail list");
    pc::dos_close(h);
  }
  int h = pc::dos_create("HARD.TXT");  // closed again: an ordinary create
  ASSERT_GE(h, 5);
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("LIST.DAT"), "");
}

// Deny-all keeps the file to one handle, in this program and against another one.
TEST(DosSharing, DenyAllKeepsTheFileToOneHandle) {
  pc::TestMachine m;
  m.write_file("LIST.UND", "lines\r\n");
  m.write_file("OTHER.DAT", "");
  fs::create_hard_link(m.folder() + "/OTHER.DAT", m.folder() + "/ALIAS.UND");
  int other = pc::dos_open("OTHER.DAT", pc::open_read_write);
  EXPECT_EQ(pc::dos_open("ALIAS.UND", pc::open_read_write | pc::open_deny_all),
            -pc::err_access_denied);
  int h = pc::dos_open("LIST.UND", pc::open_read_write | pc::open_deny_all);
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::dos_open("list.und", pc::open_read), -pc::err_access_denied);
  EXPECT_EQ(pc::dos_create("LIST.UND"), -pc::err_access_denied);
  pc::dos_close(h);
  pc::dos_close(other);
  // Another program holding it (its lock on the host file).
  int outside = open((m.folder() + "/LIST.UND").c_str(), O_RDWR);
  ASSERT_EQ(flock(outside, LOCK_EX), 0);
  EXPECT_EQ(pc::dos_open("LIST.UND", pc::open_read_write | pc::open_deny_all),
            -pc::err_access_denied);
  EXPECT_EQ(pc::dos_create("LIST.UND"), -pc::err_access_denied);  // nor emptied
  EXPECT_EQ(pc::dos_open_always("LIST.UND", pc::open_read_write | pc::open_deny_all, true),
            -pc::err_access_denied);
  close(outside);
  h = pc::dos_open("LIST.UND", pc::open_read_write | pc::open_deny_all);
  EXPECT_GE(h, 5);
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("LIST.UND"), "lines\r\n");
  // Opened always: created when missing, emptied when asked once it is held.
  h = pc::dos_open_always("NEW.TXT", pc::open_read_write | pc::open_deny_all, false);
  EXPECT_GE(h, 5);
  EXPECT_TRUE(m.file_exists("NEW.TXT"));
  pc::dos_close(h);
  h = pc::dos_open_always("LIST.UND", pc::open_read_write | pc::open_deny_all, true);
  EXPECT_GE(h, 5);
  EXPECT_EQ(pc::dos_open("LIST.UND", pc::open_read), -pc::err_access_denied);
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("LIST.UND"), "");
}

TEST(DosSharing, PrinterTargetThatIsAnOpenFileOrNoPlainFileIsNotReady) {
  pc::TestMachine m;
  m.backend.printer_to_log = false;
  m.write_file("LIST.DAT", "list");
  fs::create_hard_link(m.folder() + "/LIST.DAT", m.folder() + "/PRN.TXT");
  mkfifo((m.folder() + "/FIFO").c_str(), 0600);
  pc::Settings s;
  s.printer = "FIFO";
  pc::machine_reset(s);
  EXPECT_FALSE(pc::bios_printer_status(0) & pc::prn_selected);
  pc::dos_print('x');  // neither blocks nor lands anywhere
  pc::printer_flush();

  pc::machine_reset(pc::Settings{});
  int h = pc::dos_open("LIST.DAT", pc::open_read_write);
  ASSERT_GE(h, 5);
  EXPECT_FALSE(pc::bios_printer_status(0) & pc::prn_selected);
  pc::dos_print('x');
  pc::printer_flush();
  EXPECT_EQ(m.read_file("LIST.DAT"), "list");
  pc::dos_close(h);
  // Closed, it is still a file the program uses: printed bytes would be in it when it reads
  // it again. A fresh run has not used it.
  EXPECT_FALSE(pc::bios_printer_status(0) & pc::prn_selected);
  pc::machine_reset(pc::Settings{});
  EXPECT_TRUE(pc::bios_printer_status(0) & pc::prn_selected);
}

// A FIFO with no writer, a listening socket and a device stand where files are named: every
// open returns at once, refused as a missing file is (create: access denied).
TEST(DosSharing, FifoSocketAndDeviceNeverBlockAndAreRefused) {
  pc::TestMachine m;
  std::string fifo = m.folder() + "/TSMAIL.DAT";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  std::string sock_path = m.folder() + "/SOCK.DAT";
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock_path.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  listen(sock, 1);
  fs::create_symlink("/dev/zero", m.folder() + "/ZERO.DAT");
  for (const char* name : {"TSMAIL.DAT", "SOCK.DAT", "ZERO.DAT"}) {
    SCOPED_TRACE(name);
    for (uint8_t mode : {pc::open_read, pc::open_write, pc::open_read_write})
      EXPECT_EQ(pc::dos_open(name, mode), -pc::err_file_not_found);
    EXPECT_LT(pc::dos_create(name), 0);
  }
  close(sock);
  struct stat st;
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Another program changes bytes this program only read; the program writes two records
// apart. Only the two records go back, at once, and the other program's bytes stay.
TEST(DosWriteBack, OnlyBytesThatWereWrittenGoBack) {
  pc::TestMachine m;
  m.write_file("LIST.DAT", std::string(4096, '.'));
  int h = pc::dos_open("LIST.DAT", pc::open_read_write);
  char buf[4096];
  ASSERT_EQ(pc::dos_read(h, buf, sizeof buf), 4096);  // the whole file is in the window
  outside_write(m.folder() + "/LIST.DAT", 1000, "outside");
  pc::dos_seek(h, 100, pc::seek_set);
  EXPECT_EQ(pc::dos_write(h, "AAAA", 4), 4);
  pc::dos_seek(h, 3000, pc::seek_set);
  EXPECT_EQ(pc::dos_write(h, "BBBB", 4), 4);
  EXPECT_EQ(pc::dos_commit(h), 0);
  std::string expect(4096, '.');
  expect.replace(100, 4, "AAAA").replace(1000, 7, "outside").replace(3000, 4, "BBBB");
  EXPECT_EQ(m.read_file("LIST.DAT"), expect);
  // Bytes written next to each other still go out as one host write.
  int writes = 0;
  m.backend.on_host_io = [&](const pc::HostIo& io) { writes += io.call == pc::HostCall::write; };
  pc::dos_seek(h, 200, pc::seek_set);
  for (int i = 0; i < 4; ++i) pc::dos_write(h, "CD", 2);
  EXPECT_EQ(pc::dos_close(h), 0);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(m.read_file("LIST.DAT").substr(200, 8), "CDCDCDCD");
}

// Each kind of host failure, where it happens and what the program is told.
struct FaultCase {
  const char* what;
  pc::HostCall call;
  int error;
  int write_result;   // dos_write of 10 bytes at 70000 (past the first window)
  int commit_result;  // dos_commit after it
};

TEST(DosHostFaults, WriteFailuresAreReportedOnceAtTheCommit) {
  const FaultCase cases[] = {
      {"full disk", pc::HostCall::write, ENOSPC, 10, -pc::err_disk_full},
      {"write error", pc::HostCall::write, EIO, 10, -pc::err_write_fault},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    pc::TestMachine m;
    m.write_file("LIST.DAT", std::string(100000, '.'));
    int h = pc::dos_open("LIST.DAT", pc::open_read_write);
    m.backend.host_faults.push_back({"list.dat", c.call, c.error, 70000, 70010});
    pc::dos_seek(h, 70000, pc::seek_set);
    EXPECT_EQ(pc::dos_write(h, "0123456789", 10), c.write_result);
    EXPECT_EQ(pc::dos_commit(h), c.commit_result);
    EXPECT_EQ(pc::dos_commit(h), 0);  // said once
    EXPECT_EQ(pc::dos_close(h), 0);
    EXPECT_EQ(m.read_file("LIST.DAT"), std::string(100000, '.'));
  }
}

// Scattered writes straight to the host: each reaches the file at once, after what the handle
// held, without moving the position; the window shows them; a host failure is said.
TEST(DosWriteAt, WritesGoStraightToTheHostInOrder) {
  pc::TestMachine m;
  m.write_file("LIST.DAT", std::string(200000, '.'));
  int h = pc::dos_open("LIST.DAT", pc::open_read_write);
  ASSERT_GE(h, 5);
  std::vector<int64_t> order;
  m.backend.on_host_io = [&](const pc::HostIo& io) {
    if (io.call == pc::HostCall::write) order.push_back(io.offset);
  };
  char c;
  ASSERT_EQ(pc::dos_seek(h, 1000, pc::seek_set), 1000);
  ASSERT_EQ(pc::dos_write(h, "held", 4), 4);  // waits in the window
  EXPECT_EQ(pc::dos_write_at(h, 1010, "AB", 2), 2);
  EXPECT_EQ(pc::dos_write_at(h, 150000, "CD", 2), 2);  // far outside the window
  EXPECT_EQ(order, (std::vector<int64_t>{1000, 1010, 150000}));
  std::string host = m.read_file("LIST.DAT");
  EXPECT_EQ(host.substr(1000, 12), "held......AB");
  EXPECT_EQ(host.substr(150000, 2), "CD");
  EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_cur), 1004);  // the position stayed
  ASSERT_EQ(pc::dos_seek(h, 1010, pc::seek_set), 1010);
  ASSERT_EQ(pc::dos_read(h, &c, 1), 1);
  EXPECT_EQ(c, 'A');  // the window took the bytes
  m.backend.host_faults.push_back({"list.dat", pc::HostCall::write, EIO, 5000, 5002});
  EXPECT_EQ(pc::dos_write_at(h, 5000, "EF", 2), -pc::err_write_fault);
  m.backend.host_faults.back().error = ENOSPC;
  EXPECT_EQ(pc::dos_write_at(h, 5000, "EF", 2), 0);  // a full disk: nothing written
  EXPECT_EQ(pc::dos_close(h), 0);
  EXPECT_EQ(m.read_file("LIST.DAT").substr(5000, 2), "..");
}

// A flush to the disk hands on what the handle held first, then asks the host to put the data
// on the disk; its failure is said once.
TEST(DosSync, HandsOnThenFlushesAndSaysAFailureOnce) {
  pc::TestMachine m;
  int h = pc::dos_create("LIST.UND");
  ASSERT_GE(h, 5);
  std::vector<pc::HostCall> calls;
  m.backend.on_host_io = [&](const pc::HostIo& io) { calls.push_back(io.call); };
  ASSERT_EQ(pc::dos_write(h, "line\r\n", 6), 6);
  EXPECT_EQ(pc::dos_commit_to_disk(h), 0);
  EXPECT_EQ(calls, (std::vector<pc::HostCall>{pc::HostCall::write, pc::HostCall::sync}));
  EXPECT_EQ(m.read_file("LIST.UND"), "line\r\n");
  m.backend.host_faults.push_back({"LIST.UND", pc::HostCall::sync, EIO});
  EXPECT_EQ(pc::dos_commit_to_disk(h), -pc::err_write_fault);
  m.backend.host_faults.clear();
  EXPECT_EQ(pc::dos_commit_to_disk(h), 0);
  EXPECT_EQ(pc::dos_close(h), 0);
}

// What the host says of an open file now: another program renaming it, putting another file
// in its place or cutting it is seen; a read at an offset leaves the position alone.
TEST(DosFileIdentity, SeesWhatAnotherProgramDidToTheFile) {
  pc::TestMachine m;
  m.write_file("LIST.DAT", "0123456789");
  int h = pc::dos_open("LIST.DAT", pc::open_read_write);
  ASSERT_GE(h, 5);
  pc::FileIdentity at_open, now;
  ASSERT_TRUE(pc::dos_file_identity(h, at_open));
  EXPECT_TRUE(at_open.name_still_names_it);
  EXPECT_EQ(at_open.length, 10);
  char head[4] = {};
  ASSERT_EQ(pc::dos_seek(h, 7, pc::seek_set), 7);
  EXPECT_EQ(pc::dos_read_at(h, 2, head, 3), 3);
  EXPECT_EQ(std::string(head, 3), "234");
  EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_cur), 7);
  truncate((m.folder() + "/LIST.DAT").c_str(), 4);
  ASSERT_TRUE(pc::dos_file_identity(h, now));
  EXPECT_EQ(now.length, 4);
  EXPECT_EQ(now.inode, at_open.inode);
  fs::rename(m.folder() + "/LIST.DAT", m.folder() + "/OLD.DAT");
  m.write_file("LIST.DAT", "another file");
  ASSERT_TRUE(pc::dos_file_identity(h, now));
  EXPECT_FALSE(now.name_still_names_it);
  EXPECT_EQ(now.inode, at_open.inode);  // still the file the handle has open
  pc::dos_close(h);
  EXPECT_FALSE(pc::dos_file_identity(h, now));
}

// A read that fails at the host, at the start of a window or part-way through a large read,
// fails the DOS read: it never looks like the end of the file.
TEST(DosHostFaults, ReadErrorsFailTheRead) {
  pc::TestMachine m;
  m.write_file("LIST.DAT", std::string(300000, 'r'));
  m.backend.host_faults.push_back({"LIST.DAT", pc::HostCall::read, EIO, 200000, 200001});
  int h = pc::dos_open("LIST.DAT", pc::open_read);
  static char buf[300000];
  EXPECT_EQ(pc::dos_read(h, buf, 4096), 4096);
  pc::dos_seek(h, 199990, pc::seek_set);
  EXPECT_EQ(pc::dos_read(h, buf, 100), -pc::err_read_fault);
  pc::dos_seek(h, 0, pc::seek_set);
  EXPECT_EQ(pc::dos_read(h, buf, sizeof buf), -pc::err_read_fault);
  pc::dos_seek(h, 250000, pc::seek_set);
  EXPECT_EQ(pc::dos_read(h, buf, 100), 100);  // past the bad place all is well
  pc::dos_close(h);
}

// What a signal handler hands on is exactly what the close would have: the same file.
TEST(DosSignalFlush, LeavesTheFileAsACloseWould) {
  std::string closed, flushed;
  for (bool by_signal : {false, true}) {
    pc::TestMachine m;
    m.write_file("OUT.TXT", std::string(1000, '-'));
    int h = pc::dos_open("OUT.TXT", pc::open_read_write);
    pc::dos_seek(h, 10, pc::seek_set);
    pc::dos_write(h, "written", 7);
    pc::dos_seek(h, 2000, pc::seek_set);
    pc::dos_write(h, "past the end", 12);
    if (by_signal)
      pc::dos_flush_for_signal();
    else
      pc::dos_close(h);
    (by_signal ? flushed : closed) = m.read_file("OUT.TXT");
  }
  EXPECT_EQ(flushed, closed);
  EXPECT_EQ(closed.substr(10, 7), "written");
}

}  // namespace

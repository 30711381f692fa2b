// DOS file handles over host files: name mapping (drives, separators, lookup without regard
// to case), open modes and their errors, buffered reads and writes that stay coherent across
// seeks, close that flushes and reports a failed flush, and the full-disk faults.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/machine.h"

namespace {

// The i / 251 term keeps the data from repeating every 256 bytes: byte 0 is 0 but byte 256 is 1. A
// read from the wrong block therefore shows up as a mismatch.
std::string pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// An error and the end of the file both come back as an empty string. Tests that care about the
// difference call dos_read themselves.
std::string read_handle(int h, uint32_t count) {
  std::string s(count, '\0');
  int32_t n = pc::dos_read(h, s.data(), count);
  s.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return s;
}

// Maps drive D to a folder inside the test folder.
void map_drive_d(const pc::TestMachine& m, const std::string& sub) {
  std::filesystem::create_directories(m.folder() + "/" + sub);
  pc::Settings s;
  s.drives = "D=" + m.folder() + "/" + sub;
  // The mapping takes effect through a machine reset, so the tests call this before they open any
  // handle.
  pc::machine_reset(s);
}

TEST(DosFiles, CreateWriteCloseOpenRead) {
  pc::TestMachine m;
  int h = pc::dos_create("REC.DAT");
  EXPECT_EQ(h, 5);  // the first handle after the five standard ones
  EXPECT_EQ(pc::dos_write(h, "hello world", 11), 11);
  EXPECT_EQ(pc::dos_close(h), 0);
  EXPECT_EQ(m.read_file("REC.DAT"), "hello world");
  h = pc::dos_open("REC.DAT", pc::open_read);
  ASSERT_GE(h, 5);
  EXPECT_EQ(read_handle(h, 5), "hello");
  // Only six bytes are left, so a request for 100 gives a short count. At the end of the file the
  // count is 0, which is not an error.
  EXPECT_EQ(read_handle(h, 100), " world");
  EXPECT_EQ(read_handle(h, 100), "");
  EXPECT_EQ(pc::dos_close(h), 0);
  EXPECT_EQ(pc::dos_close(h), -pc::err_invalid_handle);
}

TEST(DosFiles, CreateTruncates) {
  pc::TestMachine m;
  m.write_file("OLD.TXT", "a long old text");
  int h = pc::dos_create("OLD.TXT");
  EXPECT_EQ(pc::dos_write(h, "new", 3), 3);
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("OLD.TXT"), "new");
}

TEST(DosFiles, NamesFoundWithoutRegardToCase) {
  pc::TestMachine m;
  std::filesystem::create_directories(m.folder() + "/Mail/Lists");
  m.write_file("Mail/Lists/Customers.Dat", "data");
  struct Case {
    const char* name;
    int result;  // 0: opens; else the negated error
  };
  // A doubled separator counts as one, and a dot at the end of a folder name is ignored. A missing
  // last part is "file not found"; a missing folder, or a file used as a folder, is "path not
  // found". Opening a folder as a file is denied.
  const Case cases[] = {
      {"Mail/Lists/Customers.Dat", 0},
      {"MAIL\\LISTS\\CUSTOMERS.DAT", 0},
      {"mail/lists\\customers.dat", 0},
      {"C:MAIL\\LISTS\\CUSTOMERS.DAT", 0},
      {"MAIL\\\\LISTS\\CUSTOMERS.DAT", 0},
      {"MAIL\\LISTS.\\CUSTOMERS.DAT", 0},
      {"MAIL\\LISTS\\NOSUCH.DAT", -pc::err_file_not_found},
      {"MAIL\\NOSUCH\\CUSTOMERS.DAT", -pc::err_path_not_found},
      {"MAIL\\LISTS\\CUSTOMERS.DAT\\X", -pc::err_path_not_found},
      {"MAIL\\LISTS", -pc::err_access_denied},
      {"Q:CUSTOMERS.DAT", -pc::err_invalid_drive},
  };
  for (const Case& c : cases) {
    int h = pc::dos_open(c.name, pc::open_read);
    if (c.result == 0) {
      EXPECT_GE(h, 5) << c.name;
      EXPECT_EQ(read_handle(h, 10), "data") << c.name;
      pc::dos_close(h);
    } else {
      EXPECT_EQ(h, c.result) << c.name;
    }
  }
}

// Names of few letters are found by trying their cases, longer ones by reading the folder:
// both find the file whatever the case typed, and nothing for a name that is not there.
TEST(DosFiles, CaseIgnoredForNamesOfAnyNumberOfLetters) {
  pc::TestMachine m;
  const char* files[] = {"1234.567", "a1.2",      "Out.17",         "ReportX.9",
                         "SixLtr.1", "SevenLt.r", "Long.Name.Here", "caf\xe9.TXT"};
  for (const char* f : files) m.write_file(f, f);
  struct {
    const char* typed;
    const char* found;  // nullptr: not found
  } cases[] = {
      {"1234.567", "1234.567"},
      {"A1.2", "a1.2"},
      {"OUT.17", "Out.17"},
      {"out.17", "Out.17"},
      {"oUT.17", "Out.17"},
      {"REPORTX.9", "ReportX.9"},
      {"SIXLTR.1", "SixLtr.1"},
      {"SEVENLT.R", "SevenLt.r"},
      {"LONG.NAME.HERE", "Long.Name.Here"},
      {"CAF\xe9.txt", "caf\xe9.TXT"},
      {"CAF\xc9.TXT", nullptr},  // only ASCII letters fold
      {"OUT.18", nullptr},
      {"SEVENLT.X", nullptr},
  };
  for (auto& c : cases) {
    int h = pc::dos_open(c.typed, pc::open_read);
    if (c.found == nullptr) {
      EXPECT_EQ(h, -pc::err_file_not_found) << c.typed;
      continue;
    }
    ASSERT_GE(h, 5) << c.typed;
    EXPECT_EQ(read_handle(h, 100), c.found) << c.typed;
    pc::dos_close(h);
  }
}

TEST(DosFiles, NewFilesKeepTheNameAsTypedInTheFolderFound) {
  pc::TestMachine m;
  std::filesystem::create_directories(m.folder() + "/Data");
  // The two parts of the name are treated differently: DATA is matched to the existing Data, while
  // the new file keeps the capitals it was given.
  int h = pc::dos_create("DATA\\DupeList.TXT");
  ASSERT_GE(h, 5);
  pc::dos_close(h);
  EXPECT_TRUE(m.file_exists("Data/DupeList.TXT"));
  EXPECT_FALSE(m.file_exists("DATA"));
  EXPECT_EQ(pc::dos_create("NOFOLDER\\X.TXT"), -pc::err_path_not_found);
}

TEST(DosFiles, DrivesAndRoots) {
  pc::TestMachine m;
  // This has to come first, since it creates the folder that the next line writes into.
  map_drive_d(m, "d");
  m.write_file("d/LIST.DAT", "on d");
  EXPECT_EQ(pc::dos_host_path("\\tmp"), "/tmp");
  EXPECT_EQ(pc::dos_host_path("C:\\tmp"), "/tmp");
  EXPECT_EQ(pc::dos_host_path("/TMP"), "/tmp");  // found without regard to case from the root
  EXPECT_EQ(pc::dos_host_path("D:\\LIST.DAT"), m.folder() + "/d/LIST.DAT");
  EXPECT_EQ(pc::dos_host_path("d:list.dat"), m.folder() + "/d/LIST.DAT");
  // An empty path marks a drive without a mapping. Open and create report it as an invalid drive.
  EXPECT_EQ(pc::dos_host_path("E:LIST.DAT"), "");
  int h = pc::dos_open("D:LIST.DAT", pc::open_read);
  EXPECT_EQ(read_handle(h, 10), "on d");
  pc::dos_close(h);
  // Drive C starts at the host's root, so "C:" before an absolute host path names the same file as
  // D:LIST.DAT.
  std::string absolute = "C:" + m.folder() + "/d/list.dat";
  h = pc::dos_open(absolute.c_str(), pc::open_read);
  EXPECT_EQ(read_handle(h, 10), "on d");
  pc::dos_close(h);
  EXPECT_EQ(pc::dos_open("E:LIST.DAT", pc::open_read), -pc::err_invalid_drive);
  EXPECT_EQ(pc::dos_create("E:LIST.DAT"), -pc::err_invalid_drive);
}

TEST(DosFiles, OpenModes) {
  pc::TestMachine m;
  m.write_file("RW.DAT", "0123456789");
  m.write_file("RO.DAT", "read only");
  chmod((m.folder() + "/RO.DAT").c_str(), 0444);
  struct Case {
    const char* name;
    uint8_t mode;
    int open_result;  // 0: opens
    bool can_read, can_write;
  };
  const Case cases[] = {
      {"RW.DAT", pc::open_read, 0, true, false},
      {"RW.DAT", pc::open_write, 0, false, true},
      {"RW.DAT", pc::open_read_write, 0, true, true},
      {"RW.DAT", pc::open_read_write | 0x40, 0, true, true},  // sharing bits are ignored
      {"RW.DAT", 3, -pc::err_invalid_access, false, false},
      {"RO.DAT", pc::open_read, 0, true, false},
      {"RO.DAT", pc::open_write, -pc::err_access_denied, false, false},
      {"RO.DAT", pc::open_read_write, -pc::err_access_denied, false, false},
  };
  for (const Case& c : cases) {
    int h = pc::dos_open(c.name, c.mode);
    if (c.open_result != 0) {
      EXPECT_EQ(h, c.open_result) << c.name << " " << int(c.mode);
      continue;
    }
    ASSERT_GE(h, 5);
    char b = 0;
    EXPECT_EQ(pc::dos_read(h, &b, 1), c.can_read ? 1 : -pc::err_access_denied)
        << c.name << int(c.mode);
    EXPECT_EQ(pc::dos_write(h, "x", 1), c.can_write ? 1 : -pc::err_access_denied)
        << c.name << int(c.mode);
    pc::dos_close(h);
  }
  EXPECT_EQ(pc::dos_create("RO.DAT"), -pc::err_access_denied);
  EXPECT_EQ(pc::dos_delete("RO.DAT"), -pc::err_access_denied);
  EXPECT_EQ(m.read_file("RO.DAT"), "read only");
}

TEST(DosFiles, BadHandles) {
  pc::TestMachine m;
  char b;
  // 5 is the number the first opened file would get, and nothing is open here.
  for (int h : {-1, 5, 36, 99}) {
    EXPECT_EQ(pc::dos_read(h, &b, 1), -pc::err_invalid_handle) << h;
    EXPECT_EQ(pc::dos_write(h, &b, 1), -pc::err_invalid_handle) << h;
    EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_set), -pc::err_invalid_handle) << h;
    EXPECT_EQ(pc::dos_close(h), -pc::err_invalid_handle) << h;
  }
}

TEST(DosFiles, HandlesRunOutAndAreReused) {
  pc::TestMachine m;
  m.write_file("F", "x");
  std::vector<int> open;
  for (;;) {
    int h = pc::dos_open("F", pc::open_read);
    if (h < 0) {
      EXPECT_EQ(h, -pc::err_too_many_files);
      break;
    }
    open.push_back(h);
    // Stops the test if the handles never run out, instead of looping forever.
    ASSERT_LT(open.size(), 1000u);
  }
  EXPECT_GE(open.size(), 20u);
  pc::dos_close(open[3]);
  // The table was full and one handle in the middle was closed, so the only number the next open
  // can give is that one.
  EXPECT_EQ(pc::dos_open("F", pc::open_read), open[3]);
}

TEST(DosFiles, ReadsAndWritesStayCoherentAcrossSeeks) {
  pc::TestMachine m;
  std::string data = pattern(200000);
  m.write_file("BIG.DAT", data);
  int h = pc::dos_open("BIG.DAT", pc::open_read_write);
  ASSERT_GE(h, 5);

  EXPECT_EQ(read_handle(h, 3), data.substr(0, 3));
  EXPECT_EQ(pc::dos_seek(h, 100000, pc::seek_set), 100000);  // outside what was read ahead
  EXPECT_EQ(read_handle(h, 4), data.substr(100000, 4));
  // The four bytes read at 100000 left the position at 100004, so two back is 100002.
  EXPECT_EQ(pc::dos_seek(h, -2, pc::seek_cur), 100002);  // inside it
  EXPECT_EQ(read_handle(h, 2), data.substr(100002, 2));
  EXPECT_EQ(pc::dos_seek(h, -10, pc::seek_end), 199990);
  EXPECT_EQ(read_handle(h, 100), data.substr(199990));

  // A write lands where the position is, and a read right after it sees the file beyond.
  EXPECT_EQ(pc::dos_seek(h, 10, pc::seek_set), 10);
  // The write covers bytes 10 to 12 and leaves the position at 13, where the next read must find
  // the old data.
  EXPECT_EQ(pc::dos_write(h, "XYZ", 3), 3);
  EXPECT_EQ(read_handle(h, 2), data.substr(13, 2));
  EXPECT_EQ(pc::dos_seek(h, 8, pc::seek_set), 8);
  EXPECT_EQ(read_handle(h, 7), data.substr(8, 2) + "XYZ" + data.substr(13, 2));

  // A write inside bytes read ahead replaces them for later reads.
  EXPECT_EQ(pc::dos_seek(h, 1000, pc::seek_set), 1000);
  EXPECT_EQ(read_handle(h, 1), data.substr(1000, 1));
  // Reading one byte at 1000 moved the position to 1001, so the Q replaces byte 1001 and not byte
  // 1000.
  EXPECT_EQ(pc::dos_write(h, "Q", 1), 1);
  EXPECT_EQ(pc::dos_seek(h, 1000, pc::seek_set), 1000);
  EXPECT_EQ(read_handle(h, 3), data.substr(1000, 1) + "Q" + data.substr(1002, 1));

  // The end counts bytes still in the buffer.
  EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_end), 200000);
  EXPECT_EQ(pc::dos_write(h, "tail", 4), 4);
  EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_end), 200004);
  EXPECT_EQ(pc::dos_seek(h, -4, pc::seek_cur), 200000);
  EXPECT_EQ(read_handle(h, 10), "tail");

  // A seek to before the start fails and must leave the position alone. The next line checks this:
  // the last read stopped at 200004, and that is still the answer.
  EXPECT_EQ(pc::dos_seek(h, -1, pc::seek_set), -pc::err_invalid_function);
  EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_cur), 200004);
  EXPECT_EQ(pc::dos_close(h), 0);

  std::string expected = data;
  expected.replace(10, 3, "XYZ");
  expected[1001] = 'Q';
  expected += "tail";
  EXPECT_EQ(m.read_file("BIG.DAT"), expected);
}

// Random reads, writes and seeks of every size, checked against a plain copy of the file kept
// in memory: whatever the windows hold, the handles must act as if there were none. With
// more than one handle, the handles take turns on the same file.
void random_mix(const pc::TestMachine& m, int handle_count, uint32_t seed) {
  std::string model = pattern(150000);
  m.write_file("MIX.DAT", model);
  std::vector<int> hs;
  std::vector<size_t> positions(static_cast<size_t>(handle_count), 0);
  for (int i = 0; i < handle_count; ++i) hs.push_back(pc::dos_open("MIX.DAT", pc::open_read_write));
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const uint32_t sizes[] = {1, 2, 13, 256, 4000, 65535, 65536, 70000};
  for (int step = 0; step < 3000; ++step) {
    size_t which = next(static_cast<uint32_t>(handle_count));
    int h = hs[which];
    size_t& pos = positions[which];
    uint32_t size = sizes[next(8)];
    switch (next(4)) {
      case 0: {
        std::string got = read_handle(h, size);
        size_t expected = pos < model.size() ? std::min<size_t>(size, model.size() - pos) : 0;
        ASSERT_EQ(got, model.substr(std::min(pos, model.size()), expected)) << "step " << step;
        pos += expected;
        break;
      }
      case 1: {
        std::string bytes(size, static_cast<char>('a' + step % 26));
        ASSERT_EQ(pc::dos_write(h, bytes.data(), size), static_cast<int32_t>(size))
            << "step " << step;
        if (model.size() < pos + size) model.resize(pos + size, '\0');
        model.replace(pos, size, bytes);
        pos += size;
        break;
      }
      case 2:
        pos = next(static_cast<uint32_t>(model.size() + 1000));
        ASSERT_EQ(pc::dos_seek(h, static_cast<int32_t>(pos), pc::seek_set),
                  static_cast<int32_t>(pos));
        if (pos > model.size()) {
          pos = model.size();  // keep the model simple: no gaps
          ASSERT_EQ(pc::dos_seek(h, 0, pc::seek_end), static_cast<int32_t>(pos)) << "step " << step;
        }
        break;
      default: {
        int32_t back = -static_cast<int32_t>(std::min<size_t>(pos, next(300)));
        ASSERT_EQ(pc::dos_seek(h, back, pc::seek_cur), static_cast<int32_t>(pos + back));
        pos = static_cast<size_t>(static_cast<int32_t>(pos) + back);
        break;
      }
    }
  }
  for (int h : hs) {
    ASSERT_EQ(pc::dos_seek(h, 0, pc::seek_end), static_cast<int32_t>(model.size()));
    EXPECT_EQ(pc::dos_close(h), 0);
  }
  EXPECT_TRUE(m.read_file("MIX.DAT") == model);
}

TEST(DosFiles, RandomMixOfReadsWritesAndSeeksMatchesAPlainModel) {
  // One handle tests buffering on its own; two and three test handles that have to see each
  // other's changes.
  for (int handles : {1, 2, 3}) {
    for (uint32_t seed : {1u, 12345u, 777u}) {
      pc::TestMachine m;
      random_mix(m, handles, seed);
      // A failed ASSERT in random_mix only returns from that function. Without this check the
      // loops would carry on with the next seed.
      if (HasFatalFailure()) {
        ADD_FAILURE() << handles << " handles, seed " << seed;
        return;
      }
    }
  }
}

// Two handles on one file see each other's writes at once, as with DOS's shared disk buffers.
TEST(DosFiles, HandlesOnOneFileStayInStep) {
  pc::TestMachine m;
  std::string data = pattern(100000);
  m.write_file("ONE.DAT", data);
  int writer = pc::dos_open("ONE.DAT", pc::open_read_write);
  EXPECT_EQ(pc::dos_write(writer, "early", 5), 5);  // buffered while the handle is alone
  int reader = pc::dos_open("one.dat", pc::open_read);
  ASSERT_GE(reader, 5);
  EXPECT_EQ(read_handle(reader, 7), "early" + data.substr(5, 2));  // read ahead from here on

  pc::dos_seek(writer, 3, pc::seek_set);
  EXPECT_EQ(pc::dos_write(writer, "XY", 2), 2);
  pc::dos_seek(reader, 0, pc::seek_set);
  EXPECT_EQ(read_handle(reader, 6), "earXY" + data.substr(5, 1));
  EXPECT_EQ(m.read_file("ONE.DAT").substr(0, 6),
            "earXY" + data.substr(5, 1));  // on the host already

  std::string big(70000, 'B');  // larger than a window, written past the end
  pc::dos_seek(writer, 0, pc::seek_end);
  EXPECT_EQ(pc::dos_write(writer, big.data(), 70000), 70000);
  pc::dos_seek(reader, 99998, pc::seek_set);
  EXPECT_EQ(read_handle(reader, 4), data.substr(99998, 2) + "BB");

  pc::dos_seek(writer, 10, pc::seek_set);
  EXPECT_EQ(pc::dos_write(writer, "", 0), 0);  // cut the file
  pc::dos_seek(reader, 8, pc::seek_set);
  EXPECT_EQ(read_handle(reader, 10), data.substr(8, 2));

  EXPECT_EQ(pc::dos_close(reader), 0);
  pc::dos_seek(writer, 0, pc::seek_end);
  EXPECT_EQ(pc::dos_write(writer, "alone", 5), 5);  // buffered again
  EXPECT_EQ(m.read_file("ONE.DAT").size(), 10u);
  EXPECT_EQ(pc::dos_close(writer), 0);
  EXPECT_EQ(m.read_file("ONE.DAT"), "earXY" + data.substr(5, 5) + "alone");
}

TEST(DosFiles, WritingPastTheEndLeavesAGap) {
  pc::TestMachine m;
  int h = pc::dos_create("GAP.DAT");
  // Position 5 is past the end of an empty file. The write then puts its text there, and bytes 0
  // to 4 read as zeros.
  EXPECT_EQ(pc::dos_seek(h, 5, pc::seek_set), 5);
  EXPECT_EQ(pc::dos_write(h, "end", 3), 3);
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("GAP.DAT"), std::string(5, '\0') + "end");
}

TEST(DosFiles, LargeFilesStreamInAnyReadSize) {
  pc::TestMachine m;
  std::string data = pattern(3 * 1024 * 1024 + 77);
  int h = pc::dos_create("LARGE.DAT");
  // Written in pieces of several sizes, some larger than a buffer.
  const uint32_t pieces[] = {1, 255, 4096, 65535, 65536, 300000};
  size_t at = 0;
  for (int k = 0; at < data.size(); ++k) {
    // The last piece is cut to what remains. Seven rounds of all six sizes leave 97844 bytes, four
    // more pieces leave 27957, and that is the final write in place of 65536.
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(pieces[k % 6], data.size() - at));
    ASSERT_EQ(pc::dos_write(h, data.data() + at, n), static_cast<int32_t>(n));
    at += n;
  }
  ASSERT_EQ(pc::dos_close(h), 0);
  ASSERT_EQ(m.read_file("LARGE.DAT"), data);

  for (uint32_t size : {1u, 256u, 70000u}) {
    h = pc::dos_open("LARGE.DAT", pc::open_read);
    std::string back;
    std::string buf(size, '\0');
    for (;;) {
      int32_t n = pc::dos_read(h, buf.data(), size);
      ASSERT_GE(n, 0);
      // Only a count of 0 ends the loop; a shorter count than asked for is simply added.
      if (n == 0) break;
      back.append(buf.data(), static_cast<size_t>(n));
    }
    EXPECT_EQ(back.size(), data.size()) << size;
    EXPECT_TRUE(back == data) << size;
    pc::dos_close(h);
  }
}

TEST(DosFiles, WriteOfNothingCutsTheFile) {
  pc::TestMachine m;
  m.write_file("CUT.DAT", "0123456789");
  int h = pc::dos_open("CUT.DAT", pc::open_read_write);
  pc::dos_seek(h, 4, pc::seek_set);
  EXPECT_EQ(pc::dos_write(h, "", 0), 0);
  EXPECT_EQ(pc::dos_seek(h, 0, pc::seek_end), 4);
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("CUT.DAT"), "0123");
}

TEST(DosFiles, BytesReachTheFileAtCloseAndAtTerminate) {
  pc::TestMachine m;
  int h = pc::dos_create("OUT.TXT");
  pc::dos_write(h, "buffered", 8);
  EXPECT_EQ(m.read_file("OUT.TXT"), "");  // still in the handle's buffer
  pc::dos_close(h);
  EXPECT_EQ(m.read_file("OUT.TXT"), "buffered");

  int status = m.run([] {
    int a = pc::dos_create("A.TXT");
    int b = pc::dos_create("B.TXT");
    pc::dos_write(a, "left open", 9);
    pc::dos_write(b, "also", 4);
    // Both handles are open with unwritten bytes at this point, so terminating has to flush and
    // close each of them.
    pc::dos_terminate(2);
  });
  EXPECT_EQ(status, 2);
  EXPECT_EQ(m.read_file("A.TXT"), "left open");
  EXPECT_EQ(m.read_file("B.TXT"), "also");
  EXPECT_EQ(pc::dos_create("C.TXT"), 5);  // every handle was given back
}

TEST(DosFiles, FullDiskGivesShortWritesAndAFailedClose) {
  pc::TestMachine m;
  m.write_file("FULL.TXT", "");
  m.backend.host_faults.push_back({"FULL.TXT", pc::HostCall::write, ENOSPC});
  int h = pc::dos_open("FULL.TXT", pc::open_write);
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::dos_write(h, "buffered", 8), 8);  // only the host's flush can tell
  EXPECT_EQ(pc::dos_close(h), -pc::err_disk_full);

  h = pc::dos_open("FULL.TXT", pc::open_write);
  std::string big(200000, 'x');
  EXPECT_EQ(pc::dos_write(h, big.data(), static_cast<uint32_t>(big.size())), 0);
  pc::dos_close(h);

  h = pc::dos_open("FULL.TXT", pc::open_write);
  EXPECT_EQ(pc::dos_write(h, big.data(), 40000), 40000);
  EXPECT_EQ(pc::dos_write(h, big.data(), 40000), 0);  // the buffer could not be emptied
  EXPECT_EQ(pc::dos_close(h), -pc::err_disk_full);
  EXPECT_EQ(m.read_file("FULL.TXT"), "");
}

TEST(DosFiles, DeleteAndRename) {
  pc::TestMachine m;
  m.write_file("A.TXT", "a");
  m.write_file("B.TXT", "b");
  map_drive_d(m, "d");
  EXPECT_EQ(pc::dos_rename("a.txt", "C.TXT"), 0);
  EXPECT_EQ(m.read_file("C.TXT"), "a");
  EXPECT_FALSE(m.file_exists("A.TXT"));
  EXPECT_EQ(pc::dos_rename("C.TXT", "B.TXT"), -pc::err_access_denied);  // never replaces
  EXPECT_EQ(pc::dos_rename("NONE.TXT", "X.TXT"), -pc::err_file_not_found);
  EXPECT_EQ(pc::dos_rename("C.TXT", "D:C.TXT"), -pc::err_not_same_device);
  EXPECT_EQ(pc::dos_rename("C.TXT", "NOFOLDER\\C.TXT"), -pc::err_path_not_found);
  EXPECT_EQ(pc::dos_rename("C.TXT", "c.txt"), 0);  // a change of case only
  // Two host files whose names differ only in case are two files: neither replaces the other.
  m.write_file("lower.txt", "lower");
  m.write_file("LOWER.TXT", "upper");
  EXPECT_EQ(pc::dos_rename("lower.txt", "LOWER.TXT"), -pc::err_access_denied);
  EXPECT_EQ(m.read_file("lower.txt"), "lower");
  EXPECT_EQ(m.read_file("LOWER.TXT"), "upper");
  std::filesystem::create_hard_link(m.folder() + "/LOWER.TXT", m.folder() + "/LINK.TXT");
  EXPECT_EQ(pc::dos_rename("LOWER.TXT", "LINK.TXT"),
            -pc::err_access_denied);  // no success with both left
  EXPECT_EQ(pc::dos_delete("C.TXT"), 0);
  EXPECT_FALSE(m.file_exists("c.txt"));
  EXPECT_EQ(pc::dos_delete("C.TXT"), -pc::err_file_not_found);
  EXPECT_EQ(pc::dos_delete("NOFOLDER\\C.TXT"), -pc::err_path_not_found);
  EXPECT_EQ(pc::dos_delete("d"), -pc::err_access_denied);
  EXPECT_EQ(pc::dos_delete("E:B.TXT"), -pc::err_invalid_drive);
}

TEST(DosFiles, DeviceNames) {
  pc::TestMachine m;
  // NUL accepts whatever is written, keeps none of it, and reads as an empty file.
  int h = pc::dos_open("NUL", pc::open_read_write);
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::dos_write(h, "gone", 4), 4);
  char b;
  EXPECT_EQ(pc::dos_read(h, &b, 1), 0);
  pc::dos_close(h);
  h = pc::dos_create("prn.txt");  // a device whatever the extension
  EXPECT_EQ(pc::dos_write(h, "page", 4), 4);
  pc::dos_close(h);
  EXPECT_EQ(m.backend.printer_log, "page");
  EXPECT_FALSE(m.file_exists("prn.txt"));
  // Handle 4 is the printer without any open, so its byte lands in the same log after "page".
  EXPECT_EQ(pc::dos_write(4, "!", 1), 1);
  EXPECT_EQ(m.backend.printer_log, "page!");
}

}  // namespace

namespace {

// Whether a name is a regular file, and whether it names the file open on a handle: the
// name is looked up as an open looks it up, so case, "." and ".." parts and links do not hide
// the file; another file, a missing name and a device are not it.
TEST(DosFiles, RegularFilesAndTheSameFileUnderAnyName) {
  pc::TestMachine m;
  m.write_file("DATA.TXT", "x");
  m.write_file("OTHER.TXT", "x");
  std::string dir = m.folder();
  ASSERT_EQ(mkdir((dir + "/SUB").c_str(), 0755), 0);
  ASSERT_EQ(symlink("DATA.TXT", (dir + "/SOFT.TXT").c_str()), 0);
  ASSERT_EQ(link((dir + "/DATA.TXT").c_str(), (dir + "/HARD.TXT").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/PIPE").c_str(), 0644), 0);
  EXPECT_TRUE(pc::dos_is_regular_file("data.txt"));
  EXPECT_TRUE(pc::dos_is_regular_file("SOFT.TXT"));
  for (const char* name : {"SUB", "PIPE", "NUL", "CON", "MISSING.TXT", ""})
    EXPECT_FALSE(pc::dos_is_regular_file(name)) << name;
  int h = pc::dos_open("DATA.TXT", pc::open_read);
  ASSERT_GE(h, 5);
  for (const char* name :
       {"DATA.TXT", "data.txt", ".\\DATA.TXT", "SUB\\..\\DATA.TXT", "SOFT.TXT", "HARD.TXT"})
    EXPECT_TRUE(pc::dos_same_file(h, name)) << name;
  for (const char* name : {"OTHER.TXT", "MISSING.TXT", "NUL", "SUB"})
    EXPECT_FALSE(pc::dos_same_file(h, name)) << name;
  EXPECT_FALSE(pc::dos_same_file(h + 1, "DATA.TXT"));  // not an open handle
  pc::dos_close(h);
}

// Positions past 2 GB through the 64-bit seek (a sparse file); the 32-bit seek refuses them.
TEST(DosFiles, SeekPastTwoGigabytes) {
  pc::TestMachine m;
  int h = pc::dos_create("BIG.DAT");
  ASSERT_GE(h, 5);
  const int64_t far = (int64_t{1} << 31) + 1000;
  ASSERT_EQ(pc::dos_seek64(h, far, pc::seek_set), far);
  ASSERT_EQ(pc::dos_write(h, "end", 3), 3);
  EXPECT_EQ(pc::dos_seek64(h, 0, pc::seek_end), far + 3);
  EXPECT_LT(pc::dos_seek(h, 0, pc::seek_end), 0);
  EXPECT_EQ(pc::dos_seek64(h, -3, pc::seek_cur), far);
  EXPECT_EQ(read_handle(h, 10), "end");
  EXPECT_LT(pc::dos_seek64(h, INT64_MAX, pc::seek_cur), 0);  // no wrap past the largest position
  EXPECT_LT(pc::dos_seek64(h, -far - 10, pc::seek_cur), 0);
  pc::dos_close(h);
}

}  // namespace

namespace {

// Find first / next: plain files only, matched without regard to case, sorted, with sizes;
// a folder in the pattern is looked up like any DOS name; a missing one finds nothing.
TEST(DosFind, PlainFilesMatchingThePatternWithTheirSizes) {
  pc::TestMachine m;
  m.write_file("part.2", "two");
  m.write_file("PART.1", "1");
  m.write_file("PART.TXT", "");
  m.write_file("OTHER.1", "x");
  m.write_file(".PART.3", "hidden");
  std::filesystem::create_directories(m.folder() + "/PART.9");
  ASSERT_EQ(mkfifo((m.folder() + "/PART.5").c_str(), 0644), 0);
  std::filesystem::create_directories(m.folder() + "/Sub");
  m.write_file("Sub/PART.7", "seven");
  struct {
    const char* pattern;
    std::vector<std::pair<std::string, uint64_t>> found;
  } cases[] = {
      {"PART.*", {{"PART.1", 1}, {"part.2", 3}, {"PART.TXT", 0}}},
      {"part.?", {{"PART.1", 1}, {"part.2", 3}}},
      {"SUB\\PART.*", {{"PART.7", 5}}},
      {"MISSING\\PART.*", {}},
      {"*.1", {{"OTHER.1", 1}, {"PART.1", 1}}},
  };
  for (auto& c : cases) {
    std::vector<std::pair<std::string, uint64_t>> found;
    for (const pc::FoundFile& f : pc::dos_find_files(c.pattern)) found.push_back({f.name, f.size});
    EXPECT_EQ(found, c.found) << c.pattern;
  }
}

}  // namespace

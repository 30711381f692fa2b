// Record files: the created image, reads of data and empty records, writes that raise the
// count, the close rules for the counter and date, refused headers, damaged files, and short
// writes on a full disk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/io/operator.h"
#include "lib/io/profile.h"
#include "lib/io/recfile.h"
#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "tests/support/suite_machine.h"

namespace {

constexpr uint16_t today = 32500;

// A fresh PC and library with the profile's system date set.
struct RecfileTest : ::testing::Test {
  LibraryMachine m;
  void run(const std::function<void()>& body) {
    m.run_fresh([&] {
      prof.profile.system_date = today;
      body();
    });
  }
};

uint16_t word_at(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

std::string record_of(char fill, size_t size) { return std::string(size, fill); }

// A record file image: 13 header bytes, record 0 padded with zeros, the records, the end block.
std::string image(uint16_t size, uint16_t count, const std::string& records, uint8_t updates = 0,
                  uint16_t date = 100) {
  std::string s(size, '\0');
  s[0] = static_cast<char>(updates);
  s[1] = static_cast<char>(size & 0xFF), s[2] = static_cast<char>(size >> 8);
  s[3] = static_cast<char>(count & 0xFF), s[4] = static_cast<char>(count >> 8);
  s[7] = static_cast<char>(date & 0xFF), s[8] = static_cast<char>(date >> 8);
  s[11] = 1;
  return s + records + std::string(128, '\x1a');
}

TEST_F(RecfileTest, CreateWriteEightRecordsAndClose) {
  run([&] {
    recfile rf;
    ASSERT_EQ(rf_create("SEL.DAT", rf, 64), 0);
    EXPECT_GE(rf.fd, 0);
    std::string fresh = m.read_file("SEL.DAT");
    ASSERT_EQ(fresh.size(), 384u);
    EXPECT_EQ(word_at(fresh, 1), 64);     // record size
    EXPECT_EQ(word_at(fresh, 3), 1);      // record count
    EXPECT_EQ(word_at(fresh, 7), today);  // date of creation
    EXPECT_EQ(word_at(fresh, 9), 0);      // count at open
    EXPECT_EQ(word_at(fresh, 11), 1);     // aux word
    EXPECT_EQ(fresh.substr(13, 51), std::string(51, '\0'));
    EXPECT_EQ(fresh.substr(64), std::string(320, '\x1a'));

    uint8_t dest[64];
    std::memset(dest, 'q', sizeof dest);
    EXPECT_EQ(rf_read(dest, rf, 1), -1);  // Ctrl-Z: empty
    EXPECT_EQ(dest[0], 'q');
    for (uint16_t n = 1; n <= 8; ++n) ASSERT_EQ(rf_write(record_of('0' + n, 64).data(), rf, n), 0);
    EXPECT_EQ(rf.record_count, 9);
    ASSERT_EQ(rf_close(rf), 0);
    EXPECT_EQ(rf.fd, -1);
  });
  std::string s = m.read_file("SEL.DAT");
  ASSERT_EQ(s.size(), 704u);
  EXPECT_EQ(static_cast<uint8_t>(s[0]), 1);  // one more update
  EXPECT_EQ(word_at(s, 3), 9);
  EXPECT_EQ(word_at(s, 7), today);
  EXPECT_EQ(word_at(s, 9), 1);  // the count when it was opened
  EXPECT_EQ(s.substr(64 * 8, 64), record_of('8', 64));
  EXPECT_EQ(s.substr(576), std::string(128, '\x1a'));
}

TEST_F(RecfileTest, ReopenedFileReadsItsRecords) {
  m.write_file("F.DAT", image(16, 3, record_of('a', 16) + record_of('b', 16)));
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    EXPECT_EQ(rf.record_size, 16);
    EXPECT_EQ(rf.count_at_open, 3);
    uint8_t dest[16];
    ASSERT_EQ(rf_read(dest, rf, 2), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dest), 16), record_of('b', 16));
    ASSERT_EQ(rf_read(dest, rf, 0), 0);  // the header record reads like any other
    EXPECT_EQ(dest[1], 16);
    EXPECT_EQ(rf_read(dest, rf, 3), -1);    // the end block
    EXPECT_EQ(rf_read(dest, rf, 200), -1);  // past the end of the file
  });
}

TEST_F(RecfileTest, CloseWithoutCountChangeKeepsCounterAndDateButRewritesHeaderAndEnd) {
  // A stale count_at_open: close puts it right.
  std::string f = image(16, 2, record_of('a', 16), 7, 100);
  f[9] = 42;
  m.write_file("F.DAT", f);
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    ASSERT_EQ(rf_write(record_of('c', 16).data(), rf, 1),
              0);  // rewriting does not change the count
    rf_close(rf);
  });
  std::string s = m.read_file("F.DAT");
  EXPECT_EQ(static_cast<uint8_t>(s[0]), 7);
  EXPECT_EQ(word_at(s, 7), 100);
  EXPECT_EQ(word_at(s, 9), 2);
  EXPECT_EQ(s.substr(16, 16), record_of('c', 16));
  EXPECT_EQ(s.substr(32, 128), std::string(128, '\x1a'));
}

TEST_F(RecfileTest, UpdateCounterWrapsFrom255To0) {
  m.write_file("F.DAT", image(16, 1, "", 255));
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    rf_write(record_of('a', 16).data(), rf, 1);
    rf_close(rf);
  });
  EXPECT_EQ(m.read_file("F.DAT")[0], 0);
}

TEST_F(RecfileTest, WritingPastTheCountGrowsTheFile) {
  m.write_file("F.DAT", image(16, 2, record_of('a', 16)));
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    ASSERT_EQ(rf_write(record_of('z', 16).data(), rf, 2 + 5), 0);
    EXPECT_EQ(rf.record_count, 8);
    uint8_t dest[16];
    ASSERT_EQ(rf_read(dest, rf, 7), 0);
    EXPECT_EQ(dest[0], 'z');
    rf_close(rf);
  });
  std::string s = m.read_file("F.DAT");
  EXPECT_EQ(word_at(s, 3), 8);
  EXPECT_EQ(s.size(), 8u * 16 + 128);
  EXPECT_EQ(s.substr(8 * 16), std::string(128, '\x1a'));
}

TEST_F(RecfileTest, EmptyRecordsAreThoseWithFiveLeadingCtrlZ) {
  struct Case {
    const char* name;
    std::string record;
    int result;
  } cases[] = {
      {"five Ctrl-Z then data", std::string(5, '\x1a') + "DATA" + std::string(7, 'x'), -1},
      {"four Ctrl-Z then data", std::string(4, '\x1a') + "D" + std::string(11, 'x'), 0},
      {"Ctrl-Z after a data byte", "D" + std::string(15, '\x1a'), 0},
      {"zeros", std::string(16, '\0'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.write_file("F.DAT", image(16, 2, c.record));
    run([&] {
      recfile rf;
      ASSERT_GE(rf_open("F.DAT", rf), 0);
      uint8_t dest[16];
      std::memset(dest, 'q', sizeof dest);
      EXPECT_EQ(rf_read(dest, rf, 1), c.result);
      if (c.result == 0)
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dest), 16), c.record);
      else
        EXPECT_EQ(dest[0], 'q');
    });
  }
}

TEST_F(RecfileTest, EndBlockShorterThanA256ByteRecordReadsAsMissing) {
  m.write_file("M.DAT", image(256, 2, record_of('a', 256)));
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("M.DAT", rf), 0);
    uint8_t dest[256];
    EXPECT_EQ(rf_read(dest, rf, 1), 0);
    EXPECT_EQ(rf_read(dest, rf, 2), -1);  // only 128 bytes follow the last record
  });
}

TEST_F(RecfileTest, DamagedHeadersAreRefusedAndTheHandleLeftAlone) {
  struct Case {
    const char* name;
    std::string file;
    bool opens;
  } cases[] = {
      {"record size 0", image(16, 2, record_of('a', 16)).replace(1, 2, std::string(2, '\0')),
       false},
      {"record size 385", image(16, 2, record_of('a', 16)).replace(1, 2, "\x81\x01"), false},
      {"record size 65535", image(16, 2, record_of('a', 16)).replace(1, 2, "\xff\xff"), false},
      {"twelve bytes", image(16, 1, "").substr(0, 12), false},
      {"empty file", "", false},
      {"record size 384", image(384, 1, ""), true},
      // A record 0 shorter than the header: record 1 and the end block would overwrite it.
      {"record size 1", std::string("\0\1\0\3\0\0\0\0\0\0\0\1\0", 13), false},
      {"record size 12", image(12, 2, record_of('a', 12)), false},
      {"record size 13", image(13, 2, record_of('a', 13)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.write_file("F.DAT", c.file);
    run([&] {
      recfile rf;
      rf.record_size = 77;
      int fd = rf_open("F.DAT", rf);
      EXPECT_EQ(fd >= 0, c.opens);
      if (!c.opens) {
        EXPECT_EQ(rf.fd, -1);
        EXPECT_EQ(rf.record_size, 77);
      }
    });
    EXPECT_EQ(m.read_file("F.DAT"), c.file);  // opening alone never writes
  }
}

TEST_F(RecfileTest, MissingFilesAndClosedHandles) {
  run([&] {
    recfile rf;
    EXPECT_EQ(rf_open("NONE.DAT", rf), -1);
    EXPECT_EQ(rf_create("NOSUCHDIR\\F.DAT", rf, 64), -1);
    EXPECT_EQ(rf_create("F.DAT", rf, 385), -1);
    uint8_t buf[64] = {};
    EXPECT_EQ(rf_read(buf, rf, 1), -1);
    EXPECT_EQ(rf_write(buf, rf, 1), -1);
    EXPECT_EQ(rf_close(rf), -1);
  });
  EXPECT_FALSE(m.file_exists("F.DAT"));
  EXPECT_TRUE(m.backend.teletype_log.empty());  // open and create failures say nothing
}

// A header whose count disagrees with the length is refused at open and the file keeps every
// byte: its close would put the end block over data, or grow it by records never written.
TEST_F(RecfileTest, HeaderCountAgainstTheLength) {
  // Mail-file records: a record is longer than the end block.
  std::string three = record_of('a', 256) + record_of('b', 256) + record_of('c', 256);
  struct Case {
    const char* what;
    std::string file;
    bool opens;
  } cases[] = {
      {"as written", image(256, 4, three), true},
      {"one below", image(256, 3, three), false},
      {"no records, not even the header", image(256, 0, three), false},
      {"the header alone", image(256, 1, three), false},
      {"one above", image(256, 5, three), false},
      {"65535", image(256, 65535, three), false},
      {"cut inside the last record", image(256, 4, three).substr(0, 256 * 3 + 5), false},
      {"no end block", image(256, 4, three).substr(0, 256 * 4), true},
      {"half an end block", image(256, 4, three).substr(0, 256 * 4 + 64), true},
      {"two end blocks", image(256, 4, three) + std::string(128, '\x1a'), false},
      {"data in the end block", std::string(image(256, 4, three)).replace(256 * 4 + 3, 1, "X"),
       false},
      {"a created file", std::string(image(64, 1, "")).append(192, '\x1a'), true},
      {"small records, one below",
       image(16, 3, record_of('a', 16) + record_of('b', 16) + record_of('c', 16)), false},
      {"record size 13 on 64-byte records",
       std::string(image(64, 9, std::string(8 * 64, 's'))).replace(1, 1, "\x0d"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.write_file("F.DAT", c.file);
    run([&] {
      recfile rf;
      rf_refusal why{};
      int fd = rf_open("F.DAT", rf, &why);
      EXPECT_EQ(fd >= 0, c.opens);
      if (fd >= 0) {
        rf_close(rf);
      } else {
        EXPECT_EQ(why, rf_damaged);
        EXPECT_EQ(rf.fd, -1);
      }
    });
    if (!c.opens) {
      EXPECT_EQ(m.read_file("F.DAT"), c.file);
    }
  }
  EXPECT_TRUE(m.backend.teletype_log.empty());
}

// The empty records inside the counted list are found across the reads of a long file (each
// read takes many records), counted, and the first named; the header and the end block are
// not records of the list.
TEST_F(RecfileTest, EmptyRecordsInsideTheListAreFoundAndCounted) {
  struct Case {
    uint16_t size;
    int records;
    std::vector<int> empty;
  } cases[] = {
      {256, 300, {}},
      {256, 300, {1}},
      {256, 300, {128, 129}},
      {256, 300, {257, 300}},
      {13, 3000, {2520, 2521, 2999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.empty.size()) + " empty");
    std::string records;
    for (int n = 1; n <= c.records; ++n) records += record_of('a', c.size);
    for (int n : c.empty)
      records.replace(static_cast<size_t>(n - 1) * c.size, 5, std::string(5, '\x1a'));
    m.write_file("F.DAT", image(c.size, static_cast<uint16_t>(c.records + 1), records));
    run([&] {
      recfile rf;
      ASSERT_GE(rf_open("F.DAT", rf), 0);
      uint16_t first = 99;
      EXPECT_EQ(rf_empty_records(rf, &first), c.empty.size());
      EXPECT_EQ(first, c.empty.empty() ? 0 : c.empty[0]);
      rf_close(rf);
    });
  }
}

TEST_F(RecfileTest, EndBlockIsNeverWrittenOverTheHeader) {
  std::string f = image(16, 2, record_of('a', 16));
  f[9] = 2;  // count_at_open as the close writes it
  m.write_file("F.DAT", f);
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    EXPECT_EQ(rf_mark_end(rf, 0), -1);
    EXPECT_EQ(rf.record_count, 2);
    rf_close(rf);
  });
  EXPECT_EQ(m.read_file("F.DAT"), f);
}

TEST_F(RecfileTest, CountCannotPass65535) {
  m.write_file("F.DAT", image(16, 2, record_of('a', 16)));
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    EXPECT_EQ(rf_write(record_of('a', 16).data(), rf, 0xFFFF), -1);
    EXPECT_EQ(rf.record_count, 2);
  });
}

TEST_F(RecfileTest, ShortWritesAreReportedAndThePassGoesOn) {
  m.write_file("F.DAT", image(16, 2, record_of('a', 16)));
  m.type("xy");
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    m.backend.writes_until_failure = 0;  // the disk is full from here on
    EXPECT_EQ(rf_write(record_of('b', 16).data(), rf, 2), -1);
    EXPECT_EQ(rf.record_count, 3);  // the handle keeps its state
    rf_mark_end(rf, 3);             // unreported
    rf_close(rf);                   // the header write is reported
  });
  const std::string& tty = m.backend.teletype_log;
  size_t first = tty.find(
      "\x07"
      "Disk write error. Hit any key to continue ");
  ASSERT_NE(first, std::string::npos) << tty;
  EXPECT_NE(tty.find("\x07"
                     "Disk write error. Hit any key to continue ",
                     first + 1),
            std::string::npos);
  EXPECT_TRUE(m.backend.keys.empty());  // each report waited for a key
  EXPECT_EQ(m.read_file("F.DAT"), image(16, 2, record_of('a', 16)));  // nothing reached the disk
}

// Without the dialogue's routines the files tell no one: a failed write is noted for standard
// error alone, nothing is shown and no key awaited; given routines, they are the ones called.
TEST(RecfileOperator, FailedTransfersGoToTheRoutinesHandedDown) {
  static std::vector<std::string> told;
  for (bool handed : {false, true}) {
    SCOPED_TRACE(handed);
    LibraryMachine t;
    t.write_file("F.DAT", image(16, 2, record_of('a', 16)));
    told.clear();
    t.run([&] {
      io_operator_reset();
      if (handed)
        io_set_operator(
            {[](const char* text, const std::string& file) { told.push_back(file + "|" + text); },
             nullptr});
      recfile rf;
      ASSERT_GE(rf_open("F.DAT", rf), 0);
      t.backend.writes_until_failure = 0;
      EXPECT_EQ(rf_write(record_of('b', 16).data(), rf, 1), -1);
      t.backend.writes_until_failure = -1;
      pc::dos_close(rf.fd);
    });
    EXPECT_EQ(t.backend.teletype_log, "");
    if (handed) {
      EXPECT_EQ(told, std::vector<std::string>{"F.DAT|Disk write error. "});
      EXPECT_TRUE(pc::noted_failures().empty());
    } else {
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(pc::noted_failures(), std::vector<std::string>{"F.DAT: Disk write error"});
    }
  }
}

TEST_F(RecfileTest, FailureAfterSomeWritesKeepsWhatWasWritten) {
  m.write_file("F.DAT", image(16, 2, record_of('a', 16)));
  m.type("x");
  run([&] {
    recfile rf;
    ASSERT_GE(rf_open("F.DAT", rf), 0);
    m.backend.writes_until_failure = 1;
    EXPECT_EQ(rf_write(record_of('b', 16).data(), rf, 1), 0);
    EXPECT_EQ(rf_write(record_of('c', 16).data(), rf, 2), -1);
    pc::dos_close(rf.fd);
  });
  EXPECT_EQ(m.read_file("F.DAT").substr(16, 16), record_of('b', 16));
}

}  // namespace

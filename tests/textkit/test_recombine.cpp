// RECOMBINE's copy: a file appended up to its first Ctrl-Z, and whether it may be deleted
// afterwards (only when nothing but end marks was left behind).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "tests/textkit/extent_fixture.h"
#include "tests/textkit/fixture.h"
#include "textkit/extent.h"

using namespace textkit_test;

namespace {

struct add_run {
  op_result end;
  bool all_taken;
};

// Appends ADD.TXT (holding bytes) to ALL.TXT (holding before).
add_run add_file(TextkitMachine& m, const std::string& before, const std::string& bytes) {
  m.write_file("ADD.TXT", bytes);
  add_run r{};
  m.run_fresh([&] {
    int all = pc::dos_create("ALL.TXT");
    pc::dos_write(all, before.data(), static_cast<uint32_t>(before.size()));
    int add = pc::dos_open("ADD.TXT", pc::open_read);
    r.end = recombine_add(all, add, r.all_taken);
    pc::dos_close(add);
    pc::dos_close(all);
  });
  return r;
}

TEST(RecombineAdd, CopiesUpToTheFirstCtrlZ) {
  const std::string mb(1 << 20, 'x');  // the copy's block: marks at and across its edges
  struct {
    std::string bytes;
    std::string copied;
    bool all_taken;
  } cases[] = {
      {"abc\r\n", "abc\r\n", true},
      {"", "", true},
      {"ab\x1a", "ab", true},
      {"ab\x1a\x1a\x1a", "ab", true},
      {"\x1a", "", true},
      {"ab\x1a"
       "cd",
       "ab", false},
      {"ab\x1a\x1a\r\n", "ab", false},
      {std::string("a\0b\xff", 4), std::string("a\0b\xff", 4),
       true},  // NUL and high bytes are data
      {mb + "\x1a", mb, true},
      {mb.substr(1) + "\x1a\x1a\x1a", mb.substr(1), true},
      {mb + mb + "tail", mb + mb + "tail", true},
      {"a\x1a" + std::string((1 << 20) * 2, '\x1a'), "a", true},
      {"a\x1a" + std::string((1 << 20) * 2, '\x1a') + "z", "a", false},
  };
  for (auto& c : cases) {
    TextkitMachine m;
    add_run r = add_file(m, "OLD\r\n", c.bytes);
    EXPECT_EQ(r.end, op_result::done);
    EXPECT_EQ(r.all_taken, c.all_taken) << c.bytes.size();
    EXPECT_TRUE(m.read_file("ALL.TXT") == "OLD\r\n" + c.copied) << c.bytes.size();
    EXPECT_EQ(m.read_file("ADD.TXT"), c.bytes);
  }
}

TEST(RecombineAdd, AFailingWriteTakesNothingForGranted) {
  TextkitMachine m;
  m.backend.writes_until_failure = 0;
  add_run r = add_file(m, "", "some text\r\n");
  EXPECT_EQ(r.end, op_result::write_error);
  EXPECT_FALSE(r.all_taken);
}

// ---- RECOMBINE from the menu ----

// Three split files of a 250-line text, as SPLIT with 100 lines a file leaves them.
void write_parts(machine& m) {
  std::string text = numbered_lines(250);
  size_t first = text.find("line 101\r\n"), second = text.find("line 201\r\n");
  m.write_file("OUT.TXT", text.substr(0, first));
  m.write_file("OUT.1", text.substr(first, second - first));
  m.write_file("OUT.2", text.substr(second));
}

TEST(RecombineMenu, PutsSplitFilesBackAndDeletesThemWhenAsked) {
  for (char answer : {'y', 'n', '\x1b'}) {
    machine m;
    write_parts(m);
    m.type("RALL.TXT\r");
    m.type(std::string(1, answer));
    m.type("OUT.TXT\rOUT.1\rOUT.2\r");
    m.press(key::esc);
    EXPECT_EQ(m.run_textkit(), 3);  // the keys ran out at "Done. "
    EXPECT_EQ(m.row_text(0).substr(0, 47), "RECOMBINE - Put split files back together again");
    EXPECT_EQ(m.row_text(20), "OUT.2");  // the file added last
    EXPECT_EQ(m.row_text(23).substr(0, 31), " Done. Hit any key to continue");
    EXPECT_EQ(m.read_file("ALL.TXT"), numbered_lines(250));
    bool deleted = answer != 'n';  // Y and Esc both mean delete
    for (const char* part : {"OUT.TXT", "OUT.1", "OUT.2"})
      EXPECT_EQ(m.file_exists(part), !deleted) << answer << part;
  }
}

// After "Base filename: ALL.TXT" and "Delete files after adding: y", the names typed: what
// the user is told about the first one (the keys run out there), and, with a key for it and
// B.TXT added after it, what the combined file holds and which files stay.
TEST(RecombineMenu, FilesToAddThatAreRefusedOrKept) {
  struct {
    std::string name;
    std::string told;
    std::string combined;
  } cases[] = {
      {"MISSING", "Can't open file. ", "b\r\n"},
      {"SUB", "Can't open file. ", "b\r\n"},  // a folder
      {"NUL", "Can't open file. ", "b\r\n"},  // a device
      {"all.txt", "Can't add the combined file to itself. ", "b\r\n"},
      {"C.TXT", "File not deleted. ", "cb\r\n"},  // text after its Ctrl-Z stays behind
  };
  for (auto& c : cases) {
    for (bool go_on : {false, true}) {
      machine m;
      std::filesystem::create_directory(m.folder() + "/SUB");
      m.write_file("B.TXT", "b\r\n");
      m.write_file("C.TXT",
                   "c\x1a"
                   "after the mark");
      m.type("RALL.TXT\ry" + c.name + "\r");
      if (go_on) m.type(" B.TXT\r\x1b");
      EXPECT_EQ(m.run_textkit(), 3);
      if (!go_on) {
        EXPECT_EQ(m.row_text(23).substr(0, c.told.size() + 1), " " + c.told) << c.name;
        continue;
      }
      EXPECT_EQ(m.row_text(23).substr(0, 31), " Done. Hit any key to continue") << c.name;
      EXPECT_EQ(m.read_file("ALL.TXT"), c.combined) << c.name;
      EXPECT_FALSE(m.file_exists("B.TXT"));
      EXPECT_EQ(m.read_file("C.TXT"),
                "c\x1a"
                "after the mark");
    }
  }
  machine m;  // nothing but end marks after the text: all of it is in, the file goes
  m.write_file("D.TXT", "dd\r\n\x1a\x1a\x1a");
  m.type("RALL.TXT\ryD.TXT\r\x1b");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.read_file("ALL.TXT"), "dd\r\n");
  EXPECT_FALSE(m.file_exists("D.TXT"));
}

TEST(RecombineMenu, TheCombinedFile) {
  struct {
    std::string keys;
    int status;
    std::string combined;  // ALL.TXT afterwards
  } cases[] = {
      {"\x1b", 0, "old"},        // Esc at the name ends textkit
      {"ALL.TXT\rn", 0, "old"},  // an existing file kept: textkit ends
      {"ALL.TXT\r\x1b", 0, "old"},
      {"ALL.TXT\ry"
       "n\x1b ",
       3, ""},  // emptied, then back at the menu
      {"all.txt\ry"
       "nB.TXT\r\x1b ",
       3, "b\r\n"},
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("ALL.TXT", "old");
    m.write_file("B.TXT", "b\r\n");
    m.type("R" + c.keys);
    EXPECT_EQ(m.run_textkit(), c.status) << c.keys;
    EXPECT_EQ(m.read_file("ALL.TXT"), c.combined) << c.keys;
    EXPECT_TRUE(m.file_exists("B.TXT"));
  }
  machine m;  // a name that cannot be created ends textkit after a key
  std::filesystem::create_directory(m.folder() + "/SUB");
  m.type("RSUB\r");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.row_text(23).substr(0, 50), " Can't create output file Hit any key to continue");
  m.type("RSUB\r ");
  EXPECT_EQ(m.run_textkit(), 1);
}

// Names that fill the 45-character line (which then ends by itself, as a full field does).
TEST(RecombineMenu, NamesOfTheWholeLineWidth) {
  machine m;
  const std::string folder = "FOLDER.WITH.A.LONG.NAME";
  std::filesystem::create_directory(m.folder() + "/" + folder);
  const std::string combined = folder + "/COMBINED.FILE.TEXT.",
                    part = folder + "/A.PART.OF.THE.TEXT.";
  ASSERT_EQ(combined.size(), 43u);
  ASSERT_EQ(part.size(), 43u);
  m.write_file(part + "45", "part\r\n");
  m.type("R" + combined + "45n" + part + "45");
  m.press(key::esc);
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.row_text(23).substr(0, 31), " Done. Hit any key to continue");
  EXPECT_EQ(m.read_file(combined + "45"), "part\r\n");
  EXPECT_EQ(m.row_text(20), part + "45");
}

// A write that fails keeps the file being added and ends with "Disk write error. ".
TEST(RecombineMenu, AFailingWriteKeepsTheFile) {
  for (bool after_the_key : {false, true}) {
    machine m;
    m.write_file("B.TXT", "b\r\n");
    m.backend.writes_until_failure = 0;
    m.type(after_the_key ? "RALL.TXT\ryB.TXT\r " : "RALL.TXT\ryB.TXT\r");
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_EQ(m.row_text(23).substr(0, 43), after_the_key
                                                ? " Disk write error. Hit any key to continue"
                                                : " File not deleted. Hit any key to continue");
    EXPECT_EQ(m.read_file("B.TXT"), "b\r\n");
  }
}

// A part is deleted only after the combined file is on the disk: its flush comes while the
// part is still there, and a flush that fails keeps the part ("Disk write error. ").
TEST(RecombineMenu, ThePartGoesOnlyAfterTheCombinedFileReachedTheDisk) {
  for (bool flush_fails : {false, true}) {
    machine m;
    m.write_file("B.TXT", "b\r\n");
    std::vector<bool> part_there_at_flush;
    m.backend.on_host_io = [&](const pc::HostIo& io) {
      if (io.call == pc::HostCall::sync && io.file == "ALL.TXT")
        part_there_at_flush.push_back(m.file_exists("B.TXT"));
    };
    if (flush_fails) m.backend.host_faults.push_back({"ALL.TXT", pc::HostCall::sync, EIO});
    m.type("RALL.TXT\ryB.TXT\r ");
    EXPECT_EQ(m.run_textkit(), 3) << flush_fails;  // the keys ran out at the last message
    EXPECT_EQ(part_there_at_flush, std::vector<bool>{true}) << flush_fails;
    EXPECT_EQ(m.file_exists("B.TXT"), flush_fails) << flush_fails;
    EXPECT_EQ(m.read_file("ALL.TXT"), "b\r\n") << flush_fails;
    if (flush_fails) {
      EXPECT_EQ(m.row_text(23).substr(0, 43), " Disk write error. Hit any key to continue");
    }
  }
}

}  // namespace

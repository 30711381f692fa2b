// SPLIT: where split files go and what they are called, the refusals made on names, and the
// copy that cuts a file into files of n lines (counts, exact bytes, blocks, faults).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/core/suite.h"
#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "textkit/extent.h"

namespace {

// count lines "line NNN" ended by CR LF.
std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

size_t lf_count(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

struct split_run {
  extent_end end = extent_end::done;
  uint32_t number = 0;
  int status = 0;
};

// Splits SRC.TXT (holding source) into out_name as SPLIT does after its form: the output
// created, the copy, then both closed.
split_run run_split(pc::TestMachine& m, const std::string& source, const char* out_name, int32_t n) {
  m.write_file("SRC.TXT", source);
  split_run r;
  r.status = m.run([&] {
    suite_reset();
    int src = pc::dos_open("SRC.TXT", pc::open_read);
    int out = pc::dos_create(out_name);
    ASSERT_GE(src, 5);
    ASSERT_GE(out, 5);
    r.end = split_copy(src, out, n, split_names_of(out_name), r.number);
    EXPECT_EQ(pc::dos_close(out), 0);
    EXPECT_EQ(pc::dos_close(src), 0);
  });
  return r;
}

TEST(SplitNames, FolderAndBaseOfTheOutputName) {
  struct {
    const char* out;
    const char* folder;
    const char* base;
    const char* second;  // split file 2
  } cases[] = {
      {"REPORT.TXT", "", "REPORT", "REPORT.2"},
      {"NEW", "", "NEW", "NEW.2"},
      {"A.B.C", "", "A", "A.2"},
      {"DIR.X\\OUT.TXT", "DIR.X\\", "OUT", "DIR.X\\OUT.2"},  // a dot in a folder is not the cut
      {"sub/dir.v2/out", "sub/dir.v2/", "out", "sub/dir.v2/out.2"},
      {"C:OUT.TXT", "C:", "OUT", "C:OUT.2"},
      {"C:\\TMP\\.X", "C:\\TMP\\", "", "C:\\TMP\\.2"},
  };
  for (auto& c : cases) {
    split_names names = split_names_of(c.out);
    EXPECT_EQ(names.folder, c.folder) << c.out;
    EXPECT_EQ(names.base, c.base) << c.out;
    EXPECT_EQ(split_file_name(names, 2), c.second) << c.out;
  }
  EXPECT_EQ(split_file_name(split_names_of("OUT.TXT"), 1000), "OUT.1000");  // not cut to 8.3
  EXPECT_EQ(split_file_name(split_names_of("OUT.TXT"), 4000000000u), "OUT.4000000000");
}

TEST(SplitNames, RefusalsBeforeAnythingIsCreated) {
  pc::TestMachine m;
  std::filesystem::create_directory(m.folder() + "/SUB");
  for (const char* name : {"SRC.TXT", "OUT.3", "out.12", "OUT.3X", "SUB/OUT.3", "OUT.03"}) m.write_file(name, "x\r\n");
  const char* output_clash = "A split file would overwrite the output file";
  const char* source_clash = "A split file would overwrite the source";
  struct {
    const char* src;
    const char* out;
    const char* refusal;
  } cases[] = {
      {"SRC.TXT", "OUT.TXT", nullptr},
      {"SRC.TXT", "OUT", nullptr},
      {"SRC.TXT", "OUT.", nullptr},
      {"SRC.TXT", "OUT.1", output_clash},
      {"SRC.TXT", "SUB\\OUT.25", output_clash},
      {"SRC.TXT", "OUT.1A", nullptr},
      {"OUT.3", "OUT.TXT", source_clash},
      {"OUT.03", "OUT.TXT", source_clash},
      {"out.12", "OUT.TXT", source_clash},  // case does not count
      {"OUT.3", "out.txt", source_clash},
      {"./OUT.3", "OUT.TXT", source_clash},
      {"OUT.3X", "OUT.TXT", nullptr},
      {"SUB/OUT.3", "OUT.TXT", nullptr},  // another folder: never written
      {"OUT.3", "SUB/OUT.TXT", nullptr},
      {"SUB/OUT.3", "SUB\\OUT.TXT", source_clash},
      {"OUT.3", "OUTER.TXT", nullptr},
  };
  m.run([&] {
    for (auto& c : cases) {
      int src = pc::dos_open(c.src, pc::open_read);
      ASSERT_GE(src, 5) << c.src;
      const char* got = split_refusal(c.src, c.out, src);
      EXPECT_STREQ(got ? got : "(none)", c.refusal ? c.refusal : "(none)") << c.src << " -> " << c.out;
      pc::dos_close(src);
    }
  });
}

TEST(SplitCopy, LinesPerFile) {
  struct {
    int lines;
    int32_t n;
    std::vector<size_t> per_file;  // LFs in OUT.TXT, OUT.1, ...
  } cases[] = {
      {250, 100, {100, 100, 50}},
      {200, 100, {100, 100, 0}},  // the next file is made after the last LF and stays empty
      {3, 0, {1, 1, 1, 0}},
      {3, 1, {1, 1, 1, 0}},
      {3, 2, {2, 1}},
      {5, 1000, {5}},
      {0, 10, {0}},
  };
  for (auto& c : cases) {
    pc::TestMachine m;
    std::string source = numbered_lines(c.lines);
    split_run r = run_split(m, source, "OUT.TXT", c.n);
    EXPECT_EQ(r.end, extent_end::done);
    ASSERT_EQ(r.number + 1, c.per_file.size()) << c.lines << " lines, n " << c.n;
    std::string joined;
    for (size_t i = 0; i < c.per_file.size(); ++i) {
      std::string name = i == 0 ? "OUT.TXT" : "OUT." + std::to_string(i);
      std::string part = m.read_file(name);
      EXPECT_EQ(lf_count(part), c.per_file[i]) << name;
      joined += part;
    }
    EXPECT_EQ(joined, source);
    EXPECT_FALSE(m.file_exists("OUT." + std::to_string(c.per_file.size())));
  }
}

// The bytes of a file without CR or a final LF, with NUL, Ctrl-Z and high bytes, cut across
// the copy's blocks: every byte lands once, in order, and only LF counts.
TEST(SplitCopy, ExactBytesAcrossBlocks) {
  pc::TestMachine m;
  std::string source;
  for (int i = 0; source.size() < 2'500'000; ++i) {
    source += std::string(static_cast<size_t>(i % 300), static_cast<char>(i % 256 == 10 ? 11 : i % 256));
    source += (i % 7 == 0) ? "\x1a\0\xff\n" : "\n";
  }
  source += "no line end";
  split_run r = run_split(m, source, "BIG", 4000);
  EXPECT_EQ(r.end, extent_end::done);
  std::string joined = m.read_file("BIG");
  EXPECT_EQ(lf_count(joined), 4000u);
  for (uint32_t i = 1; i <= r.number; ++i) {
    std::string part = m.read_file("BIG." + std::to_string(i));
    EXPECT_EQ(lf_count(part), i < r.number ? 4000u : lf_count(source) % 4000) << i;
    joined += part;
  }
  EXPECT_EQ(joined, source);
}

TEST(SplitCopy, NumbersGoOnPastNineHundredNinetyNine) {
  pc::TestMachine m;
  split_run r = run_split(m, numbered_lines(1002), "OUT.TXT", 1);
  EXPECT_EQ(r.number, 1002u);
  EXPECT_EQ(m.read_file("OUT.999"), "line 1000\r\n");
  EXPECT_EQ(m.read_file("OUT.1001"), "line 1002\r\n");
  EXPECT_EQ(m.read_file("OUT.1002"), "");
}

// A split file that is the source under another name (a hard link) stops the copy before it
// is created: the source keeps its bytes.
TEST(SplitCopy, StopsBeforeASplitFileThatIsTheSource) {
  pc::TestMachine m;
  std::string source = numbered_lines(10);
  m.write_file("SRC.TXT", source);
  ASSERT_EQ(link((m.folder() + "/SRC.TXT").c_str(), (m.folder() + "/OUT.2").c_str()), 0);
  split_run r = run_split(m, source, "OUT.TXT", 3);
  EXPECT_EQ(r.end, extent_end::split_hits_source);
  EXPECT_EQ(r.number, 1u);
  EXPECT_EQ(m.read_file("SRC.TXT"), source);
  EXPECT_EQ(m.read_file("OUT.1"), "line 4\r\nline 5\r\nline 6\r\n");
}

TEST(SplitCopy, ASplitFileThatCannotBeCreatedEndsTheProgram) {
  pc::TestMachine m;
  std::filesystem::create_directory(m.folder() + "/OUT.2");
  m.type(" ");
  split_run r = run_split(m, numbered_lines(10), "OUT.TXT", 3);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(m.row_text(23).substr(0, 61), " Can't create additional output file. Hit any key to continue");
  EXPECT_EQ(m.read_file("OUT.TXT"), "line 1\r\nline 2\r\nline 3\r\n");  // what was written stays
  EXPECT_EQ(m.read_file("OUT.1"), "line 4\r\nline 5\r\nline 6\r\n");
}

TEST(SplitCopy, AFailingWriteIsReported) {
  pc::TestMachine m;
  m.backend.writes_until_failure = 1;
  split_run r = run_split(m, numbered_lines(10), "OUT.TXT", 3);
  EXPECT_EQ(r.end, extent_end::write_error);
  EXPECT_EQ(m.read_file("SRC.TXT"), numbered_lines(10));
}

}  // namespace

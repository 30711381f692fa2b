// SPLIT: where split files go and what they are called, the refusals made on names, and the
// copy that cuts a file into files of n lines (counts, exact bytes, blocks, faults).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/machine.h"
#include "tests/textkit/extent_fixture.h"
#include "tests/textkit/fixture.h"
#include "textkit/extent.h"

using namespace textkit_test;

namespace {

struct split_run {
  op_result end = op_result::done;
  uint32_t number = 0;
  int status = 0;
};

// Splits SRC.TXT (holding source) into out_name as SPLIT does after its form: the output
// created, the copy, then both closed.
split_run run_split(TextkitMachine& m, const std::string& source, const char* out_name, int32_t n) {
  m.write_file("SRC.TXT", source);
  split_run r;
  r.status = m.run_fresh([&] {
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
  TextkitMachine m;
  std::filesystem::create_directory(m.folder() + "/SUB");
  for (const char* name : {"SRC.TXT", "OUT.3", "out.12", "OUT.3X", "SUB/OUT.3", "OUT.03"})
    m.write_file(name, "x\r\n");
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
      EXPECT_STREQ(got ? got : "(none)", c.refusal ? c.refusal : "(none)")
          << c.src << " -> " << c.out;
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
    TextkitMachine m;
    std::string source = numbered_lines(c.lines);
    split_run r = run_split(m, source, "OUT.TXT", c.n);
    EXPECT_EQ(r.end, op_result::done);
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
  TextkitMachine m;
  std::string source;
  for (int i = 0; source.size() < 2'500'000; ++i) {
    source +=
        std::string(static_cast<size_t>(i % 300), static_cast<char>(i % 256 == 10 ? 11 : i % 256));
    source += (i % 7 == 0) ? "\x1a\0\xff\n" : "\n";
  }
  source += "no line end";
  split_run r = run_split(m, source, "BIG", 4000);
  EXPECT_EQ(r.end, op_result::done);
  std::string joined = m.read_file("BIG");
  EXPECT_EQ(lf_count(joined), 4000u);
  for (uint32_t i = 1; i <= r.number; ++i) {
    std::string part = m.read_file("BIG." + std::to_string(i));
    EXPECT_EQ(lf_count(part), i < r.number ? 4000u : lf_count(source) % 4000) << i;
    joined += part;
  }
  EXPECT_EQ(joined, source);
}

// One line of 10 MB, across forty blocks, then a short one.
TEST(SplitCopy, ALineLongerThanManyBlocks) {
  TextkitMachine m;
  std::string long_line = std::string(10 << 20, 'x') + "\r\n";
  split_run r = run_split(m, long_line + "end\r\n", "OUT.TXT", 1);
  EXPECT_EQ(r.number, 2u);
  EXPECT_TRUE(m.read_file("OUT.TXT") == long_line);
  EXPECT_EQ(m.read_file("OUT.1"), "end\r\n");
  EXPECT_EQ(m.read_file("OUT.2"), "");
}

TEST(SplitCopy, NumbersGoOnPastNineHundredNinetyNine) {
  TextkitMachine m;
  split_run r = run_split(m, numbered_lines(1002), "OUT.TXT", 1);
  EXPECT_EQ(r.number, 1002u);
  EXPECT_EQ(m.read_file("OUT.999"), "line 1000\r\n");
  EXPECT_EQ(m.read_file("OUT.1001"), "line 1002\r\n");
  EXPECT_EQ(m.read_file("OUT.1002"), "");
}

// A split file that is the source under another name (a hard link) stops the copy before it
// is created, after a message and a key: the source keeps its bytes.
TEST(SplitCopy, StopsBeforeASplitFileThatIsTheSource) {
  TextkitMachine m;
  std::string source = numbered_lines(10);
  m.write_file("SRC.TXT", source);
  ASSERT_EQ(link((m.folder() + "/SRC.TXT").c_str(), (m.folder() + "/OUT.2").c_str()), 0);
  m.type(" ");
  split_run r = run_split(m, source, "OUT.TXT", 3);
  EXPECT_EQ(r.end, op_result::cancelled);
  EXPECT_EQ(m.row_text(23).substr(0, 42), " A split file would overwrite the source. ");
  EXPECT_EQ(r.number, 1u);
  EXPECT_EQ(m.read_file("SRC.TXT"), source);
  EXPECT_EQ(m.read_file("OUT.1"), "line 4\r\nline 5\r\nline 6\r\n");
}

TEST(SplitCopy, ASplitFileThatCannotBeCreatedEndsTheProgram) {
  TextkitMachine m;
  std::filesystem::create_directory(m.folder() + "/OUT.2");
  m.type(" ");
  split_run r = run_split(m, numbered_lines(10), "OUT.TXT", 3);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(m.row_text(23).substr(0, 61),
            " Can't create additional output file. Hit any key to continue");
  EXPECT_EQ(pc::noted_failures(),
            (std::vector<std::string>{"OUT.2: Can't create additional output file",
                                      "OUT.2: is a folder"}));
  EXPECT_EQ(m.read_file("OUT.TXT"), "line 1\r\nline 2\r\nline 3\r\n");  // what was written stays
  EXPECT_EQ(m.read_file("OUT.1"), "line 4\r\nline 5\r\nline 6\r\n");
}

TEST(SplitCopy, AFailingWriteIsReported) {
  TextkitMachine m;
  m.backend.writes_until_failure = 1;
  split_run r = run_split(m, numbered_lines(10), "OUT.TXT", 3);
  EXPECT_EQ(r.end, op_result::write_error);
  EXPECT_EQ(m.read_file("SRC.TXT"), numbered_lines(10));
}

// ---- SPLIT from the menu ----

// The lines of OUT.TXT, OUT.1, OUT.2 ... as counts of LF, up to the first name missing.
std::vector<size_t> split_counts(const machine& m, const std::string& base,
                                 const std::string& first) {
  std::vector<size_t> counts;
  if (!m.file_exists(first)) return counts;
  counts.push_back(lf_count(m.read_file(first)));
  for (int i = 1; m.file_exists(base + "." + std::to_string(i)); ++i)
    counts.push_back(lf_count(m.read_file(base + "." + std::to_string(i))));
  return counts;
}

TEST(SplitMenu, SplitsIntoNumberedFilesAndSaysDone) {
  machine m;
  m.write_file("IN.TXT", numbered_lines(250));
  m.type("S" + io_names("IN.TXT", "OUT.TXT") + "100\r");
  EXPECT_EQ(m.run_textkit(), 3);  // the keys ran out at "Done. "
  EXPECT_EQ(m.row_text(0).substr(0, 40), "Split ASCII text file into smaller files");
  EXPECT_EQ(m.row_text(23).substr(0, 31), " Done. Hit any key to continue");
  EXPECT_EQ(split_counts(m, "OUT", "OUT.TXT"), (std::vector<size_t>{100, 100, 50}));
  EXPECT_EQ(m.read_file("OUT.TXT") + m.read_file("OUT.1") + m.read_file("OUT.2"),
            numbered_lines(250));
  EXPECT_EQ(m.read_file("IN.TXT"), numbered_lines(250));
}

// Two SPLITs in one run both number from 1 (the form keeps the names: what is typed the
// second time overwrites them); a name without extension is the base itself.
TEST(SplitMenu, EverySplitNumbersFromOne) {
  machine m;
  m.write_file("IN.TXT", numbered_lines(5));
  m.type("S" + io_names("IN.TXT", "OUT.TXT") + "2\r ");
  m.type("S" + io_names("IN.TXT", "ABC.TXT") + "3\r ");
  m.press(key::esc);
  EXPECT_EQ(m.run_textkit(), 0);
  EXPECT_EQ(split_counts(m, "OUT", "OUT.TXT"), (std::vector<size_t>{2, 2, 1}));
  EXPECT_EQ(split_counts(m, "ABC", "ABC.TXT"), (std::vector<size_t>{3, 2}));
  machine fresh;
  fresh.write_file("IN.TXT", numbered_lines(5));
  fresh.type("S" + io_names("IN.TXT", "NEW") + "3\r ");
  fresh.press(key::esc);
  EXPECT_EQ(fresh.run_textkit(), 0);
  EXPECT_EQ(split_counts(fresh, "NEW", "NEW"), (std::vector<size_t>{3, 2}));
}

// An output name of the field's whole width, in a folder: the split files go beside it.
TEST(SplitMenu, OutputNameOfTheFieldWidthInAFolder) {
  machine m;
  std::filesystem::create_directory(m.folder() + "/SUB.DIR");
  m.write_file("IN.TXT", numbered_lines(5));
  const std::string out = "SUB.DIR/ABCDEFGHIJ.TXT";
  ASSERT_EQ(out.size(), 22u);  // the full field hands on to the first; two Enters complete the form
  m.type(
      "S"
      "IN.TXT\r" +
      out + "\r\r2\r");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(split_counts(m, "SUB.DIR/ABCDEFGHIJ", out), (std::vector<size_t>{2, 2, 1}));
}

// The question comes again after a negative count (40000 is no longer one: 32 bits) and
// after a key that leaves the empty line; Esc goes back to the menu with the output empty.
TEST(SplitMenu, CountQuestion) {
  struct {
    std::vector<uint16_t> keys;
    int status;
    std::vector<size_t> counts;
  } cases[] = {
      {{'-', '5', key::enter, '2', key::enter, ' ', key::esc}, 0, {2, 2, 1}},
      {{key::backspace, '4', key::enter, ' ', key::esc}, 0, {4, 1}},
      {{'4', '0', '0', '0', '0', key::enter, ' ', key::esc}, 0, {5}},
      {{'x', key::enter, ' ', key::esc}, 0, {1, 1, 1, 1, 1, 0}},  // no number: one line a file
      {{key::esc, key::esc}, 0, {0}},
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("IN.TXT", numbered_lines(5));
    m.type("S" + io_names("IN.TXT", "OUT.TXT"));
    for (uint16_t k : c.keys) m.press(k < 256 ? pc::key_word_of_char(static_cast<uint8_t>(k)) : k);
    EXPECT_EQ(m.run_textkit(), c.status);
    EXPECT_EQ(split_counts(m, "OUT", "OUT.TXT"), c.counts) << c.keys.size();
  }
}

// Names that a split file would overwrite are refused in the form's message box, before
// anything is made.
TEST(SplitMenu, NamesASplitFileWouldOverwriteAreRefused) {
  struct {
    std::string source, output, message;
  } cases[] = {
      {"IN.TXT", "OUT.1", "A split file would overwrite the output file"},
      {"OUT.3", "OUT.TXT", "A split file would overwrite the source"},
  };
  for (auto& c : cases) {
    machine m;
    m.write_file(c.source, numbered_lines(5));
    m.type("S" + io_names(c.source, c.output));
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_TRUE(m.screen_has(c.message)) << c.output;
    EXPECT_TRUE(m.screen_has("ESC to cancel"));
    EXPECT_FALSE(m.file_exists(c.output));
    EXPECT_FALSE(m.file_exists("OUT.1") && c.output != "OUT.1");
    EXPECT_EQ(m.read_file(c.source), numbered_lines(5));
  }
}

TEST(SplitMenu, AFailingWriteSaysSo) {
  machine m;
  m.write_file("IN.TXT", numbered_lines(50));
  m.backend.writes_until_failure = 0;
  m.type("S" + io_names("IN.TXT", "OUT.TXT") + "10\r");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.row_text(23).substr(0, 43), " Disk write error. Hit any key to continue");
  EXPECT_EQ(m.read_file("IN.TXT"), numbered_lines(50));
}

}  // namespace

namespace {

// SPLIT asks once for its whole series, naming the first file that holds bytes: the output, or
// else the lowest-numbered split file in its folder (any case); y lets it replace them all, any
// other answer leaves every file as it was and brings the form back.
TEST(SplitMenu, AskedOnceBeforeASeriesWithBytesIsReplaced) {
  struct {
    std::vector<std::pair<std::string, std::string>> existing;
    std::string asked;  // "" when no question comes
  } cases[] = {
      {{{"OUT.TXT", "old"}, {"OUT.2", "old"}}, "OUT.TXT"},
      {{{"OUT.TXT", ""}, {"out.10", "old"}, {"OUT.2", "old"}, {"OUT.1", ""}}, "OUT.2"},
      {{{"OUT.X1", "old"}, {"OUTER.1", "old"}, {"OUT.1", ""}}, ""},
  };
  for (auto& c : cases) {
    if (!c.asked.empty()) {  // the keys end at the question: it names that file
      machine m;
      m.write_file("IN.TXT", numbered_lines(5));
      for (auto& [name, text] : c.existing) m.write_file(name, text);
      m.type("S" + io_names("IN.TXT", "OUT.TXT"));
      EXPECT_EQ(m.run_textkit(), 3);
      EXPECT_EQ(m.row_text(23), " " + c.asked + " exists. Replace it? (y/n) -");
    }
    for (const char* answer : {"n", "y"}) {
      machine m;
      m.write_file("IN.TXT", numbered_lines(5));
      for (auto& [name, text] : c.existing) m.write_file(name, text);
      m.type("S" + io_names("IN.TXT", "OUT.TXT") + (c.asked.empty() ? "" : answer) + "2\r");
      EXPECT_EQ(m.run_textkit(), 3);
      const bool split = c.asked.empty() || std::string(answer) == "y";
      if (!split) {  // the question goes with its answer, back at the form
        EXPECT_FALSE(m.screen_has("Replace it?")) << c.asked;
      }
      EXPECT_EQ(m.screen_has("Done."), split) << c.asked << answer;
      for (auto& [name, text] : c.existing) {
        const bool in_series = name == "OUT.TXT" || name == "OUT.1" || name == "OUT.2";
        if (!split || !in_series) {
          EXPECT_EQ(m.read_file(name), text) << name << answer;
        }
      }
      if (split) {
        EXPECT_EQ(split_counts(m, "OUT", "OUT.TXT"), (std::vector<size_t>{2, 2, 1})) << c.asked;
      }
    }
  }
}

}  // namespace

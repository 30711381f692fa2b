// DIR: the header lines, the long and the wide listing (columns as wide as the longest name,
// never cut), the totals, the pauses of /P, a large folder, drives and a folder it may not read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/keyboard.h"
#include "tests/pc/command_test_util.h"

namespace {

using cmdtest::lay_out;
using cmdtest::run_tail;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every file of the folder gets the same time: 2 Jan 2027, 15:04 UTC.
void set_times(const pc::TestMachine& m, const std::vector<std::string>& names) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct timespec t[2] = {{1798902240, 0}, {1798902240, 0}};
  for (const std::string& n : names) utimensat(AT_FDCWD, (m.folder() + "/" + n).c_str(), t, 0);
}

// The printed lines with the free space (which the host decides) cut off its line.
std::string without_free_space(const std::string& printed) {
  std::string text;
  for (const std::string& line : lines_of(printed)) {
    size_t at = line.find(" bytes free");
    text += (at == std::string::npos ? line : "FREE") + "\n";
  }
  return text;
}

// "C:\..." for a host folder on drive C.
std::string dos_form(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "C:" + path;
}

TEST(CommandDir, LongAndWideListingsOfASmallFolder) {
  pc::TestMachine m;
  lay_out(m, "w/ w/b.txt=12345 w/A.TXT=x w/sub/ w/.hidden=h w/Long-Name.text=1234567");
  set_times(m, {"w/b.txt", "w/A.TXT", "w/sub", "w/Long-Name.text", "w", "."});
  std::string header =
      " Volume in drive C has no label\n Directory of " + dos_form(m.folder()) + "\\w\n\n";
  std::string totals = "        3 file(s)             13 bytes\nFREE\n";
  EXPECT_EQ(without_free_space(run_tail(m, "/cdir w")),
            header +
                ".              <DIR>          01-02-27  3:04p\n"
                "..             <DIR>          01-02-27  3:04p\n"
                "A.TXT                       1 01-02-27  3:04p\n"
                "b.txt                       5 01-02-27  3:04p\n"
                "Long-Name.text              7 01-02-27  3:04p\n"
                "sub            <DIR>          01-02-27  3:04p\n" +
                totals);
  // Columns as wide as the longest name and two blanks, as many as fit in 79; folders in brackets.
  EXPECT_EQ(without_free_space(run_tail(m, "/cdir/w w")),
            header +
                "[.]             [..]            A.TXT           b.txt           Long-Name.text\n"
                "[sub]\n" +
                totals);
  // A pattern, a name without extension (NAME.*), a name that is not there.
  EXPECT_EQ(without_free_space(run_tail(m, "/cdir /w w\\*.TXT")),
            header + "A.TXT  b.txt\n        2 file(s)              6 bytes\nFREE\n");
  EXPECT_EQ(without_free_space(run_tail(m, "/cdir w\\long-name /W")),
            header + "Long-Name.text\n        1 file(s)              7 bytes\nFREE\n");
  EXPECT_EQ(run_tail(m, "/cdir w\\nothing"), header + "File not found\n");
  EXPECT_EQ(run_tail(m, "/cdir nothing\\x"), " Volume in drive C has no label\nPath not found\n");
  EXPECT_EQ(run_tail(m, "/cdir b:"), "Invalid drive specification\n");
  EXPECT_EQ(run_tail(m, "/cdir a b"), "Too many parameters\n");
  EXPECT_TRUE(m.backend.exec_log.empty());
}

// A host name may hold control bytes that the teletype would act on (a line feed, a bell, an
// escape sequence that clears the screen): DIR and COPY show each as '?', so the listing keeps
// its layout and /P its count.
TEST(CommandDir, ControlBytesInNamesShowAsQuestionMarks) {
  pc::TestMachine m;
  mkdir((m.folder() + "/w").c_str(), 0755);
  mkdir((m.folder() + "/to").c_str(), 0755);
  for (const char* name : {"a\x1b[2J.t", "b\nc.t", "d\a.t"})
    m.write_file(std::string("w/") + name, "x");
  set_times(m, {"w/a\x1b[2J.t", "w/b\nc.t", "w/d\a.t", "w", "."});
  std::string header =
      " Volume in drive C has no label\n Directory of " + dos_form(m.folder()) + "\\w\n\n";
  EXPECT_EQ(without_free_space(run_tail(m, "/cdir/w w\\*.t")),
            header + "a?[2J.t  b?c.t    d?.t\n        3 file(s)              3 bytes\nFREE\n");
  EXPECT_EQ(without_free_space(run_tail(m, "/cdir w\\b*.t")),
            header + "b?c.t" + std::string(21, ' ') +
                "1 01-02-27  3:04p\n        1 file(s)              1 bytes\nFREE\n");
  EXPECT_EQ(run_tail(m, "/ccopy w\\*.t to"), "a?[2J.t\nb?c.t\nd?.t\n        3 File(s) copied\n");
  m.type("n");
  EXPECT_EQ(run_tail(m, "/ccopy w\\b*.t to"),
            "b?c.t\nOverwrite b?c.t (Yes/No/All)?N\n        0 File(s) copied\n");
}

// Names are never cut: a long name gets a column of its own, a line always fits in 79
// columns unless one name alone is wider, and the order runs along the rows.
TEST(CommandDir, WideColumnsFollowTheLongestName) {
  struct Case {
    size_t longest;
    size_t columns;
  };
  const Case cases[] = {{1, 13}, {12, 5}, {14, 5}, {15, 4}, {38, 2}, {39, 1}, {79, 1}, {120, 1}};
  for (const Case& c : cases) {
    pc::TestMachine m;
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
      names.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i / 26));
    for (auto& n : names) n = n.substr(0, std::min(n.size(), c.longest));
    names.push_back(std::string(c.longest, 'z'));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& n : names) m.write_file(n, "");
    std::vector<std::string> lines = lines_of(run_tail(m, "/cdir/w"));
    std::vector<std::string> listed;
    for (size_t i = 3; i + 2 < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].size() <= 79 || c.columns == 1) << c.longest << ": " << lines[i];
      std::istringstream words(lines[i]);
      size_t in_line = 0;
      for (std::string w; words >> w; ++in_line) listed.push_back(w);
      if (i + 3 < lines.size()) {
        EXPECT_EQ(in_line, c.columns) << c.longest << ": " << lines[i];
      }
    }
    std::vector<std::string> expected = {"[.]", "[..]"};
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(listed, expected) << c.longest;
  }
}

// /P: a pause before any line since the last one would leave the screen, counting the rows
// a long line wraps into; Ctrl-C at the pause ends the listing.
TEST(CommandDir, PausesOncePerScreenful) {
  const std::string prompt = "Press any key to continue . . .";
  for (size_t name_length : {5, 100}) {
    pc::TestMachine m;
    for (int i = 0; i < 60; ++i) {
      char name[8];
      snprintf(name, sizeof name, "f%02d", i);
      m.write_file(std::string(name) + std::string(name_length - 3, 'x'), "");
    }
    for (int i = 0; i < 20; ++i) m.type(" ");
    std::string printed = run_tail(m, "/cdir/p");
    int rows = 0, pauses = 0;
    for (const std::string& line : lines_of(printed)) {
      int line_rows = static_cast<int>(line.size() / 80) + 1;
      if (line == prompt) {
        EXPECT_GE(rows, 22) << "paused early";
        ++pauses;
        rows = 1;
        continue;
      }
      rows += line_rows;
      EXPECT_LE(rows, 24) << "a line left the screen unseen before " << line.substr(0, 10);
    }
    // 3 header, 62 entries, 2 totals: 67 rows in 24-row pages; twice the rows when wrapped.
    EXPECT_EQ(pauses, name_length == 5 ? 2 : 5) << name_length;
    EXPECT_NE(printed.find("file(s)"), std::string::npos);
    EXPECT_EQ(pc::key_buffer_count() + static_cast<int>(m.backend.keys.size()), 20 - pauses);
  }
  pc::TestMachine m;
  for (int i = 0; i < 40; ++i) m.write_file("f" + std::to_string(i), "");
  m.press(pc::key::ctrl_c);
  std::string printed = run_tail(m, "/cdir/w/p b:") + run_tail(m, "/cdir/p");
  EXPECT_EQ(printed.rfind(prompt + "\n^C\n"), printed.size() - prompt.size() - 4);
  EXPECT_EQ(printed.find("file(s)"), std::string::npos);
}

TEST(CommandDir, TenThousandFiles) {
  pc::TestMachine m;
  ASSERT_EQ(mkdir((m.folder() + "/big").c_str(), 0755), 0);
  for (int i = 0; i < 10000; ++i) {
    int fd = open((m.folder() + "/big/F" + std::to_string(i) + ".DAT").c_str(), O_CREAT | O_WRONLY,
                  0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "12", i % 3), i % 3);
    close(fd);
  }
  ASSERT_EQ(mkdir((m.folder() + "/big/folder").c_str(), 0755), 0);
  std::vector<std::string> lines = lines_of(run_tail(m, "/cdir/w big"));
  size_t names = 0;
  for (size_t i = 3; i + 2 < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    for (std::string w; words >> w;) ++names;
  }
  EXPECT_EQ(names, 10003u);  // with [.], [..] and [folder]
  EXPECT_EQ(lines[lines.size() - 2], "   10,000 file(s)          9,999 bytes");
  EXPECT_EQ(lines[3].substr(0, 3), "[.]");
}

TEST(CommandDir, MappedDrives) {
  pc::TestMachine m;
  lay_out(m, "d/ d/sub/ d/sub/x.txt=abc d/top=1");
  pc::Settings s;
  s.drives = "D=" + m.folder() + "/d";
  pc::machine_reset(s);
  std::vector<std::string> root = lines_of(run_tail(m, "/cdir/w d:"));
  ASSERT_GE(root.size(), 4u);
  EXPECT_EQ(root[1], " Directory of D:\\");
  EXPECT_EQ(root[3], "[sub]  top");  // no "." or ".." at a drive's root
  std::vector<std::string> sub = lines_of(run_tail(m, "/cdir/w D:\\SUB"));
  ASSERT_GE(sub.size(), 4u);
  EXPECT_EQ(sub[0], " Volume in drive D has no label");
  EXPECT_EQ(sub[1], " Directory of D:\\sub");
  EXPECT_EQ(sub[3], "[.]    [..]   x.txt");
  EXPECT_EQ(pc::dos_exec("D:\\COMMAND.COM", "/cdir/w"), 0);
  // ".." never climbs above a mapped drive's root.
  for (const char* up : {"d:\\..", "d:\\sub\\..\\..", "D:..\\..\\"}) {
    std::vector<std::string> lines = lines_of(run_tail(m, std::string("/cdir/w ") + up));
    ASSERT_GE(lines.size(), 4u) << up;
    EXPECT_EQ(lines[1], " Directory of D:\\") << up;
    EXPECT_EQ(lines[3], "[sub]  top") << up;
  }
  EXPECT_EQ(lines_of(run_tail(m, "/cdir/w d:\\sub\\.\\..\\sub"))[1], " Directory of D:\\sub");
  EXPECT_EQ(run_tail(m, "/ccopy d:\\..\\d\\top d:"), "Path not found\n        0 File(s) copied\n");
}

}  // namespace

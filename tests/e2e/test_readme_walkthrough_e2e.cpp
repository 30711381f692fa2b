// The README's walk-through, followed as it stands: its CSV becomes a data folder with its
// own init command, its twinsift command lines find the planted duplicates in the order the
// README gives, its safe Auto Delete marks the records it names, and its export gives back the
// list without them. Every build/, scripts/ and docs/ path the README names exists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/built_programs.h"
#include "e2e/readme_text.h"
#include "support/dupelist.h"
#include "support/process.h"
#include "support/tmux.h"

using namespace e2e;

namespace {

// The first four fields of a CSV row without quotes.
std::string first_four(const std::string& row) {
  size_t at = 0;
  for (int i = 0; i < 4 && at != std::string::npos; ++i) at = row.find(',', at + (i > 0));
  return row.substr(0, at);
}

// The CSV of the walk-through: the fenced block that starts with its header line.
std::string csv_block(const std::string& text) {
  const std::string header = "Last,First,Company,Address1,City,State,Zip\n";
  size_t at = text.find("```\n" + header);
  if (at == std::string::npos) return "";
  at += 4;
  return text.substr(at, text.find("```", at) - at);
}

// The README line holding `part`, without its indentation or its backticks.
std::string command_with(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t at = line.find(part);
    if (at == std::string::npos) continue;
    size_t tick = line.rfind('`', at);
    if (tick != std::string::npos) return line.substr(tick + 1, line.find('`', at) - tick - 1);
    return line.substr(line.find_first_not_of(' '));
  }
  return "";
}

// Runs a command line as a shell does, in folder.
ProcessResult shell(const std::string& line, const std::string& folder) {
  return run_process({"bash", "-c", line}, "", folder);
}

std::vector<int> listed(const std::string& listing) {
  return testsupport::dupelist_records(listing);
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(ReadmeWalkthrough, FromYourOwnCsvToACleanList) {
  const std::string text = readme();
  const std::string csv = csv_block(text);
  ASSERT_FALSE(csv.empty()) << "the walk-through's CSV block";
  TempFolder clone;
  const std::string club = clone.path() + "/club";
  ASSERT_EQ(symlink(TESSALY_BIN_DIR, (clone.path() + "/build").c_str()), 0);
  clone.write("club.csv", csv);

  std::string init = command_with(text, "mailtool init club.csv club");
  ASSERT_EQ(init, "build/tools/mailtool/mailtool init club.csv club");
  ProcessResult r = shell(init, clone.path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name :
       {"MAIL.DAT", "MAIL.KYL", "MAIL.KYC", "MAIL.KYA", "MAIL.KYZ", "PROFILE1.DAT", "TSMAIL.DAT"})
    EXPECT_TRUE(exists(club + "/" + name)) << name;
  EXPECT_EQ(clone.read("club/MAIL.DAT").size(), 7u * 256 + 128) << "6 records";

  // Step 3 and 4: the list pass, then the other selections the README names.
  std::string list = command_with(text, "printf 'L\\r\\r");
  ASSERT_FALSE(list.empty());
  r = shell(list, club);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(listed(clone.read("club/DUPELIST.TXT")), (std::vector<int>{1, 4, 6, 3}));
  struct Other {
    const char* selection;
    const char* keys;
    std::vector<int> records;
  } others[] = {{"MAIL.DAT", "L\r\r\x1b[C\x1b[C\r  ", {}},
                {"MAIL.KYC", "C\r\r\x1b[C\x1b[C\r  ", {2, 5}},
                {"MAIL.KYZ", "Z\r\x1b[C\x1b[C\r  ", {1, 4, 3, 6}}};
  for (const Other& o : others) {
    SCOPED_TRACE(o.selection);
    ASSERT_EQ(
        shell(std::string("build/tools/mailtool/mailtool select ") + o.selection + " --dir club",
              clone.path())
            .status,
        0);
    r = run_process({twinsift}, o.keys, club);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(listed(clone.read("club/DUPELIST.TXT")), o.records);
  }
  EXPECT_NE(text.find("`build/tools/mailtool/mailtool select MAIL.KYC --dir club`"),
            std::string::npos);
  ASSERT_EQ(shell("build/tools/mailtool/mailtool select MAIL.KYL --dir club", clone.path()).status,
            0);

  // Step 5: the zip key's pass with Auto Delete marks records 4 and 6 and lists both groups.
  std::string before = clone.read("club/MAIL.DAT");
  std::string select = command_with(text, "mailtool select MAIL.KYZ");
  ASSERT_EQ(select, "../build/tools/mailtool/mailtool select MAIL.KYZ");
  ASSERT_EQ(shell(select, club).status, 0);
  std::string remove = command_with(text, "printf 'Z\\x1b[C\\r");
  ASSERT_FALSE(remove.empty());
  r = shell(remove, club);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string after = clone.read("club/MAIL.DAT");
  ASSERT_EQ(after.size(), before.size());
  for (int record = 1; record <= 6; ++record) {
    bool deleted = record == 4 || record == 6;
    EXPECT_EQ(after.substr(record * 256 + 237, 4) == "####", deleted) << "record " << record;
  }
  EXPECT_EQ(listed(clone.read("club/DUPELIST.TXT")), (std::vector<int>{1, 4, 3, 6}));
  EXPECT_TRUE(exists(club + "/MAIL.UND"));

  // Step 6: the export without the deleted records.
  std::string exported = command_with(text, "export MAIL.DAT club-clean.csv --no-deleted");
  ASSERT_FALSE(exported.empty());
  r = shell(exported, club);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string back = clone.read("club/club-clean.csv");
  std::vector<std::string> names;
  std::istringstream rows(back);
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) names.push_back(first_four(row));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Baker,Anna,,12 Oak Ave", "Young,Paul,Young Tools,5 Elm St",
                       "Clark,Tom,,7 Birch Ln", "Martin,Lucy,Young Tools,88 Pine Rd"}))
      << back;
}

// Step 3 as a person does it, in an 80 x 25 terminal.
TEST(ReadmeWalkthrough, TheListPassInATerminal) {
  if (!testsupport::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder clone;
  clone.write("club.csv", csv_block(readme()));
  ASSERT_EQ(run_process({mailtool, "init", "club.csv", "club"}, "", clone.path()).status, 0);
  testsupport::TmuxSession t({twinsift}, clone.path() + "/club");
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for_text("Lastname Field")) << t.screen_text();
  // L (Lastname Field), Enter (level 1), Enter (List), Right, Right, Enter (Disk File).
  t.send_text("L");
  ASSERT_TRUE(t.wait_for_text("Duplicate checking level")) << t.screen_text();
  t.send_key("Enter");
  ASSERT_TRUE(t.wait_for_text("What shall I do with duplicates")) << t.screen_text();
  t.send_key("Enter");
  ASSERT_TRUE(t.wait_for_text("Display duplicates where")) << t.screen_text();
  for (const char* key : {"Right", "Right", "Enter"}) t.send_key(key);
  ASSERT_TRUE(t.wait_for_text("Duplicate names in file: DUPELIST.TXT")) << t.screen_text();
  t.send_key("Space");
  ASSERT_TRUE(t.wait_for_text("Done.")) << t.screen_text();
  t.send_key("Space");
  int status = -1;
  ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(listed(clone.read("club/DUPELIST.TXT")), (std::vector<int>{1, 4, 6, 3}));
}

TEST(ReadmeWalkthrough, EveryPathItNamesExists) {
  const std::string text = readme();
  std::regex path(R"((build|scripts|docs|tools|tests|bench|fuzz)/[A-Za-z0-9_./-]*[A-Za-z0-9_])");
  int checked = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
    std::string p = it->str();
    std::string full =
        p.rfind("build/", 0) == 0 ? TESSALY_BIN_DIR + p.substr(5) : TESSALY_SOURCE_DIR "/" + p;
    if (p.rfind("build/textkit", 0) == 0 && !exists(TESSALY_BIN_DIR "/textkit")) continue;
    EXPECT_TRUE(exists(full)) << p;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace

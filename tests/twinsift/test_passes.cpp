// Both passes on small lists with known groups: what is listed, what is deleted (by the four
// Selection Code bytes and nothing else), key order, skipped records, pauses, and damaged
// files that must end the pass cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "lib/io/maillist.h"
#include "lib/io/profile.h"
#include "tests/twinsift/fixture.h"
#include "twinsift/dup.h"
#include "twinsift/listing.h"
#include "twinsift/name_digest.h"
#include "twinsift/state.h"
#include "twinsift/twinsift.h"

using namespace twinsift_test;
using mailbuild::KeyOn;

namespace {

struct pass_options {
  char field;
  int level;
  bool del;
  bool printer = false;
  bool disk = true;
  int writes_until_failure = -1;  // from the start of the pass
};

// Starts the program's state as twinsift does (no banner), chooses the options and runs the
// pass. Returns the run's status.
int run_pass(TwinsiftMachine& m, const pass_options& o) {
  return m.run_fresh([&] {
    ASSERT_EQ(twinsift_start(false), 0);
    ts.options.dup_field = o.field;
    ts.options.dup_level = o.level;
    ts.options.auto_delete = o.del;
    ts.listing.printer = o.printer;
    if (o.disk) {
      ASSERT_EQ(list_disk_open(), 0);
    }
    m.backend.writes_until_failure = o.writes_until_failure;
    twinsift_pass();
  });
}

// The record numbers on line 1 of each DUPELIST.TXT entry, in order.
std::vector<int> listed_records(const std::string& dupelist) {
  std::vector<int> out;
  auto lines = crlf_lines(dupelist);
  for (size_t i = 0; i < lines.size(); i += 5) out.push_back(atoi(lines[i].c_str()));
  return out;
}

TEST(FieldPass, ListModeListsEachGroupInPassOrder) {
  TwinsiftMachine m;
  auto f = write_list(
      m, {person("SMITH", "John"), person("Smithers", "Mary"), person("JONES"),
          person("BROWN", "A"), person("BROWN", "B"), person("BROWN", "C"), person("GREEN")});
  ASSERT_EQ(run_pass(m, {'L', 1, false}), 0);
  // SMITH and Smithers differ at the sixth character: only the three BROWNs form a group.
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);  // List changes nothing
  // Three screen lines and the group's empty line, written over the progress counter.
  EXPECT_EQ(m.row_text(2), "4      BROWN" + std::string(30, ' ') + ",");
  EXPECT_EQ(m.row_text(4), "6      BROWN" + std::string(30, ' ') + ",");
  EXPECT_EQ(m.row_text(5), "");
}

TEST(FieldPass, DupelistEntryFormatWithCrLf) {
  TwinsiftMachine m;
  Entry a = person("SMITH", "John", "1234 Main St", "10027", "ACME");
  a.address2 = "Apt 5";
  a.phone = "212-555-1234";
  a.memo[0] = "VIP";
  Entry b = a;
  b.first = "Jane";
  write_list(m, {a, b});
  ASSERT_EQ(run_pass(m, {'L', 1, false}), 0);
  auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
  auto entry = [&](const std::string& head) {
    return head + "\r\n" + pad("       1234 Main St", 41) + pad("Apt 5", 34) + "\r\n" +
           "       NEW YORK NY, 10027\r\n" + pad("       (212)555-1234", 24) + "      VIP\r\n\r\n";
  };
  std::string expect = entry("1      SMITH, John   ACME") + entry("2      SMITH, Jane   ACME");
  EXPECT_EQ(m.read_file("DUPELIST.TXT"), expect);
}

// A record written by another program may hold 35 characters in a field: the listing cuts
// Address 1 and 2 at 34 in the entries and the last name at 34 on the screen.
TEST(FieldPass, LongFieldsAreCutInTheListing) {
  TwinsiftMachine m;
  const std::string last35(35, 'L'), addr35 = "1" + std::string(34, 'A');
  uint8_t rec[256];
  mailbuild::pack_record(person("X"), rec);
  std::string text = std::string(1, char(40 + 35)) + last35 + "((" + char(40 + 35) + addr35;
  text += std::string(200 - text.size(), '(');
  memcpy(rec, text.data(), 200);
  std::string r(reinterpret_cast<char*>(rec), 256);
  m.write_file("PROFILE1.DAT", mailbuild::profile_image({}));
  m.write_file("MAIL.DAT", mailbuild::mail_file_from_records({r, r}));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.DAT"));
  ASSERT_EQ(run_pass(m, {'L', 1, false}), 0);
  auto lines = crlf_lines(m.read_file("DUPELIST.TXT"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1      " + last35 + ",    ");
  EXPECT_EQ(lines[1], "       " + addr35.substr(0, 34) + std::string(34, ' '));
  EXPECT_EQ(m.row_text(2), "1      " + last35.substr(0, 34) + " ," + addr35);
}

TEST(FieldPass, AutoDeleteLevel1KeepsTheLastOfEachGroup) {
  TwinsiftMachine m;
  auto f = write_list(m, {person("SMITH", "A"), person("SMITH", "B"), person("smith", "C"),
                          person("JONES"), person("WHITE"), person("WHITE")});
  ASSERT_EQ(run_pass(m, {'L', 1, true}), 0);
  // Byte for byte: only the Selection Codes of records 1, 2 and 5 differ.
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, {1, 2, 5}));
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{1, 2, 3, 5, 6}));
  // The deleted records' entries show the marks.
  auto lines = crlf_lines(m.read_file("DUPELIST.TXT"));
  EXPECT_EQ(lines[3].substr(24, 4), "####");
  EXPECT_EQ(lines[13].substr(24, 4), "    ");
}

// Levels 2 and 3 with Auto Delete: dup_pick decides, the survivor stays the comparison record.
TEST(FieldPass, AutoDeleteByPickAtLevels2And3) {
  Entry base = person("SMITH", "John", "12 Oak Ave", "10027", "ACME");
  auto with = [&](auto change) {
    Entry e = base;
    change(e);
    return e;
  };
  struct {
    const char* name;
    char field;
    int level;
    std::vector<Entry> list;
    std::vector<int> deleted;
    uint16_t kept;
  } cases[] = {
      {"earlier zip blank", 'L', 2, {with([](Entry& e) { e.zip = ""; }), base}, {1}, 0},
      {"all agree", 'L', 2, {base, base}, {2}, 0},
      {"companies differ", 'L', 3, {base, with([](Entry& e) { e.company = "OTHER"; })}, {}, 1},
      // the first record survives and stays the comparison record for the third
      {"survivor compared on",
       'A',
       2,
       {base, base, with([](Entry& e) { e.last = "JONES"; })},
       {2, 3},
       0},
      {"later has less", 'C', 3, {base, with([](Entry& e) { e.city = ""; })}, {2}, 0},
  };
  for (auto& c : cases) {
    TwinsiftMachine m;
    auto f = write_list(m, c.list);
    // With no key left, the message's wait ends the run (status 3) after it is shown.
    int status = run_pass(m, {c.field, c.level, true});
    EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, c.deleted)) << c.name;
    EXPECT_EQ(ts.pass.not_deleted, c.kept) << c.name;
    bool message = m.row_text(23).find("1 near duplicates not deleted. ") != std::string::npos;
    EXPECT_EQ(message, c.kept == 1) << c.name;
    EXPECT_EQ(status, c.kept == 1 ? 3 : 0) << c.name;
  }
}

TEST(FieldPass, KeyOrderBringsDuplicatesTogether) {
  TwinsiftMachine m;
  auto f =
      write_list(m, {person("SMITH", "A"), person("JONES"), person("SMITH", "B"), person("ADAMS")},
                 "MAIL.KYL", KeyOn::last);
  ASSERT_EQ(run_pass(m, {'L', 1, true}), 0);
  // Key order ADAMS(4) JONES(2) SMITH A(1) SMITH B(3): record 1 goes.
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, {1}));
  auto lines = crlf_lines(m.read_file("DUPELIST.TXT"));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].substr(0, 7), "1      ");
  EXPECT_EQ(lines[1].substr(0, 7), "3      ");  // key entry number on line 2
  EXPECT_EQ(lines[5].substr(0, 7), "3      ");
  EXPECT_EQ(lines[6].substr(0, 7), "4      ");
  // The screen line carries the key entry number.
  EXPECT_EQ(m.row_text(2).substr(0, 7), "3      ");
  EXPECT_EQ(m.row_text(2).substr(7, 5), "SMITH");
}

// Key files order the records of one key text by the fields the exact levels compare beyond
// it, so a namesake at another address, or a firm's contact elsewhere, never parts a pair that
// agrees on them (in record order they would sort between).
TEST(FieldPass, KeyFilesBringExactDuplicatesTogether) {
  std::vector<Entry> people = {
      person("SMITH", "John", "12 Oak Ave"), person("SMITH", "John", "99 Elm St"),
      person("SMITH", "John", "12 Oak Ave"), person("SMITH", "John", "12 Oak Ave", "10028")};
  std::vector<Entry> firm = {person("SMITH", "Ann", "5 Elm St", "10027", "ACME"),
                             person("JONES", "Bob", "88 Pine Rd", "10027", "ACME"),
                             person("BROWN", "Cy", "5 Elm St", "10027", "ACME"),
                             person("SMITH", "Dan", "5 Elm St", "10027", "ACME")};
  struct Case {
    const char* name;
    const std::vector<Entry>& list;
    const char* key_name;
    KeyOn on;
    char field;
    int level;
    std::vector<int> listed;
  } cases[] = {
      {"last name, level 3", people, "MAIL.KYL", KeyOn::last, 'L', 3, {1, 3}},
      {"company, level 2", firm, "MAIL.KYC", KeyOn::company, 'C', 2, {3, 1, 4}},
      {"company, level 3", firm, "MAIL.KYC", KeyOn::company, 'C', 3, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwinsiftMachine m;
    auto f = write_list(m, c.list, c.key_name, c.on);
    ASSERT_EQ(run_pass(m, {c.field, c.level, false}), 0);
    EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), c.listed);
    // Auto Delete keeps the first of the exact duplicates (all five deciding fields agree).
    TwinsiftMachine again;
    f = write_list(again, c.list, c.key_name, c.on);
    ASSERT_EQ(run_pass(again, {c.field, c.level, true}), 0);
    EXPECT_EQ(again.read_file("MAIL.DAT"),
              with_deleted(f.mail, std::vector<int>(c.listed.begin() + 1, c.listed.end())));
  }
}

TEST(FieldPass, DeletedRecordsAreSkipped) {
  TwinsiftMachine m;
  Entry gone = person("SMITH");
  gone.deleted = true;
  write_list(m, {person("SMITH"), gone, person("JONES"), gone, person("JONES")});
  ASSERT_EQ(run_pass(m, {'L', 1, false}), 0);
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{3, 5}));
}

TEST(FieldPass, OneRecordListsNothing) {
  TwinsiftMachine m;
  auto f = write_list(m, {person("SMITH")});
  ASSERT_EQ(run_pass(m, {'L', 1, true}), 0);
  EXPECT_EQ(m.read_file("DUPELIST.TXT"), "");
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);
}

TEST(FieldPass, KeyPressPausesUntilAnotherKey) {
  TwinsiftMachine m;
  write_list(m, {person("A"), person("B"), person("C")});
  m.type("xy");
  ASSERT_EQ(run_pass(m, {'L', 1, false}), 0);
  EXPECT_NE(m.backend.teletype_log.find("Hit any key to continue "), std::string::npos);
  EXPECT_EQ(m.backend.keys.size(), 0u);
}

// Two different Last Names with one digest: a pass in key order that goes by the digests
// must still read both and compare them.
std::pair<std::string, std::string> names_of_one_digest() {
  std::string first = "AAAAAA";
  uint8_t wanted = name_digest_of(first.c_str());
  for (int n = 1;; ++n) {
    std::string other = "AAAAAA";
    for (int i = 0, v = n; i < 6 && v > 0; ++i, v /= 26)
      other[5 - i] = static_cast<char>('A' + v % 26);
    if (name_digest_of(other.c_str()) == wanted) return {first, other};
  }
}

// In key order a pass on Last Names reads only the records whose neighbours may match; what
// it lists and deletes is what reading every record gives.
TEST(FieldPass, KeyOrderReadsByDigestWithTheSameResults) {
  auto [a, b] = names_of_one_digest();
  ASSERT_NE(a, b);
  Entry gone = person("SMITH");
  gone.deleted = true;
  struct Case {
    const char* name;
    std::vector<Entry> list;
    std::vector<mailbuild::KeyEntry> keys;
    bool del;
    std::vector<int> listed, deleted;
  } cases[] = {
      {"one digest, two names: no pair",
       {person(a), person(b)},
       {{1, "A"}, {2, "A"}},
       false,
       {},
       {}},
      {"one digest, then a true pair",
       {person(a), person(b), person(b, "x")},
       {{1, "A"}, {2, "A"}, {3, "A"}},
       true,
       {2, 3},
       {2}},
      {"a record deleted before the pass parts nothing",
       {person("SMITH"), gone, person("SMITH")},
       {{1, "S"}, {2, "S"}, {3, "S"}},
       true,
       {1, 3},
       {1, 2}},
      {"a record the pass deleted, named again",
       {person("SMITH"), person("SMITH")},
       {{1, "S"}, {2, "S"}, {1, "S"}},
       true,
       {1, 2},
       {1}},
      {"a group across unread records",
       {person("JONES"), person("ADAMS"), person("JONES"), person("BROWN"), person("JONES")},
       {{2, "A"}, {4, "B"}, {1, "J"}, {3, "J"}, {5, "J"}},
       true,
       {1, 3, 5},
       {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwinsiftMachine m;
    auto f = write_list(m, c.list);
    m.write_file("MAIL.KYL", mailbuild::ky_image_from(c.keys, "MAIL.DAT"));
    m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYL"));
    run_pass(m, {'L', 1, c.del});
    EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), c.listed);
    EXPECT_EQ(deleted_records(m.read_file("MAIL.DAT")), c.deleted);
  }
}

// Another program renames a record while the pass in key order is paused: the pass goes by
// the file as it is after the pause, not by what it noted before.
TEST(FieldPass, KeyOrderAfterAPauseSeesTheListAsItIsThen) {
  TwinsiftMachine m;
  // 300 others first, so that the three lie past the window the opening read; key order
  // ADAMS(302) BAKER(303) CLARK(301), then the others.
  std::vector<Entry> list;
  for (int i = 0; i < 300; ++i)
    list.push_back(person(std::string("F") + char('A' + i / 26 % 26) + char('A' + i % 26)));
  for (const char* name : {"CLARK", "ADAMS", "BAKER"}) list.push_back(person(name));
  write_list(m, list, "MAIL.KYL", KeyOn::last);
  std::string path = m.folder() + "/MAIL.DAT";
  bool renamed = false;
  m.backend.on_wait = [&] {
    if (!renamed) {  // CLARK becomes BAKER: the packed Last Name is its length byte, then the
                     // letters
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(301 * 256 + 1);
      f.write("BAKER", 5);
      renamed = true;
    }
    if (m.backend.keys.empty()) m.backend.keys.push_back(' ');
  };
  m.type("p");  // pressed during the pass: it pauses after the first pair
  ASSERT_EQ(run_pass(m, {'L', 1, false}), 0);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{303, 301}));
}

// Zip-key pass, keys A A A B: the first A is kept, the later two deleted; all three listed
// from the file (so the deleted ones show their marks), B never.
TEST(KeyPass, KeepsTheFirstOfEachGroupInKeyOrder) {
  TwinsiftMachine m;
  auto f = write_list(
      m, {person("ONE"), person("TWO"), person("THREE"), person("FOUR"), person("FIVE")});
  std::vector<mailbuild::KeyEntry> keys = {{3, "10027SMI123MJ "},
                                           {1, "10027SMI123MK "},
                                           {5, "10027smi123mx "},
                                           {2, "10027SMI124MJ "},
                                           {4, "99999"}};
  m.write_file("MAIL.KYZ", mailbuild::ky_image_from(keys, "MAIL.DAT"));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYZ"));
  ASSERT_EQ(run_pass(m, {'K', 0, true}), 0);
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, {1, 5}));
  auto lines = crlf_lines(m.read_file("DUPELIST.TXT"));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{3, 1, 5}));
  EXPECT_EQ(lines[1].substr(0, 7), "1      ");  // the entry number
  EXPECT_EQ(lines[3].substr(24, 4), "    ");
  EXPECT_EQ(lines[8].substr(24, 4), "####");
  EXPECT_EQ(lines[13].substr(24, 4), "####");
  // Screen: the lines follow the progress counter, then the group's empty line.
  EXPECT_NE(m.row_text(2).find("3      THREE"), std::string::npos);
  EXPECT_NE(m.row_text(4).find("5      FIVE"), std::string::npos);
  EXPECT_EQ(m.row_text(5), "");
}

// The zip key that hears names: John SMITH and John SMYTH of one ZIP are one group wherever
// they live; Mary Smith there, and John Smith at another ZIP, are not.
TEST(KeyPass, ZipsoundKeyJoinsNamesThatSoundAlike) {
  TwinsiftMachine m;
  auto f =
      write_list(m,
                 {person("SMITH", "John", "12 Oak Ave"), person("Smith", "Mary", "12 Oak Ave"),
                  person("SMYTH", "J.", "9 Elm St"), person("SMITH", "John", "12 Oak Ave", "10028"),
                  person("SMITHE", "Johnny", "12 Oak Avenue")},
                 "MAIL.KYZ", KeyOn::zipsound);
  ASSERT_EQ(run_pass(m, {'K', 0, true}), 0);
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, {3, 5}));
}

TEST(KeyPass, ListModeAndAlreadyDeletedRecords) {
  TwinsiftMachine m;
  Entry gone = person("GONE");
  gone.deleted = true;
  auto f = write_list(m, {person("A"), gone});
  m.write_file("MAIL.KYZ", mailbuild::ky_image_from({{1, "K"}, {2, "K"}}, "MAIL.DAT"));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYZ"));
  ASSERT_EQ(run_pass(m, {'K', 0, false}), 0);
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{1, 2}));
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);
}

// Damaged files end the pass cleanly; nothing but Selection Codes, header and end block is
// written.
TEST(DamagedFiles, KeyEntryPastTheEndEndsThePass) {
  TwinsiftMachine m;
  auto f = write_list(m, {person("SMITH"), person("SMITH"), person("JONES"), person("JONES")});
  m.write_file("MAIL.KYL", mailbuild::ky_image_from(
                               {{1, "S"}, {2, "S"}, {999, "X"}, {3, "J"}, {4, "J"}}, "MAIL.DAT"));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYL"));
  ASSERT_EQ(run_pass(m, {'L', 1, true}), 0);
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, {1}));
}

TEST(DamagedFiles, ZipKeyEntriesPastTheEndAreNotListedOrDeleted) {
  TwinsiftMachine m;
  auto f = write_list(m, {person("A"), person("B")});
  m.write_file("MAIL.KYZ",
               mailbuild::ky_image_from({{1, "K"}, {999, "K"}, {0, "K"}, {2, "K"}, {65535, "K"}},
                                        "MAIL.DAT"));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYZ"));
  ASSERT_EQ(run_pass(m, {'K', 0, true}), 0);
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, {2}));
  EXPECT_EQ(listed_records(m.read_file("DUPELIST.TXT")), (std::vector<int>{1, 2}));
}

// A key file that names one record more than once must never cost the list that record.
TEST(DamagedFiles, RepeatedKeyEntriesNeverDeleteTheKeptRecord) {
  struct {
    const char* name;
    char field;
    std::vector<mailbuild::KeyEntry> keys;
    std::vector<int> deleted;
  } cases[] = {
      {"field pass, twice in a row", 'L', {{1, "S"}, {1, "S"}, {2, "J"}}, {}},
      {"zip key, twice in a row", 'K', {{1, "S"}, {1, "S"}, {2, "J"}}, {}},
      {"zip key, kept one again later", 'K', {{1, "S"}, {2, "S"}, {1, "S"}}, {2}},
  };
  for (auto& c : cases) {
    TwinsiftMachine m;
    auto f = write_list(m, {person("SMITH"), person("JONES")});
    m.write_file("MAIL.KYZ", mailbuild::ky_image_from(c.keys, "MAIL.DAT"));
    m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYZ"));
    ASSERT_EQ(run_pass(m, {c.field, 1, true}), 0) << c.name;
    EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(f.mail, c.deleted)) << c.name;
  }
}

TEST(DamagedFiles, TruncatedMailFileIsRefusedUntouched) {
  TwinsiftMachine m;
  auto f = write_list(m, {person("SMITH"), person("SMITH"), person("SMITH"), person("SMITH")});
  // Cut in the middle of record 3: no end block, the header still counts five records.
  std::string cut = f.mail.substr(0, 3 * 256 + 100);
  m.write_file("MAIL.DAT", cut);
  m.run_fresh([] { twinsift_start(false); });  // no key: the warning stays up
  EXPECT_EQ(m.read_file("MAIL.DAT"), cut);
  bool shown = false;
  for (const std::string& row : m.screen_text())
    shown = shown || row.find("Damaged mail file MAIL.DAT") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST(DamagedFiles, FailingWriteIsReportedAndThePassGoesOn) {
  TwinsiftMachine m;
  write_list(m, {person("SMITH"), person("SMITH"), person("JONES"), person("JONES")});
  m.type("abcdefghi");  // for the messages; the pass's pause takes two keys after each record
  run_pass(m, {'L', 1, true, true, false, 0});
  EXPECT_NE(m.backend.teletype_log.find("Disk write error. "), std::string::npos);
  // Both groups still reach the printer.
  EXPECT_NE(m.backend.printer_log.find("3      JONES"), std::string::npos);
  EXPECT_NE(m.backend.printer_log.find("4      JONES"), std::string::npos);
}

TEST(DamagedFiles, FailingDupelistIsReportedOnceAndTheListingGoesOn) {
  TwinsiftMachine m;
  write_list(m, {person("SMITH"), person("SMITH")});
  // One key for each report (the file, then the header at close), two for the pass's pause.
  m.type("abcd");
  EXPECT_EQ(run_pass(m, {'L', 1, false, false, true, 0}), 0);
  const std::string& log = m.backend.teletype_log;
  size_t first = log.find("Disk write error. ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find("Disk write error. ", first + 1), std::string::npos);  // the header's
  EXPECT_NE(log.find("2      SMITH"), std::string::npos);  // the screen listing went on
  EXPECT_EQ(m.read_file("DUPELIST.TXT"), "");
}

}  // namespace

// A machine made after a pass starts as the program starts: nothing of the pass (options,
// group state, output switches, the open list, the loaded profile) carries over.
TEST(TwinsiftMachine, StartsWithTheStateOfAPreviousPassCleared) {
  {
    TwinsiftMachine m;
    write_list(m, {person("BROWN", "A"), person("BROWN", "B"), person("BROWN", "C")});
    ASSERT_EQ(m.run([&] {
      ASSERT_EQ(twinsift_start(false), 0);
      ts.options.dup_field = 'L';
      ts.options.dup_level = 1;
      ts.options.auto_delete = true;
      ts.listing.printer = true;
      ASSERT_EQ(list_disk_open(), 0);
      twinsift_pass();
      ts.pass.in_group = ts.pass.matched = true;  // as a pass cut off mid-group leaves them
      ts.pass.not_deleted = 7;
      ts.listing.screen_lines = 9;
    }),
              0);
    ASSERT_NE(prof.profile.system_date, 0);
  }
  TwinsiftMachine fresh;
  EXPECT_EQ(ts.options.dup_field, dup_none);
  EXPECT_EQ(ts.options.dup_level, 0);
  EXPECT_FALSE(ts.options.auto_delete);
  EXPECT_FALSE(ts.pass.in_group);
  EXPECT_FALSE(ts.pass.matched);
  EXPECT_EQ(ts.pass.not_deleted, 0);
  EXPECT_EQ(ts.pass.dup_prev.record, 0);
  EXPECT_FALSE(ts.listing.printer);
  EXPECT_FALSE(ts.listing.disk);
  EXPECT_EQ(ts.listing.disk_fd, -1);
  EXPECT_EQ(ts.listing.screen_lines, 0);
  EXPECT_EQ(mail_ctx.mail_file.fd, -1);
  EXPECT_EQ(mail_ctx.next_record, 1);
  EXPECT_EQ(prof.profile.system_date, 0);
}

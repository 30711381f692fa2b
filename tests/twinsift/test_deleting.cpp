// Deleting in step with the listing and the undo journal: the order of the host writes, the
// journal's lines, failures at the host itself (full disk, I/O error) at every file and place
// of a pass, read errors, another program writing during a paused pass, and outputs that are
// the mail or key file under another name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "lib/format/undo_journal.h"
#include "lib/io/maillist.h"
#include "pc/machine.h"
#include "tests/twinsift/fixture.h"
#include "twinsift/dup.h"
#include "twinsift/listing.h"
#include "twinsift/twinsift.h"

using namespace twinsift_test;
namespace fs = std::filesystem;

namespace {

// n pairs of duplicates (PRkkkk twice, k = 0 .. n-1, n at most 10,000: the rules compare six
// letters): level 1 on the last name deletes the first record of each pair, records 1, 3, 5 ...
std::vector<Entry> pairs(int n) {
  std::vector<Entry> out;
  for (int k = 0; k < n; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "PR%04d", k);
    out.push_back(person(name, "A"));
    out.push_back(person(name, "B"));
  }
  return out;
}

// Every wait for a key gets one (the reports and "Hit any key"), while a pass never finds a
// key pressed: it is never paused.
void answer_every_wait(TwinsiftMachine& m) {
  m.backend.on_wait = [&m] {
    if (m.backend.keys.empty()) m.backend.keys.push_back(' ');
  };
}

// A whole Auto Delete (or List) run from the main menu: Lastname Field, level 1, Disk File.
// at_menu, when given, runs while the program waits at its main menu, as another program.
int run_program(TwinsiftMachine& m, bool auto_delete = true,
                std::function<void()> at_menu = nullptr) {
  m.type("L\r");
  if (auto_delete) m.press(pc::key::right);
  m.type("\r");
  m.press(pc::key::right);
  m.press(pc::key::right);
  m.type("\r");
  answer_every_wait(m);
  if (at_menu) {
    m.backend.on_wait = [&m, at_menu, first = true]() mutable {
      if (first) at_menu();
      first = false;
      if (m.backend.keys.empty()) m.backend.keys.push_back(' ');
    };
  }
  return m.run_fresh([] {
    char name[] = "twinsift", arg[] = "x";
    char* argv[] = {name, arg, nullptr};
    twinsift_main(2, argv);
  });
}

std::vector<int> listed(const std::string& dupelist) {
  std::vector<int> out;
  auto lines = crlf_lines(dupelist);
  for (size_t i = 0; i + 4 < lines.size(); i += 5) out.push_back(atoi(lines[i].c_str()));
  return out;
}

// A journal line without its seal; "" when the seal is missing or does not match.
std::string unsealed(const std::string& line) {
  return undo_seal_matches(line.data(), line.size()) ? line.substr(0, line.size() - 9) : "";
}

// The record numbers of the journal's deletion lines, its pass lines, and the lines that
// are neither (a cut line, a broken seal).
struct journal_view {
  std::vector<int> records;
  int passes = 0;
  int damaged = 0;
};
journal_view read_journal(const std::string& text) {
  journal_view j;
  for (const std::string& line : crlf_lines(text)) {
    std::string body = unsealed(line);
    undo_entry e;
    if (body.rfind(undo_pass_tag, 0) == 0)
      ++j.passes;
    else if (undo_parse_entry(body.c_str(), e))
      j.records.push_back(e.record);
    else
      ++j.damaged;
  }
  return j;
}

// What must hold after any pass, however it ended: only Selection Codes changed (and the
// header's count_at_open), and every record marked in the file is listed and in the journal.
void expect_in_step(const TwinsiftMachine& m, const std::string& before) {
  std::string after = m.read_file("MAIL.DAT");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    size_t in_record = i % 256;
    bool allowed = i == 9 || i == 10 || (i >= 256 && in_record >= 237 && in_record < 241);
    if (!allowed) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  std::vector<int> l = listed(m.read_file("DUPELIST.TXT"));
  std::vector<int> j = read_journal(m.read_file("MAIL.UND")).records;
  std::set<int> in_listing(l.begin(), l.end()), in_journal(j.begin(), j.end());
  for (size_t r = 1; (r + 1) * 256 <= after.size(); ++r) {
    if (after.compare(r * 256 + 237, 4, before, r * 256 + 237, 4) == 0) continue;
    EXPECT_EQ(after.substr(r * 256 + 237, 4), "####");
    EXPECT_TRUE(in_listing.count(static_cast<int>(r))) << "record " << r << " deleted, not listed";
    EXPECT_TRUE(in_journal.count(static_cast<int>(r)))
        << "record " << r << " deleted, not in the journal";
  }
}

// Where each line of a CR LF text starts, and the line.
std::vector<std::pair<size_t, std::string>> placed_lines(const std::string& text) {
  std::vector<std::pair<size_t, std::string>> out;
  size_t at = 0;
  for (const std::string& line : crlf_lines(text)) {
    out.emplace_back(at, line);
    at += line.size() + 2;
  }
  return out;
}

// Every host call of a pass in order, and for a deleted record where its listing entry
// (the "####" of line 4) and its journal line lie in their files.
struct host_log {
  std::vector<pc::HostIo> calls;
  // The first call that wrote to file the bytes [from, to), or -1.
  int first_write(const std::string& file, int64_t from, int64_t to) const {
    for (size_t i = 0; i < calls.size(); ++i) {
      const pc::HostIo& c = calls[i];
      if (c.call == pc::HostCall::write && c.file == file && c.offset <= from &&
          c.offset + static_cast<int64_t>(c.count) >= to)
        return static_cast<int>(i);
    }
    return -1;
  }
  // The first sync of file after call i, or -1.
  int sync_after(const std::string& file, int i) const {
    for (size_t k = static_cast<size_t>(i) + 1; i >= 0 && k < calls.size(); ++k)
      if (calls[k].call == pc::HostCall::sync && calls[k].file == file) return static_cast<int>(k);
    return -1;
  }
  int count(pc::HostCall call, const std::string& file) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const pc::HostIo& c) {
      return c.call == call && c.file == file;
    }));
  }
};

// For every deleted record: its listing entry and its journal line were written and flushed
// to the disk before the record's write, which wrote its four Selection Code bytes alone; and
// the flushes come one a batch (a batch holds up to 1,024, or what 50 ms of the pass
// deleted), not one a deletion: 5,000 deletions make several batches.
TEST(Deleting, EveryRecordsEntryAndJournalLineAreOnTheDiskBeforeItsMark) {
  TwinsiftMachine m;
  write_list(m, pairs(5000));
  host_log log;
  m.backend.on_host_io = [&](const pc::HostIo& io) { log.calls.push_back(io); };
  run_program(m);
  std::string mail = m.read_file("MAIL.DAT");
  std::vector<int> deleted = deleted_records(mail);
  ASSERT_EQ(deleted.size(), 5000u);
  std::map<int, std::pair<int64_t, int64_t>> entry_of, line_of;  // record: [from, to) in the file
  auto listing = placed_lines(m.read_file("DUPELIST.TXT"));
  for (size_t i = 0; i + 3 < listing.size(); i += 5)
    entry_of[atoi(listing[i].second.c_str())] = {static_cast<int64_t>(listing[i].first),
                                                 static_cast<int64_t>(listing[i + 4].first + 2)};
  for (const auto& [at, line] : placed_lines(m.read_file("MAIL.UND"))) {
    undo_entry e;
    if (undo_parse_entry(unsealed(line).c_str(), e))
      line_of[e.record] = {static_cast<int64_t>(at), static_cast<int64_t>(at + line.size() + 2)};
  }
  int out_of_order = 0;
  for (int r : deleted) {
    SCOPED_TRACE("record " + std::to_string(r));
    ASSERT_TRUE(entry_of.count(r) && line_of.count(r));
    int64_t select = static_cast<int64_t>(r) * 256 + 237;
    int mark = log.first_write("MAIL.DAT", select, select + 4);
    ASSERT_GE(mark, 0);
    EXPECT_EQ(log.calls[mark].offset, select);
    EXPECT_EQ(log.calls[mark].count, 4u);
    int entry = log.first_write("DUPELIST.TXT", entry_of[r].first, entry_of[r].second);
    int line = log.first_write("MAIL.UND", line_of[r].first, line_of[r].second);
    int entry_synced = log.sync_after("DUPELIST.TXT", entry),
        line_synced = log.sync_after("MAIL.UND", line);
    bool in_order = entry >= 0 && line >= 0 && entry_synced >= 0 && line_synced >= 0 &&
                    entry_synced < mark && line_synced < mark;
    out_of_order += !in_order;
  }
  EXPECT_EQ(out_of_order, 0);
  for (const char* file : {"DUPELIST.TXT", "MAIL.UND"}) {
    EXPECT_GE(log.count(pc::HostCall::sync, file), 2) << file;
    EXPECT_LE(log.count(pc::HostCall::sync, file), 100) << file;  // a batch is full or 50 ms old
  }
  // The pass line reached the host before any listing entry did.
  int pass_line = log.first_write("MAIL.UND", 0, 1);
  int first_entry = log.first_write("DUPELIST.TXT", 0, 1);
  EXPECT_GE(pass_line, 0);
  EXPECT_LT(pass_line, first_entry);
}

TEST(Deleting, JournalHoldsASealedPassLineAndTheOriginalSelectionCodes) {
  TwinsiftMachine m;
  auto entries = pairs(2);
  entries[0].select = "AB12";
  write_list(m, entries);
  // An earlier pass whose last line a full disk cut short, without its line end.
  m.write_file("MAIL.UND", "TWINSIFT PASS 1 JAN 88 MAIL.DAT\r\n9 41414141 0000");
  std::string before = m.read_file("MAIL.DAT");
  run_program(m);
  std::string journal = m.read_file("MAIL.UND");
  auto lines = crlf_lines(journal);
  ASSERT_EQ(lines.size(), 5u) << journal;
  EXPECT_EQ(lines[1], "9 41414141 0000");  // the cut line ends there; the pass starts anew
  std::string pass = unsealed(lines[2]);
  EXPECT_EQ(pass.rfind("TWINSIFT PASS ", 0), 0u) << lines[2];
  EXPECT_NE(pass.find(" MAIL.DAT"), std::string::npos);
  undo_entry e;
  ASSERT_TRUE(undo_parse_entry(unsealed(lines[3]).c_str(), e)) << lines[3];
  EXPECT_EQ(e.record, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(e.select), 4), "AB12");
  EXPECT_EQ(e.fingerprint, undo_fingerprint(reinterpret_cast<const uint8_t*>(before.data()) + 256));
  ASSERT_TRUE(undo_parse_entry(unsealed(lines[4]).c_str(), e)) << lines[4];
  EXPECT_EQ(e.record, 3);
  // List alone writes no journal.
  TwinsiftMachine list;
  write_list(list, pairs(2));
  run_program(list, false);
  EXPECT_FALSE(list.file_exists("MAIL.UND"));
}

// The journal is named after the mail file as the host has it, whatever case the selection
// gives: mailtool undo looks for DEMO.UND beside DEMO.DAT.
TEST(Deleting, JournalFollowsTheHostNameOfTheMailFile) {
  TwinsiftMachine m;
  write_list(m, pairs(2));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("mail.dat"));
  run_program(m);
  EXPECT_EQ(read_journal(m.read_file("MAIL.UND")).records, (std::vector<int>{1, 3}));
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(m.folder()))
    names.push_back(f.path().filename().string());
  EXPECT_EQ(std::count(names.begin(), names.end(), "MAIL.UND"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "mail.UND"), 0);
}

// The records whose DUPELIST.TXT entry shows them deleted ("####" on line 4).
std::set<int> listed_as_deleted(const std::string& dupelist) {
  std::set<int> out;
  auto lines = crlf_lines(dupelist);
  for (size_t i = 0; i + 4 < lines.size(); i += 5)
    if (lines[i + 3].compare(24, 4, "####") == 0) out.insert(atoi(lines[i].c_str()));
  return out;
}

// Every record the listing shows deleted is deleted in the file (when no kill came between).
void expect_listing_true(const TwinsiftMachine& m) {
  std::vector<int> deleted = deleted_records(m.read_file("MAIL.DAT"));
  std::set<int> gone(deleted.begin(), deleted.end());
  int untrue = 0;
  for (int r : listed_as_deleted(m.read_file("DUPELIST.TXT"))) untrue += !gone.count(r);
  EXPECT_EQ(untrue, 0) << "entries showing #### for records not deleted";
}

// A host failure at each file and place of a pass, as a full disk and as an I/O error: it is
// reported ("Disk write error. ") before "Done. ", the files stay in step, and the listing
// shows deleted only what was deleted. A failure in a batch's listing entries or journal
// lines leaves the batch's records as they were.
TEST(Deleting, HostWriteFailuresAreSaidAndLoseNothing) {
  struct Place {
    const char* what;
    const char* file;
    pc::HostCall call;
    int64_t from, to;
    bool deletes_some;
  };
  const int groups = 400;  // the listing passes 64 KB
  const int64_t mail_end = (2 * groups + 1) * 256;
  const pc::HostCall write = pc::HostCall::write, sync = pc::HostCall::sync;
  const Place places[] = {
      {"the listing, all of it", "DUPELIST.TXT", write, 0, INT64_MAX, false},
      {"the listing past its first window", "DUPELIST.TXT", write, 65536, INT64_MAX, false},
      {"the listing's flush to the disk", "DUPELIST.TXT", sync, 0, INT64_MAX, false},
      {"a mail record mid-pass", "MAIL.DAT", write, 201 * 256, 202 * 256, true},
      {"the header", "MAIL.DAT", write, 0, 13, true},
      {"the end block", "MAIL.DAT", write, mail_end, mail_end + 128, true},
      {"the journal", "MAIL.UND", write, 0, INT64_MAX, false},
      {"the journal past its pass line", "MAIL.UND", write, 60, INT64_MAX, false},
      {"the journal's flush to the disk", "MAIL.UND", sync, 0, INT64_MAX, false},
  };
  for (const Place& p : places) {
    for (int error : {ENOSPC, EIO}) {
      SCOPED_TRACE(std::string(p.what) + (error == EIO ? ", I/O error" : ", full disk"));
      TwinsiftMachine m;
      write_list(m, pairs(groups));
      std::string before = m.read_file("MAIL.DAT");
      m.backend.host_faults.push_back({p.file, p.call, error, p.from, p.to});
      run_program(m);
      const std::string& log = m.backend.teletype_log;
      size_t said = log.find("Disk write error. ");
      ASSERT_NE(said, std::string::npos);
      EXPECT_LT(said, log.rfind("Done. "));
      // The run fails, naming the file.
      bool named = false;
      for (const std::string& n : pc::noted_failures())
        named = named || n.find(p.file) != std::string::npos;
      EXPECT_TRUE(named);
      expect_in_step(m, before);
      if (std::string(p.file) != "DUPELIST.TXT") expect_listing_true(m);
      EXPECT_EQ(m.read_file("MAIL.DAT") != with_deleted(before, {}), p.deletes_some);
    }
  }
}

// A journal that another program holds (a pass in another session, mailtool undo): no record
// is deleted and none is listed as deleted.
TEST(Deleting, JournalHeldElsewhereDeletesNothingAndListsNothingDeleted) {
  TwinsiftMachine m;
  write_list(m, pairs(20));
  std::string before = m.read_file("MAIL.DAT");
  m.write_file("MAIL.UND", "");
  int held = open((m.folder() + "/MAIL.UND").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  run_program(m);
  close(held);
  EXPECT_NE(m.backend.teletype_log.find("Can't create undo file MAIL.UND"), std::string::npos);
  EXPECT_EQ(m.read_file("MAIL.DAT"), with_deleted(before, {}));
  EXPECT_EQ(m.read_file("MAIL.UND"), "");
  EXPECT_EQ(listed(m.read_file("DUPELIST.TXT")).size(), 40u);  // listed, each as it is
  EXPECT_TRUE(listed_as_deleted(m.read_file("DUPELIST.TXT")).empty());
}

// The listing written in full only at its close (List): a failure there is said too.
TEST(Deleting, FailedCloseOfTheListingIsSaid) {
  TwinsiftMachine m;
  write_list(m, pairs(2));
  m.backend.host_faults.push_back({"DUPELIST.TXT", pc::HostCall::write, ENOSPC});
  run_program(m, false);
  const std::string& log = m.backend.teletype_log;
  ASSERT_NE(log.find("Disk write error. "), std::string::npos);
  EXPECT_LT(log.find("Disk write error. "), log.rfind("Done. "));
}

TEST(Deleting, ReadErrorEndsThePassWhereItHappens) {
  TwinsiftMachine m;
  write_list(m, pairs(400));
  std::string before = m.read_file("MAIL.DAT");
  // Record 300 lies in the second 64 KB window of the file.
  m.backend.host_faults.push_back({"MAIL.DAT", pc::HostCall::read, EIO, 300 * 256, 301 * 256});
  run_program(m);
  const std::string& log = m.backend.teletype_log;
  ASSERT_NE(log.find("Disk read error. "), std::string::npos);
  EXPECT_LT(log.find("Disk read error. "), log.rfind("Done. "));
  expect_in_step(m, before);
  std::vector<int> l = listed(m.read_file("DUPELIST.TXT"));
  ASSERT_FALSE(l.empty());
  EXPECT_LT(l.back(), 300);  // nothing from the bad place on
}

// Another program changes every record's memo while the pass is paused: after the pass every
// change is still there, in the records the pass deleted too.
TEST(Deleting, OutsideWriterDuringAPausedPassKeepsItsChanges) {
  TwinsiftMachine m;
  write_list(m, pairs(100));
  std::string path = m.folder() + "/MAIL.DAT";
  bool edited = false;
  m.backend.on_wait = [&] {
    // The keys typed ahead answer the menus; the first wait without one is the pass's pause.
    if (!edited && m.backend.keys.empty()) {  // edit the memo area of every record (bytes 190-199)
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      for (int r = 1; r <= 200; ++r) {
        f.seekp(r * 256 + 190);
        f.write("OUTSIDE!!!", 10);
      }
      edited = true;
    }
    if (m.backend.keys.empty()) m.backend.keys.push_back(' ');
  };
  m.type("L\r");
  m.press(pc::key::right);
  m.type("\r");
  m.press(pc::key::right);
  m.press(pc::key::right);
  m.type("\r ");
  m.type("p");  // pressed during the pass: it pauses at the first record
  m.run_fresh([] {
    char name[] = "twinsift", arg[] = "x";
    char* argv[] = {name, arg, nullptr};
    twinsift_main(2, argv);
  });
  ASSERT_TRUE(edited);
  std::string after = m.read_file("MAIL.DAT");
  std::vector<int> deleted = deleted_records(after);
  EXPECT_EQ(deleted.size(), 100u);
  // A deletion writes its four Selection Code bytes alone: the records it deleted keep the
  // change too.
  int reverted = 0;
  for (int r = 1; r <= 200; ++r)
    if (after.compare(r * 256 + 190, 10, "OUTSIDE!!!") != 0) ++reverted;
  EXPECT_EQ(reverted, 0);
}

// Another program changes the mail file while twinsift waits at its main menu: emptied, cut,
// appended to, its header changed, or another file put in its place. Neither a List nor an
// Auto Delete pass writes anything more to it: the file stays as the other program left it,
// the screen says so and the run fails with the reason.
TEST(Deleting, AListChangedBySomeoneElseIsNeverWrittenOver) {
  struct Case {
    const char* what;
    std::string (*change)(const std::string& list);  // the file the other program leaves
    bool replaced;  // put in place under the name, the opened file renamed away
  } cases[] = {
      {"emptied", [](const std::string&) { return std::string(); }, false},
      {"cut in half", [](const std::string& l) { return l.substr(0, l.size() / 2); }, false},
      {"appended to",
       [](const std::string& l) {
         return l.substr(0, l.size() - 128) + l.substr(256, 512) + std::string(128, '\x1a');
       },
       false},
      {"its header changed",
       [](const std::string& l) { return l.substr(0, 11) + "ZZ" + l.substr(13); }, false},
      {"replaced", [](const std::string& l) { return l; }, true},
  };
  for (const Case& c : cases) {
    for (bool auto_delete : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (auto_delete ? ", Auto Delete" : ", List"));
      TwinsiftMachine m;
      write_list(m, pairs(100));
      std::string left = c.change(m.read_file("MAIL.DAT"));
      std::string path = m.folder() + "/MAIL.DAT";
      run_program(m, auto_delete, [&] {
        if (c.replaced) fs::rename(path, m.folder() + "/OLD.DAT");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << left;
      });
      EXPECT_TRUE(m.read_file("MAIL.DAT") == left) << "the mail file was written";
      EXPECT_NE(m.backend.teletype_log.find("Mail file MAIL.DAT was changed by another program"),
                std::string::npos);
      bool noted = false;
      for (const std::string& n : pc::noted_failures())
        noted = noted || n.find("MAIL.DAT: changed by another program") == 0;
      EXPECT_TRUE(noted);
      expect_listing_true(m);
    }
  }
}

// DUPELIST.TXT, the undo journal or the printer target as the mail or key file under another
// name (hard link, symbolic link): nothing of the list is touched.
TEST(Deleting, OutputsThatAreTheInputsUnderAnotherName) {
  struct Case {
    const char* what;
    const char* output;
    const char* input;
    bool symbolic;
    const char* said;
  } cases[] = {
      {"listing hard-linked to the mail file", "DUPELIST.TXT", "MAIL.DAT", false,
       "Can't create file"},
      {"listing linked to the mail file", "DUPELIST.TXT", "MAIL.DAT", true, "Can't create file"},
      {"listing hard-linked to the key file", "DUPELIST.TXT", "MAIL.KYL", false,
       "Can't create file"},
      {"listing linked to the key file", "DUPELIST.TXT", "MAIL.KYL", true, "Can't create file"},
      {"journal hard-linked to the mail file", "MAIL.UND", "MAIL.DAT", false,
       "Can't create undo file MAIL.UND"},
      {"journal linked to the key file", "MAIL.UND", "MAIL.KYL", true,
       "Can't create undo file MAIL.UND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwinsiftMachine m;
    auto f = write_list(m, pairs(3), "MAIL.KYL");
    std::string in = m.folder() + "/" + c.input, out = m.folder() + "/" + c.output;
    if (c.symbolic)
      fs::create_symlink(in, out);
    else
      fs::create_hard_link(in, out);
    run_program(m);
    EXPECT_NE(m.backend.teletype_log.find(c.said), std::string::npos);
    EXPECT_EQ(m.read_file("MAIL.DAT").substr(256), f.mail.substr(256));
    EXPECT_EQ(m.read_file("MAIL.KYL"), f.key);
  }
  // The printer target.
  for (const char* input : {"MAIL.DAT", "MAIL.KYL"}) {
    SCOPED_TRACE(input);
    TwinsiftMachine m;
    m.backend.printer_to_log = false;
    m.backend.status_of_printer = -1;
    auto f = write_list(m, pairs(3), "MAIL.KYL");
    fs::create_hard_link(m.folder() + "/" + input, m.folder() + "/PRN.TXT");
    m.type("L\r\r");
    answer_every_wait(m);
    m.backend.on_wait = [&m] {
      if (m.backend.keys.empty())
        m.backend.keys.push_back(pc::key::esc);  // the printer check's boxes
    };
    m.run_fresh([] {
      char name[] = "twinsift", arg[] = "x";
      char* argv[] = {name, arg, nullptr};
      twinsift_main(2, argv);
    });
    EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);
    EXPECT_EQ(m.read_file("MAIL.KYL"), f.key);
  }
}

}  // namespace

// The current mail list: the selection file, opening the mail file directly or through KY,
// KYZ and KX key files, the refused and damaged files, stepping in file and key order, and
// the header bar's file information.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "lib/dialogue/mail_opening.h"
#include "lib/io/maillist.h"
#include "lib/io/profile.h"
#include "pc/host/test_backend.h"
#include "tests/support/suite_machine.h"
#include "tools/mailtool/mailbuild.h"

namespace {

using mailbuild::Entry;
using mailbuild::KeyEntry;

// The city, state and ZIP are the same for everybody, because the tests tell records apart by last
// name alone.
Entry person(const std::string& last, const std::string& first = "", bool deleted = false) {
  Entry e;
  e.last = last;
  e.first = first;
  e.city = "NEW YORK";
  e.state = "NY";
  e.zip = "10027";
  e.deleted = deleted;
  return e;
}

// The key entries in the tests below count on this order: SMITH is record 1, JONES 2 and BROWN 3.
std::vector<Entry> three() { return {person("SMITH", "John"), person("JONES"), person("BROWN")}; }

// Each test gets a machine of its own with its own folder. Files are written before run, the body
// calls the mail functions on mail_ctx, and result or a local string carries what it found out to
// the checks.
struct MailTest : ::testing::Test {
  LibraryMachine m;
  // No test expects 99, so a body that stops before its call is noticed.
  int result = 99;
  // Runs body after a fresh start (profile date 15 JAN 88); returns the run's status.
  int run(const std::function<void()>& body) {
    return m.run_fresh([&] {
      prof.profile.system_date = 32156;
      body();
    });
  }
  // The records go to MAIL.DAT whatever the selection names. A test that selects a key file writes
  // that file itself.
  void files(const std::string& selection, const std::string& mail) {
    m.write_file("TSMAIL.DAT", mailbuild::selection_image(selection));
    m.write_file("MAIL.DAT", mail);
  }
  // The last names of the records mail_next gives, in order.
  std::vector<std::string> walk(bool skip) {
    // Any result but 1 ends the walk, so the end of the list and a failure look the same here. The
    // limit of 100 names keeps a list that starts over from running forever; it is tested after
    // mail_next, so one more record is taken by then.
    std::vector<std::string> names;
    while (mail_next(skip) == 1 && names.size() < 100) names.push_back(mail_ctx.cur.last_name);
    return names;
  }
  // Looks at one row at a time, so the text must stand on a single row to be found.
  bool screen_shows(const std::string& text) {
    for (const std::string& row : m.screen_text())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
};

using Names = std::vector<std::string>;

TEST_F(MailTest, MissingSelectionFileIsCreatedEmpty) {
  // The key answers the warning, so mail_open can return its -1.
  m.press(pc::key::enter);
  run([&] { result = mail_open(); });
  EXPECT_EQ(result, -1);
  std::string s = m.read_file("TSMAIL.DAT");
  // The header and eight records of 64 bytes, with 128 bytes more after them.
  ASSERT_EQ(s.size(), 64u * 9 + 128);
  EXPECT_EQ(s[3], 9);  // eight zero records after the header
  EXPECT_EQ(s.substr(64, 64 * 8), std::string(64 * 8, '\0'));
  // The warning waits for a key; with none left it stays on the screen.
  EXPECT_NE(run([&] { mail_open(); }), 0);
  EXPECT_TRUE(screen_shows("No mail file selected"));
}

TEST_F(MailTest, SelectionRecordsAreTakenAt64BytesAtMost) {
  // The records are longer than the 64 bytes taken of a name, so reading them whole would run past
  // that limit.
  std::vector<std::string> recs(9, std::string(100, '\0'));
  recs[0] = std::string(100, 'A');  // no NUL at all
  recs[1] = "SECOND";
  recs[8] = "NINTH";
  m.write_file("TSMAIL.DAT", mailbuild::record_file_image(100, recs));
  run([&] { result = sel_load(); });
  EXPECT_EQ(result, 1);
  // Making a string of the buffer also proves that a NUL was put after the 64 characters, as the
  // record has none.
  EXPECT_EQ(std::string(mail_ctx.sel[0]), std::string(64, 'A'));
  EXPECT_STREQ(mail_ctx.sel[1], "SECOND");
  EXPECT_STREQ(mail_ctx.sel[8], "NINTH");
}

TEST_F(MailTest, DamagedSelectionFileIsNeitherUsedNorReplaced) {
  // Sets the record size in bytes 1 and 2 to zero and leaves the name itself intact.
  std::string damaged = mailbuild::selection_image("MAIL.DAT").replace(1, 2, "\0\0", 2);
  m.write_file("TSMAIL.DAT", damaged);
  m.write_file("MAIL.DAT", mailbuild::mail_file_image(three()));
  // No key is waiting, so the warning keeps the run from ending normally and stays on the screen
  // for the check below.
  EXPECT_NE(run([&] {
              EXPECT_EQ(sel_load(), -1);
              mail_open();
            }),
            0);
  EXPECT_TRUE(screen_shows("No mail file selected"));
  // A missing file is created anew, but one that is there and damaged must stay byte for byte as
  // it was.
  EXPECT_EQ(m.read_file("TSMAIL.DAT"), damaged);
}

TEST_F(MailTest, UnreadableSelectionRecordsLeaveTheirBuffers) {
  std::vector<std::string> recs = {"MAIL.DAT", "TWO"};  // records 3 to 9 are missing
  m.write_file("TSMAIL.DAT", mailbuild::record_file_image(64, recs));
  run([&] {
    // Record 5 is not in the file, so this older text must outlast the load.
    std::snprintf(mail_ctx.sel[4], sel_size, "OLD");
    result = sel_load();
    EXPECT_STREQ(mail_ctx.sel[0], "MAIL.DAT");
    EXPECT_STREQ(mail_ctx.sel[4], "OLD");
  });
  // Missing records do not make the load fail once the first ones were read.
  EXPECT_EQ(result, 1);
}

TEST_F(MailTest, OpensTheMailFileItself) {
  mailbuild::Header h;
  // Day 32142 is 1 JAN 88, not the profile's 15 JAN 88, so the information line shows which of the
  // two dates it uses.
  h.last_update = 32142;
  files("MAIL.DAT", mailbuild::mail_file_image(three(), 2, h));
  std::string info;
  run([&] {
    result = mail_open();
    // Copied to a string inside the run, because the checks on it come after the run has ended.
    info = std::string(mail_info_label()) + mail_info_line();
    EXPECT_EQ(mail_ctx.key_kind, key_none);
    EXPECT_EQ(mail_ctx.zip_style, 2);
    EXPECT_STREQ(mail_ctx.key_ext, "DAT");
    EXPECT_STREQ(mail_ctx.sel_name, "MAIL.DAT");
    EXPECT_EQ(walk(false), (Names{"SMITH", "JONES", "BROWN"}));
    // The counter starts at 1 and stands one past the record last read. The call that finds the
    // end does not move it on.
    EXPECT_EQ(mail_ctx.next_record, 4);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info, "FILE: MAIL.DAT / Last update 1 JAN 88 / 3 records");
}

TEST_F(MailTest, KyzKeyFileGivesKeyOrderAndItsInformation) {
  std::string mail = mailbuild::mail_file_image(three());
  files("MAIL.KYZ", mail);
  mailbuild::Header kh;
  // Day 32200 is 58 days after 1 JAN 88, so 28 FEB 88. It must come from the key file's header,
  // not the mail file's.
  kh.last_update = 32200;
  m.write_file("MAIL.KYZ",
               mailbuild::ky_image_from({{3, "B"}, {1, "S"}, {2, "J"}, {3, "B"}}, "MAIL.DAT", kh));
  std::string info;
  run([&] {
    result = mail_open();
    info = std::string(mail_info_label()) + mail_info_line();
    EXPECT_EQ(mail_ctx.key_kind, key_ky);
    EXPECT_STREQ(mail_ctx.mail_name, "MAIL.DAT");
    EXPECT_STREQ(mail_ctx.sel_name, "MAIL.KYZ");
    // The entries are followed as they stand, neither sorted nor freed of repeats: record 3 is
    // listed twice and comes twice. That is also why the information counts 4 records where the
    // mail file has 3.
    EXPECT_EQ(walk(false), (Names{"BROWN", "SMITH", "JONES", "BROWN"}));
    EXPECT_EQ(mail_ctx.next_entry, 5);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info, "KEY FILE: KYZ / MAIL.DAT / Date 28 FEB 88 / 4 records");
  EXPECT_EQ(m.read_file("TSMAIL.DAT").substr(64, 8), "MAIL.KYZ");  // the selection is not rewritten
}

TEST_F(MailTest, KxKeyFileGivesKeyOrder) {
  // The selection is in lower case while the file on disk is in capitals. It must be found all the
  // same, and the information line keeps the spelling of the selection.
  files("mail.kxl", mailbuild::mail_file_image(three()));
  // Day 32300 is 158 days after 1 JAN 88, in a leap year 7 JUN 88. The last value is the length of
  // an entry, read back below as kx_entry_len.
  m.write_file("MAIL.KXL", mailbuild::kx_image({{2, ""}, {3, ""}, {1, ""}}, "MAIL.DAT", 32300, 5));
  std::string info;
  run([&] {
    result = mail_open();
    info = mail_info_line();
    EXPECT_EQ(mail_ctx.key_kind, key_kx);
    EXPECT_EQ(mail_ctx.kx_entry_len, 5u);
    EXPECT_EQ(walk(false), (Names{"JONES", "BROWN", "SMITH"}));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info, "kxl / MAIL.DAT / Date 7 JUN 88 / 3 records");
}

TEST_F(MailTest, SkippingDeletedRecordsUsesUpTheirKeyEntries) {
  std::vector<Entry> list = {person("A"), person("B", "", true), person("C"),
                             person("D", "", true)};
  // By key the order is D, B, C, A, with D and B deleted, so a walk that skips has to pass two
  // entries before its first name.
  files("MAIL.KYL", mailbuild::mail_file_image(list));
  m.write_file("MAIL.KYL",
               mailbuild::ky_image_from({{4, ""}, {2, ""}, {3, ""}, {1, ""}}, "MAIL.DAT"));
  run([&] {
    ASSERT_EQ(mail_open(), 0);
    EXPECT_EQ(walk(true), (Names{"C", "A"}));
    // Setting the counter back to 1 starts the list again without opening it anew.
    mail_ctx.next_entry = 1;
    EXPECT_EQ(walk(false), (Names{"D", "B", "C", "A"}));
    mail_ctx.next_entry = 1;
    ASSERT_EQ(mail_next(true), 1);
    // Entries 1 and 2 went to the deleted records, so C is entry 3, and by chance record 3 as
    // well. After a read both counters are one ahead, which is why 1 is taken off.
    EXPECT_EQ(mail_ctx.next_entry - 1, 3);  // the entry of C
    EXPECT_EQ(mail_ctx.next_record - 1, 3);
  });
}

TEST_F(MailTest, ListsEndCleanlyAtDamage) {
  std::string mail = mailbuild::mail_file_image(three());
  // A list that meets damage ends there and does not try what follows: after entry 9, record 1 is
  // not read. The truncated file has 612 bytes, so record 1 is whole and record 2 has only 100 of
  // its 256. An empty record ends the list as well, although JONES and BROWN were counted.
  struct Case {
    const char* name;
    std::string mail;
    std::vector<KeyEntry> keys;  // none: file order
    Names names;
  } cases[] = {
      {"key entry past the end stops the list", mail, {{2, ""}, {9, ""}, {1, ""}}, {"JONES"}},
      {"key entry 0 reads record 1", mail, {{0, ""}, {3, ""}}, {"SMITH", "BROWN"}},
      {"truncated mail file", mail.substr(0, 256 * 2 + 100), {}, {"SMITH"}},
      {"missing end block, count too high",
       mail.substr(0, 256 * 4).replace(3, 1, "\x09"),
       {},
       {"SMITH", "JONES", "BROWN"}},
      {"an empty record in the middle",
       std::string(mail).replace(512, 5, std::string(5, '\x1a')),
       {},
       {"SMITH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files(c.keys.empty() ? "MAIL.DAT" : "MAIL.KYL", c.mail);
    if (!c.keys.empty()) m.write_file("MAIL.KYL", mailbuild::ky_image_from(c.keys, "MAIL.DAT"));
    run([&] {
      // These lists still open; the damage shows only when the walk reaches it.
      ASSERT_EQ(mail_open(), 0);
      EXPECT_EQ(walk(true), c.names);
    });
  }
}

TEST_F(MailTest, LongKxKeyFileEndsInsteadOfStartingOver) {
  // 70000 entries that all point to a deleted record: the entry counter must not wrap.
  files("MAIL.KXL", mailbuild::mail_file_image({person("GONE", "", true)}));
  m.write_file("MAIL.KXL",
               mailbuild::kx_image(std::vector<KeyEntry>(70000, {1, ""}), "MAIL.DAT", 1, 2));
  run([&] {
    ASSERT_EQ(mail_open(), 0);
    // With every record deleted, this one call runs through the entries and has to come to an end
    // by itself.
    EXPECT_EQ(mail_next(true), 0);
    mail_ctx.next_entry = 1;
    int n = 0;
    while (mail_next(false) == 1 && n < 70000) ++n;
    // After entry 65534 the counter stands at 65535, the highest number of sixteen bits, and the
    // list ends there although 70000 entries were written.
    EXPECT_EQ(n, 65534);
  });
}

TEST_F(MailTest, MailGetReadsAnyRecordWithinTheCount) {
  files("MAIL.DAT", mailbuild::mail_file_image(three()));
  run([&] {
    ASSERT_EQ(mail_open(), 0);
    // Records count from 1, so 0 is refused, and so is 4 in a list of three.
    EXPECT_EQ(mail_get(0), -1);
    EXPECT_EQ(mail_get(4), -1);
    EXPECT_EQ(mail_get(2), 1);
    EXPECT_STREQ(mail_ctx.cur.last_name, "JONES");
    EXPECT_EQ(mail_ctx.next_record, 1);  // no counter moves
  });
}

// Every refusal: the warning (shown in the message box until a key), result -1, nothing left
// open and no file changed. Standard error gets the warning and, when the host gave one, its
// reason for the file (read-only, a read error, a FIFO), and nothing else.
TEST_F(MailTest, RefusedListsWarnAndCloseWhatTheyOpened) {
  std::string mail = mailbuild::mail_file_image(three());
  // Both key files are sound and have one entry for record 1. The cases change one thing in a
  // copy, so the refusal can only come from that.
  std::string ky = mailbuild::ky_image_from({{1, ""}}, "MAIL.DAT");
  std::string kx = mailbuild::kx_image({{1, ""}}, "MAIL.DAT");
  struct Case {
    const char* name;
    std::string selection;
    std::string mail;  // MAIL.DAT, when not empty
    std::string key;   // the key file named by the selection, when not empty
    const char* warning;
    const char* read_only = nullptr;  // a file given the DOS read-only attribute
    const char* reason = nullptr;     // the host's reason noted beside the warning
    pc::HostFault fault = {};         // a failing host read
    const char* fifo = nullptr;       // a FIFO in place of the file
  } cases[] = {
      {"mail file missing", "MAIL.DAT", "", "", "MAIL.DAT file not found"},
      {"key file missing", "MAIL.KYL", mail, "", "MAIL.KYL file not found"},
      {"mail file of a key missing", "MAIL.KYL", "", ky, "MAIL.DAT file not found"},
      {"record size 128", "MAIL.DAT", std::string(mail).replace(1, 2, "\x80\x00", 2), "",
       "Invalid record size for mail file"},
      {"record size 0", "MAIL.KYL", std::string(mail).replace(1, 2, "\0\0", 2), ky,
       "Invalid record size for mail file"},
      {"KY records of 31 bytes", "MAIL.KYL", mail,
       mailbuild::ky_image_from({{1, ""}}, "MAIL.DAT", {}, 31), "Invalid key file MAIL.KYL"},
      {"KY header record size 500", "MAIL.KYZ", mail, std::string(ky).replace(1, 2, "\xf4\x01", 2),
       "Invalid key file MAIL.KYZ"},
      {"KY without trailer", "MAIL.KYL", mail, std::string(ky).replace(3, 2, "\x01\x00", 2),
       "Invalid key file MAIL.KYL"},
      {"KX entry length 1", "MAIL.KXA", mail, std::string(kx).replace(75, 2, "\x01\x00", 2),
       "Invalid key file MAIL.KXA"},
      {"KX header cut short", "MAIL.KXA", mail, kx.substr(0, 60), "Invalid key file MAIL.KXA"},
      // Opening for reading and writing fails as for a missing file; the header is sound.
      {"mail file read-only", "MAIL.DAT", mail, "", "MAIL.DAT file not found", "MAIL.DAT",
       "MAIL.DAT: Permission denied"},
      {"key file read-only", "MAIL.KYL", mail, ky, "MAIL.KYL file not found", "MAIL.KYL",
       "MAIL.KYL: Permission denied"},
      {"key file read error",
       "MAIL.KYL",
       mail,
       ky,
       "Invalid key file MAIL.KYL",
       nullptr,
       "MAIL.KYL: Input/output error",
       {"MAIL.KYL", pc::HostCall::read, EIO}},
      {"mail file read error",
       "MAIL.DAT",
       mail,
       "",
       "Invalid record size for mail file",
       nullptr,
       "MAIL.DAT: Input/output error",
       {"MAIL.DAT", pc::HostCall::read, EIO}},
      {"mail file a FIFO",
       "MAIL.DAT",
       "",
       "",
       "MAIL.DAT file not found",
       nullptr,
       "MAIL.DAT: is a FIFO, not a file",
       {},
       "MAIL.DAT"},
  };
  // Sets up a machine for one case. It is used twice, so the opening with a warning and the silent
  // one meet the same files and the same failures.
  auto prepare = [](LibraryMachine& t, const Case& c) {
    t.write_file("TSMAIL.DAT", mailbuild::selection_image(c.selection));
    if (!c.mail.empty()) t.write_file("MAIL.DAT", c.mail);
    if (!c.key.empty()) t.write_file(c.selection, c.key);
    if (c.read_only) {
      // Comes after the writing, since a read-only file could not be filled any more. A failed
      // ASSERT leaves only this lambda; the case itself goes on.
      ASSERT_EQ(chmod((t.folder() + "/" + c.read_only).c_str(), 0444), 0);
    }
    if (c.fifo) {
      ASSERT_EQ(mkfifo((t.folder() + "/" + c.fifo).c_str(), 0600), 0);
    }
    // An error of 0 stands for no fault, so only the read error cases add one.
    if (c.fault.error) t.backend.host_faults.push_back(c.fault);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A machine for each case keeps the files, attributes and faults of one from reaching the
    // next.
    LibraryMachine t;
    prepare(t, c);
    // Answers the warning, so that mail_open returns and the state it leaves can be looked at.
    t.press(pc::key::esc);
    int r = 0;
    t.run_fresh([&] {
      r = mail_open();
      // A refusal may come after one file is already open, as when a key file is sound but its
      // mail file is missing. The descriptors must be back at -1 in that case too.
      EXPECT_EQ(mail_ctx.mail_file.fd, -1);
      EXPECT_EQ(mail_ctx.key_file.fd, -1);
      EXPECT_EQ(mail_ctx.kx_fd, -1);
      EXPECT_EQ(mail_ctx.key_kind, key_none);
    });
    EXPECT_EQ(r, -1);
    // The order counts: the warning is noted first and the host's reason after it.
    std::vector<std::string> said = {c.warning};
    if (c.reason) said.push_back(c.reason);
    EXPECT_EQ(pc::noted_failures(), said);
    if (!c.mail.empty()) {
      EXPECT_EQ(t.read_file("MAIL.DAT"), c.mail);
    }
    if (!c.key.empty()) {
      EXPECT_EQ(t.read_file(c.selection), c.key);
    }
    EXPECT_NE(t.run_fresh([&] { mail_open(); }), 0);  // no key: the box stays up
    bool shown = false;
    for (const std::string& row : t.screen_text())
      shown = shown || row.find(c.warning) != std::string::npos;
    EXPECT_TRUE(shown) << c.warning;

    // The files alone refuse the list without a word: nothing drawn, no key awaited, nothing
    // noted; the host's reason comes back with the refusal.
    LibraryMachine quiet;
    prepare(quiet, c);
    // Taken before the run, to show afterwards that nothing was drawn.
    std::vector<std::string> blank = quiet.screen_text();
    mail_open_fault fault;
    // No key was pressed on this machine, so a status of 0 shows that nothing waited for one.
    EXPECT_EQ(quiet.run_fresh([&] { r = mail_open_list(fault); }), 0);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(mail_ctx.mail_file.fd, -1);
    EXPECT_EQ(quiet.screen_text(), blank);
    EXPECT_TRUE(pc::noted_failures().empty());
    if (c.reason) {
      // The file name and the reason come back apart; joined like this they make the line that
      // mail_open notes.
      EXPECT_EQ(std::string(fault.file) + ": " + fault.host_reason, c.reason);
    } else {
      // When the files themselves are at fault, such as a wrong record size, the host has no
      // reason to give and the text stays empty.
      EXPECT_EQ(fault.host_reason, "");
    }
  }
}

TEST_F(MailTest, ClosingAfterAPassRewritesOnlyHeaderAndEndBlock) {
  std::string mail = mailbuild::mail_file_image(three());
  files("MAIL.DAT", mail);
  run([&] {
    ASSERT_EQ(mail_open(), 0);
    // Reads the list to its end first, so that the close comes after a full pass.
    walk(false);
    rf_close(mail_ctx.mail_file);
  });
  std::string after = m.read_file("MAIL.DAT");
  EXPECT_EQ(after.substr(0, 9), mail.substr(0, 9));  // counter and date kept
  // Bytes 9 to 12 of the header are left out of the comparison. All others, the three records and
  // the end block among them, must be as before.
  EXPECT_EQ(after.substr(13), mail.substr(13));
}

}  // namespace

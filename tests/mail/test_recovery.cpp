// Putting a mail list right: mailtool repair (the header's count from the file's length, a
// backup first and never over an older one) and mailtool undo (Selection Codes back from the
// journal, newest pass first, only on records still as the pass left them).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/core/recfile_check.h"
#include "lib/mail/undo_journal.h"
#include "support/process.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace {

using testsupport::ProcessResult;
using testsupport::TempFolder;

const std::string tool = TESSALY_BIN_DIR "/tools/mailtool/mailtool";

ProcessResult mailtool(const TempFolder& f, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {tool};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::run_process(argv, "", f.path());
}

std::string list_of(int n) {
  std::vector<mailbuild::Entry> entries;
  for (int i = 0; i < n; ++i) {
    mailbuild::Entry e;
    e.last = "NAME" + std::to_string(i);
    e.select = "S" + std::to_string(i % 10) + "xy";
    entries.push_back(e);
  }
  return mailbuild::mail_file_image(entries);
}

std::string with_count(std::string image, uint16_t count) {
  image[3] = static_cast<char>(count & 0xFF);
  image[4] = static_cast<char>(count >> 8);
  return image;
}

// What twinsift does to record n: "####", and a journal line with what was there.
std::string delete_in(std::string& image, uint16_t n) {
  uint8_t* rec = reinterpret_cast<uint8_t*>(image.data()) + n * 256;
  char line[40];
  undo_entry_line(line, sizeof line, n, rec + undo_select_at, undo_fingerprint(rec));
  std::memcpy(rec + undo_select_at, "####", 4);
  return line;
}

TEST(Repair, CountFromTheLengthForEveryKindOfDisagreement) {
  std::string sound = list_of(5);  // 6 records and the end block
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"count one below", with_count(sound, 5)},
      {"count 0", with_count(sound, 0)},
      {"count 1", with_count(sound, 1)},
      {"count above", with_count(sound, 9)},
      {"count 65535", with_count(sound, 65535)},
      {"two end blocks", sound + std::string(128, '\x1a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(mailbuild::length_fault(c.image), "");
    std::string out, err;
    ASSERT_TRUE(mailbuild::repair_image(c.image, out, err));
    EXPECT_EQ(mailbuild::length_fault(out), "");
    EXPECT_EQ(out.substr(5), sound.substr(5));  // all records kept, the end block after them
    EXPECT_EQ(out.substr(3, 2), sound.substr(3, 2));
  }
  // Cut inside a record: the whole records are kept, the cut one goes.
  std::string out, err;
  ASSERT_TRUE(mailbuild::repair_image(sound.substr(0, 4 * 256 + 100), out, err));
  EXPECT_EQ(out, with_count(sound.substr(0, 4 * 256), 4) + std::string(128, '\x1a'));
}

// A header counts 65535 records at most, itself included. A file that holds more is refused
// with nothing written: a count cut to the most would have the rest cut off the file.
TEST(Repair, MoreRecordsThanAHeaderCanCountAreRefused) {
  std::string one = list_of(1);
  std::string head = one.substr(0, 256), rec = one.substr(256, 256);
  auto holding = [&](size_t records) {  // records after the header, then an end block
    std::string image = head;
    image.reserve(256 * (records + 1) + 128);
    for (size_t i = 0; i < records; ++i) image += rec;
    return with_count(image + std::string(128, '\x1a'), 1);
  };
  std::string out, err;
  ASSERT_TRUE(mailbuild::repair_image(holding(65534), out, err)) << err;
  EXPECT_EQ(out.substr(3, 2), "\xff\xff");
  EXPECT_EQ(out.size(), 65535u * 256 + 128);

  TempFolder f;
  std::string over = holding(65535);
  f.write("MAIL.DAT", over);
  ProcessResult r = mailtool(f, {"repair", "MAIL.DAT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds 65535 records, more than a header can count"), std::string::npos) << r.err;
  EXPECT_TRUE(f.read("MAIL.DAT") == over);
  EXPECT_FALSE(std::filesystem::exists(f.path() + "/MAIL.BAK"));
}

TEST(Repair, CommandWritesABackupFirstAndNeverOverAnOlderOne) {
  TempFolder f;
  std::string sound = list_of(3);
  std::string damaged = with_count(sound, 3);
  f.write("MAIL.DAT", damaged);
  ProcessResult check = mailtool(f, {"check", "MAIL.DAT"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("more than an end block follows the last counted record"), std::string::npos) << check.out;
  ProcessResult r = mailtool(f, {"repair", "MAIL.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("3 records"), std::string::npos) << r.out;
  EXPECT_EQ(f.read("MAIL.BAK"), damaged);
  EXPECT_EQ(f.read("MAIL.DAT"), sound);
  EXPECT_EQ(mailtool(f, {"check", "MAIL.DAT"}).status, 0);
  // Damaged again: the backup of the first repair stays, and nothing is repaired.
  f.write("MAIL.DAT", with_count(sound, 9));
  r = mailtool(f, {"repair", "MAIL.DAT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("MAIL.BAK"), std::string::npos) << r.err;
  EXPECT_EQ(f.read("MAIL.BAK"), damaged);
  EXPECT_EQ(f.read("MAIL.DAT"), with_count(sound, 9));
  // A sound file: nothing written.
  f.write("GOOD.DAT", sound);
  r = mailtool(f, {"repair", "GOOD.DAT"});
  EXPECT_EQ(r.status, 0);
  struct stat st;
  EXPECT_NE(stat((f.path() + "/GOOD.BAK").c_str(), &st), 0);
}

TEST(Undo, NewestPassFirstOnlyOnRecordsAsThePassLeftThem) {
  TempFolder f;
  std::string original = list_of(8);
  std::string image = original;
  std::string journal = "TWINSIFT PASS 1 JAN 88 MAIL.DAT\r\n";
  journal += delete_in(image, 2) + delete_in(image, 3) + delete_in(image, 4);
  journal += "TWINSIFT PASS 2 JAN 88 MAIL.DAT\r\n";
  journal += delete_in(image, 6) + delete_in(image, 7);
  journal += "12";  // a line cut short by a kill
  // Since the passes: record 3 was changed by hand, record 4 put back by hand.
  image[3 * 256 + 10] = 'Z';
  image.replace(4 * 256 + 237, 4, original, 4 * 256 + 237, 4);
  f.write("MAIL.DAT", image);
  f.write("MAIL.UND", journal);

  ProcessResult r = mailtool(f, {"undo", "MAIL.DAT", "--pass", "1"});  // the newest alone
  ASSERT_EQ(r.status, 0) << r.err;
  std::string after = f.read("MAIL.DAT");
  EXPECT_EQ(after.substr(6 * 256), original.substr(6 * 256));
  EXPECT_EQ(after.substr(0, 6 * 256), image.substr(0, 6 * 256));
  EXPECT_NE(r.out.find("2 Selection Codes put back"), std::string::npos) << r.out;

  r = mailtool(f, {"undo", "MAIL.DAT"});  // every pass
  ASSERT_EQ(r.status, 0) << r.err;
  after = f.read("MAIL.DAT");
  EXPECT_EQ(after.substr(2 * 256, 256), original.substr(2 * 256, 256));
  EXPECT_EQ(after.substr(3 * 256 + 237, 4), "####");  // changed since: left alone
  EXPECT_NE(r.out.find("record 3: changed since the pass"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("record 4: not marked deleted"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("record 6: not marked deleted"), std::string::npos) << r.out;  // undone before
  EXPECT_NE(r.out.find("1 unreadable journal line passed over"), std::string::npos) << r.out;
  // Only Selection Code bytes were ever written.
  for (size_t i = 0; i < after.size(); ++i)
    if (i % 256 < 237 || i % 256 >= 241) {
      ASSERT_EQ(after[i], image[i]) << i;
    }
}

TEST(Undo, RefusesWhatItCannotTrust) {
  TempFolder f;
  std::string image = list_of(3);
  std::string line = delete_in(image, 1);
  struct Case {
    const char* what;
    std::string mail, journal;
    std::vector<std::string> args;
    int status;
    const char* said;
  } cases[] = {
      {"a damaged list", with_count(image, 2), "TWINSIFT PASS x\r\n" + line, {"undo", "MAIL.DAT"}, 1, "repair"},
      {"no journal", image, "", {"undo", "MAIL.DAT"}, 1, "MAIL.UND"},
      {"a journal without passes", image, line, {"undo", "MAIL.DAT"}, 1, "no pass"},
      {"a pass that is not there", image, "TWINSIFT PASS x\r\n" + line, {"undo", "MAIL.DAT", "--pass", "2"}, 1, "holds 1 pass, not 2"},
      {"a pass number of 0", image, "TWINSIFT PASS x\r\n" + line, {"undo", "MAIL.DAT", "--pass", "0"}, 2, "--pass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    t.write("MAIL.DAT", c.mail);
    if (!c.journal.empty()) t.write("MAIL.UND", c.journal);
    ProcessResult r = mailtool(t, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(t.read("MAIL.DAT"), c.mail);
  }
  // A journal of another list (same record numbers, other records): nothing is put back.
  std::string other = list_of(3);
  other[1 * 256 + 20] = 'Q';
  other.replace(1 * 256 + 237, 4, "####");
  f.write("MAIL.DAT", other);
  f.write("MAIL.UND", "TWINSIFT PASS x\r\n" + line);
  ProcessResult r = mailtool(f, {"undo", "MAIL.DAT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(f.read("MAIL.DAT"), other);
  EXPECT_NE(r.out.find("record 1: changed since the pass"), std::string::npos) << r.out;
}

// A journal line damaged by hand or by the disk is passed over as unreadable: its four bytes
// are not covered by the fingerprint, so a line read loosely (a digit lost, a sign, "0x", a
// fingerprint cut short) would put wrong Selection Codes back. Upper-case hex is still a line.
TEST(Undo, ADamagedLineIsPassedOverNotPutBack) {
  std::string original = list_of(3);
  std::string image = original;
  std::string line = delete_in(image, 1);  // "1 CODES FINGERPRINT SEAL\r\n"
  std::string body = line.substr(0, line.size() - 11);  // as a journal without seals has it
  const std::string codes = body.substr(2, 8), print = body.substr(11, 8);
  const std::string damaged[] = {
      "1 " + codes.substr(0, 7) + " " + print,         // a digit of the codes lost
      "1 " + codes + "0 " + print,                     // one too many
      "1 +" + codes.substr(1) + " " + print,           // a sign
      "1 0x" + codes.substr(2) + " " + print,          // a C prefix
      "1 " + codes.substr(0, 2) + " " + codes.substr(2) + " " + print,  // a blank inside
      "1 " + codes + " " + print.substr(0, 6),         // the fingerprint cut short
      "1  " + codes + " " + print,                     // two blanks
      "+1 " + codes + " " + print,                     // a signed record number
      "000001 " + codes + " " + print,                 // six digits
  };
  for (const std::string& bad : damaged) {
    SCOPED_TRACE(bad);
    TempFolder t;
    t.write("MAIL.DAT", image);
    t.write("MAIL.UND", "TWINSIFT PASS x\r\n" + bad + "\r\n");
    ProcessResult r = mailtool(t, {"undo", "MAIL.DAT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(t.read("MAIL.DAT"), image);
    EXPECT_NE(r.out.find("1 unreadable journal line passed over"), std::string::npos) << r.out;
  }
  std::string upper = body;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TempFolder t;
  t.write("MAIL.DAT", image);
  t.write("MAIL.UND", "TWINSIFT PASS x\r\n" + upper + "\r\n");
  ProcessResult r = mailtool(t, {"undo", "MAIL.DAT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(t.read("MAIL.DAT").substr(256, 256), original.substr(256, 256));
}

// A FIFO (no writer), a device or a folder where a mail file or the journal is named is refused
// at once, by every command that reads one; none waits, and nothing is written.
TEST(MailFileInputs, FifoDeviceOrFolderIsRefusedWithoutWaiting) {
  TempFolder f;
  std::string image = list_of(3);
  std::string line = delete_in(image, 1);
  f.write("MAIL.DAT", image);
  ASSERT_EQ(mkfifo((f.path() + "/FIFO.DAT").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (f.path() + "/ZERO.DAT").c_str()), 0);
  ASSERT_EQ(mkdir((f.path() + "/DIR.DAT").c_str(), 0700), 0);
  struct Case { std::vector<std::string> args; std::string said; };
  std::vector<Case> cases;
  for (const char* name : {"FIFO.DAT", "ZERO.DAT", "DIR.DAT"}) {
    std::string why = std::string(name) == "DIR.DAT" ? "Is a directory" : "not a plain file";
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"check", name}, {"repair", name}, {"undo", name}, {"export", name, "OUT.CSV"}, {"key", name, "OUT.KYL", "--on", "last"}})
      cases.push_back({args, std::string(name) + ": " + why});
  }
  ASSERT_EQ(mkfifo((f.path() + "/MAIL.UND").c_str(), 0600), 0);  // the journal a FIFO
  cases.push_back({{"undo", "MAIL.DAT"}, "MAIL.UND: not a plain file"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> argv = {tool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult r = testsupport::run_process(argv, "", f.path(), {}, 5000);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(f.read("MAIL.DAT"), image);
  EXPECT_FALSE(std::filesystem::exists(f.path() + "/OUT.CSV") || std::filesystem::exists(f.path() + "/OUT.KYL"));
}

// While a twinsift pass deletes, it holds its journal locked (the stand-in DOS's deny-all is a
// host flock): undo then puts nothing back, so that it never patches records the pass is
// writing. Once the lock is let go, the undo goes ahead.
TEST(Undo, RefusedWhileAPassHoldsTheJournal) {
  TempFolder f;
  std::string original = list_of(3);
  std::string image = original;
  std::string journal = "TWINSIFT PASS x\r\n" + delete_in(image, 1);
  f.write("MAIL.DAT", image);
  f.write("MAIL.UND", journal);
  int held = open((f.path() + "/MAIL.UND").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  ProcessResult r = testsupport::run_process({tool, "undo", "MAIL.DAT"}, "", f.path(), {}, 5000);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("MAIL.UND: in use by a twinsift pass"), std::string::npos) << r.err;
  EXPECT_TRUE(f.read("MAIL.DAT") == image);
  close(held);
  r = mailtool(f, {"undo", "MAIL.DAT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(f.read("MAIL.DAT").substr(256) == original.substr(256));
}


// Journal lines end in the CRC-32 of their text (the standard check value for "123456789"),
// and a line that does not fit is not written at all rather than cut.
TEST(JournalLines, SealedLinesAndTheirBounds) {
  char out[64];
  ASSERT_EQ(undo_sealed_line(out, sizeof out, "123456789"), 20);
  EXPECT_STREQ(out, "123456789 cbf43926\r\n");
  EXPECT_TRUE(undo_seal_matches(out, 18));
  out[3] = 'x';
  EXPECT_FALSE(undo_seal_matches(out, 18));
  EXPECT_EQ(undo_sealed_line(out, 20, "123456789"), 0);  // no room for the NUL
  EXPECT_STREQ(out, "");
  ASSERT_GT(undo_pass_line(out, sizeof out, "15 JAN 88", "DEMO.DAT"), 0);
  std::string pass(out);
  EXPECT_EQ(pass.substr(0, 33), "TWINSIFT PASS 15 JAN 88 DEMO.DAT ");
  EXPECT_TRUE(undo_seal_matches(out, pass.size() - 2));
  EXPECT_EQ(undo_pass_line(out, sizeof out, "15 JAN 88", std::string(200, 'A').c_str()), 0);
  EXPECT_TRUE(undo_needs_line_break('4'));
  EXPECT_FALSE(undo_needs_line_break('\n'));
  EXPECT_FALSE(undo_needs_line_break(-1));
}

}  // namespace

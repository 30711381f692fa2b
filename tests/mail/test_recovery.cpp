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

#include "lib/format/record_file.h"
#include "lib/format/undo_journal.h"
#include "mail/mailtool_command.h"
#include "support/process.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace {

using mailtest::mailtool;
using mailtest::tool;
using testsupport::ProcessResult;
using testsupport::TempFolder;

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

// A sealed pass line as twinsift writes it.
std::string pass_line(const char* date, const char* name = "MAIL.DAT") {
  char line[128];
  undo_pass_line(line, sizeof line, date, name);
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
  EXPECT_NE(r.err.find("holds 65535 records, more than a header can count"), std::string::npos)
      << r.err;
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
  EXPECT_NE(check.out.find("more than an end block follows the last counted record"),
            std::string::npos)
      << check.out;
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

TEST(Undo, NewestPassFirstOnlyOnRecordsAsThePassLeftThemAndEachPassOnce) {
  TempFolder f;
  std::string original = list_of(8);
  std::string image = original;
  std::string journal = pass_line("1 JAN 88");
  journal += delete_in(image, 2) + delete_in(image, 3) + delete_in(image, 4);
  journal += pass_line("2 JAN 88");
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
  EXPECT_NE(r.out.find("pass 1 (line 5): 2 JAN 88 MAIL.DAT, 2 deletions\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("MAIL.UND line 8: cut short at the end of its pass"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("2 Selection Codes put back"), std::string::npos) << r.out;

  r = mailtool(f, {"undo", "MAIL.DAT"});  // every pass: the newest was undone before
  ASSERT_EQ(r.status, 0) << r.err;
  after = f.read("MAIL.DAT");
  EXPECT_EQ(after.substr(2 * 256, 256), original.substr(2 * 256, 256));
  EXPECT_EQ(after.substr(3 * 256 + 237, 4), "####");  // changed since: left alone
  EXPECT_NE(r.out.find("pass 1 (line 5): 2 JAN 88 MAIL.DAT, 2 deletions, undone before"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("left alone: record 3: changed since the pass"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("left alone: record 4: not marked deleted"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("record 6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 Selection Code put back, 2 records left alone"), std::string::npos)
      << r.out;
  // Only Selection Code bytes were ever written.
  for (size_t i = 0; i < after.size(); ++i)
    if (i % 256 < 237 || i % 256 >= 241) {
      ASSERT_EQ(after[i], image[i]) << i;
    }

  // The journal remembers both undos: a third finds nothing to do, and writes nothing.
  std::string noted = f.read("MAIL.UND");
  r = mailtool(f, {"undo", "MAIL.DAT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("MAIL.DAT: nothing to undo (every pass was undone before)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("left alone"), std::string::npos) << r.out;
  r = mailtool(f, {"undo", "MAIL.DAT", "--pass", "2"});
  EXPECT_NE(r.out.find("nothing to undo (that pass was undone before)"), std::string::npos)
      << r.out;
  EXPECT_TRUE(f.read("MAIL.DAT") == after);
  EXPECT_EQ(f.read("MAIL.UND"), noted);
  // The notes start lines of their own (after the cut line) and carry seals.
  EXPECT_EQ(noted.substr(0, journal.size()), journal);
  mailbuild::Journal j = mailbuild::read_journal(noted);
  ASSERT_EQ(j.passes.size(), 2u);
  EXPECT_TRUE(j.passes[0].undone && j.passes[1].undone);
  ASSERT_EQ(j.damaged.size(), 1u);  // the cut line alone
  EXPECT_EQ(j.damaged[0].line, 8);
}

// Past a screen's worth, the records left alone are counted by reason; --verbose names each.
TEST(Undo, LongListingsAreSummedUpUnlessVerbose) {
  TempFolder f;
  std::string image = list_of(30);
  std::string journal = pass_line("1 JAN 88");
  for (uint16_t n = 1; n <= 30; ++n) journal += delete_in(image, n);
  std::string kept = image;
  for (uint16_t n = 1; n <= 25; ++n) image.replace(n * 256 + 237, 4, "S0xy");  // put back by hand
  for (const char* args : {"", "--verbose"}) {
    SCOPED_TRACE(args);
    TempFolder t;
    t.write("MAIL.DAT", image);
    t.write("MAIL.UND", journal);
    std::vector<std::string> argv = {"undo", "MAIL.DAT"};
    if (*args) argv.push_back(args);
    ProcessResult r = mailtool(t, argv);
    EXPECT_EQ(r.status, 0) << r.err;
    bool verbose = *args != '\0';
    EXPECT_EQ(r.out.find("left alone: record 17: not marked deleted") != std::string::npos, verbose)
        << r.out;
    EXPECT_EQ(r.out.find("left alone: 25 records not marked deleted (--verbose lists them)") !=
                  std::string::npos,
              !verbose)
        << r.out;
    EXPECT_NE(r.out.find("5 Selection Codes put back, 25 records left alone"), std::string::npos)
        << r.out;
  }
  // So are damaged lines: 25 with a wrong seal, the first of them named.
  std::string damaged = pass_line("1 JAN 88");
  for (uint16_t n = 1; n <= 25; ++n) {
    std::string line = delete_in(kept, n);
    line[line.size() - 3] = line[line.size() - 3] == '0' ? '1' : '0';
    damaged += line;
  }
  TempFolder t;
  t.write("MAIL.DAT", kept);
  t.write("MAIL.UND", damaged);
  ProcessResult r = mailtool(t, {"undo", "MAIL.DAT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("MAIL.UND: 25 damaged lines, nothing put back for them (first: MAIL.UND "
                       "line 2: its check does "
                       "not match; nothing put back for it) (--verbose lists them)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("line 3:"), std::string::npos) << r.out;
  EXPECT_TRUE(t.read("MAIL.DAT") == kept);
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
      {"a damaged list",
       with_count(image, 2),
       "TWINSIFT PASS x\r\n" + line,
       {"undo", "MAIL.DAT"},
       1,
       "repair"},
      {"no journal", image, "", {"undo", "MAIL.DAT"}, 1, "MAIL.UND"},
      {"a journal without passes", image, line, {"undo", "MAIL.DAT"}, 1, "no pass"},
      {"a pass that is not there",
       image,
       "TWINSIFT PASS x\r\n" + line,
       {"undo", "MAIL.DAT", "--pass", "2"},
       1,
       "holds 1 pass, not 2"},
      {"a pass number of 0",
       image,
       "TWINSIFT PASS x\r\n" + line,
       {"undo", "MAIL.DAT", "--pass", "0"},
       2,
       "--pass"},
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

// A journal line damaged by hand or by the disk is refused, named by its number and why, and
// nothing is put back for it; the run then ends with 1. Its four bytes are not covered by the
// fingerprint, so a line read loosely (a digit lost, a sign, "0x") would put wrong Selection
// Codes back; with seals, so would a line with one wrong hex digit. A line cut short as the
// last of its pass is no failure: the pass ended before that deletion was made.
TEST(Undo, ADamagedLineIsRefusedNamedAndNotPutBack) {
  std::string original = list_of(3);
  std::string image = original;
  std::string line = delete_in(image, 1);               // "1 CODES FINGERPRINT SEAL\r\n"
  std::string body = line.substr(0, line.size() - 11);  // as a journal without seals has it
  const std::string codes = body.substr(2, 8), print = body.substr(11, 8),
                    seal = line.substr(20, 8);
  std::string wrong_digit = line;
  wrong_digit[4] = wrong_digit[4] == '0' ? '1' : '0';
  const std::string old_pass = "TWINSIFT PASS x\r\n", new_pass = pass_line("1 JAN 88");
  struct Case {
    const char* what;
    std::string journal;
    int status;
    const char* said;
  } cases[] = {
      {"a digit of the codes lost", old_pass + "1 " + codes.substr(0, 7) + " " + print, 1,
       "line 2: not a deletion line"},
      {"one digit too many", old_pass + "1 " + codes + "0 " + print, 1,
       "line 2: not a deletion line"},
      {"a sign", old_pass + "1 +" + codes.substr(1) + " " + print, 1,
       "line 2: not a deletion line"},
      {"a C prefix", old_pass + "1 0x" + codes.substr(2) + " " + print, 1,
       "line 2: not a deletion line"},
      {"a blank inside", old_pass + "1 " + codes.substr(0, 2) + " " + codes.substr(2) + " " + print,
       1, "line 2: not a deletion line"},
      {"two blanks", old_pass + "1  " + codes + " " + print, 1, "line 2: not a deletion line"},
      {"a signed record number", old_pass + "+1 " + codes + " " + print, 1,
       "line 2: not a deletion line"},
      {"six digits", old_pass + "000001 " + codes + " " + print, 1, "line 2: not a deletion line"},
      {"one wrong hex digit, sealed", new_pass + wrong_digit, 1,
       "line 2: its check does not match"},
      {"no seal in a sealed pass", new_pass + body + "\r\n" + wrong_digit, 1,
       "line 2: without its check, in a pass whose lines have one"},
      {"cut short inside its pass",
       new_pass + line.substr(0, 9) + "\r\n" + line.substr(0, 9) + "\r\n", 1,
       "line 2: cut short; nothing put back"},
      {"the seal cut short, last of its pass", new_pass + line.substr(0, 25), 0,
       "line 2: cut short at the end of its pass"},
      {"the fingerprint cut short, old journal", old_pass + "1 " + codes + " " + print.substr(0, 6),
       0, "line 2: cut short at the end of its pass"},
      {"a damaged pass line before the entries",
       new_pass + old_pass.substr(0, 4) + "X" + old_pass.substr(5) + line, 1,
       "line 3: follows damaged line 2, which may have started a pass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    t.write("MAIL.DAT", image);
    t.write("MAIL.UND", c.journal);
    ProcessResult r = mailtool(t, {"undo", "MAIL.DAT"});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_TRUE(t.read("MAIL.DAT") == image);
    EXPECT_NE(r.out.find(std::string("MAIL.UND ") + c.said), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(" refused; nothing put back") != std::string::npos, c.status == 1)
        << r.err;
    // Undone before, the pass still holds the line nothing was put back for: a second undo
    // names it again and fails alike, where "nothing to undo" alone would pass for success.
    r = mailtool(t, {"undo", "MAIL.DAT"});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find("nothing to undo"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("MAIL.UND ") + c.said), std::string::npos) << r.out;
    EXPECT_TRUE(t.read("MAIL.DAT") == image);
  }
  // The sound lines of the same journal still go back, in either case of hex digit.
  std::string upper = body;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& journal : {old_pass + upper + "\r\n", new_pass + wrong_digit + line}) {
    TempFolder t;
    t.write("MAIL.DAT", image);
    t.write("MAIL.UND", journal);
    ProcessResult r = mailtool(t, {"undo", "MAIL.DAT"});
    EXPECT_EQ(t.read("MAIL.DAT").substr(256, 256), original.substr(256, 256)) << journal;
  }
}

// Pass lines and undo's notes are trusted only whole: a sealed pass line whose check fails
// still starts its pass (its deletion lines are sealed each) but its title is not shown; a
// note is honoured only when sealed and naming a pass at its line by its title.
TEST(Undo, PassLinesAndNotesAreTrustedOnlyWhole) {
  std::string image = list_of(3);
  std::string second = pass_line("2 JAN 88");
  second[16] = 'X';  // "2 XAN 88"
  char note[128], wrong[128];
  undo_undone_line(note, sizeof note, 1, "1 JAN 88 MAIL.DAT");
  undo_undone_line(wrong, sizeof wrong, 3, "2 JAN 88 MAIL.DAT");
  std::string flipped = note;
  flipped[22] = '7';
  std::string journal = pass_line("1 JAN 88") + delete_in(image, 1) + second + delete_in(image, 2) +
                        note + wrong + flipped;
  mailbuild::Journal j = mailbuild::read_journal(journal);
  ASSERT_EQ(j.passes.size(), 2u);
  EXPECT_TRUE(j.passes[0].undone);
  EXPECT_FALSE(j.passes[1].undone);
  EXPECT_EQ(j.passes[1].title, "(its pass line is damaged)");
  EXPECT_EQ(j.passes[1].deletions.size(), 1u);
  std::vector<std::pair<int, std::string>> damaged;
  for (const mailbuild::JournalDamage& d : j.damaged) damaged.push_back({d.line, d.why});
  EXPECT_EQ(damaged, (std::vector<std::pair<int, std::string>>{
                         {3, "a pass line whose check does not match"},
                         {6, "notes the undo of a pass that is not at line 3"},
                         {7, "its check does not match"}}));
  // A list named like the tag is a title, not a glued line.
  j = mailbuild::read_journal(pass_line("1 JAN 88", "TWINSIFT") + delete_in(image, 1));
  ASSERT_EQ(j.passes.size(), 1u);
  EXPECT_EQ(j.passes[0].title, "1 JAN 88 TWINSIFT");
  EXPECT_TRUE(j.damaged.empty());
}

// A full disk cut a journal line: written before pass lines began a line of their own, the next
// pass's line was glued to it; now it follows on a line of its own. Either way --pass 1 puts
// back exactly the newest pass, and the older stays as it is.
TEST(Undo, APassAfterACutLinePutsBackThatPassAlone) {
  std::string original = list_of(6);
  for (bool glued : {true, false}) {
    SCOPED_TRACE(glued ? "glued" : "on a line of its own");
    std::string image = original;
    std::string journal = pass_line("1 JAN 88") + delete_in(image, 1) + delete_in(image, 2);
    std::string cut = delete_in(image, 3).substr(0, 7);
    image.replace(3 * 256 + 237, 4, original, 3 * 256 + 237, 4);  // its deletion was never made
    journal += cut + (glued ? "" : "\r\n") + pass_line("2 JAN 88") + delete_in(image, 4) +
               delete_in(image, 5);
    TempFolder t;
    t.write("MAIL.DAT", image);
    t.write("MAIL.UND", journal);
    ProcessResult r = mailtool(t, {"undo", "MAIL.DAT", "--pass", "1"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::string after = t.read("MAIL.DAT");
    EXPECT_EQ(after.substr(0, 4 * 256),
              image.substr(0, 4 * 256));  // the older pass's deletions stay
    EXPECT_EQ(after.substr(4 * 256), original.substr(4 * 256));
    EXPECT_NE(r.out.find("2 Selection Codes put back, 0 records left alone"), std::string::npos)
        << r.out;
    r = mailtool(t, {"undo", "MAIL.DAT", "--pass", "2"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(t.read("MAIL.DAT"), original);
    EXPECT_NE(r.out.find("MAIL.UND line 4: cut short at the end of its pass"), std::string::npos)
        << r.out;
  }
}

// The journal follows the mail file's name as the host has it, and undo finds it whatever the
// case of either name: the selection's case once decided the journal's (demo.UND).
TEST(Undo, FindsTheJournalWhateverTheCaseOfTheNames) {
  std::string original = list_of(2);
  std::string image = original;
  std::string journal = pass_line("1 JAN 88") + delete_in(image, 1);
  struct Case {
    const char *mail, *journal, *given;
  } cases[] = {
      {"demo.dat", "demo.UND", "demo.dat"},     {"demo.dat", "demo.und", "demo.dat"},
      {"DEMO.DAT", "DEMO.UND", "demo.dat"},     {"demo.dat", "DEMO.UND", "DEMO.DAT"},
      {"Demo.Dat", "demo.und", "sub/DEMO.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mail) + " " + c.journal + " given " + c.given);
    TempFolder t;
    std::string lead = std::string(c.given).find('/') == std::string::npos ? "" : "sub/";
    if (!lead.empty()) std::filesystem::create_directory(t.path() + "/sub");
    t.write(lead + c.mail, image);
    t.write(lead + c.journal, journal);
    ProcessResult r = mailtool(t, {"undo", c.given});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(t.read(lead + c.mail), original);
    EXPECT_NE(t.read(lead + c.journal), journal);  // the undo noted there
  }
  // Two journals whose names differ only in case: which one is meant is not known.
  TempFolder t;
  t.write("demo.dat", image);
  t.write("demo.UND", journal);
  t.write("DEMO.UND", journal);
  ProcessResult r = mailtool(t, {"undo", "demo.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("names that differ only in case"), std::string::npos) << r.err;
  EXPECT_EQ(t.read("demo.dat"), image);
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
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  std::vector<Case> cases;
  for (const char* name : {"FIFO.DAT", "ZERO.DAT", "DIR.DAT"}) {
    std::string why = std::string(name) == "DIR.DAT" ? "Is a directory" : "not a plain file";
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"check", name},
                                               {"repair", name},
                                               {"undo", name},
                                               {"export", name, "OUT.CSV"},
                                               {"key", name, "OUT.KYL", "--on", "last"}})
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
  EXPECT_FALSE(std::filesystem::exists(f.path() + "/OUT.CSV") ||
               std::filesystem::exists(f.path() + "/OUT.KYL"));
}

// A journal that cannot take undo's notes (no write right to it) stops the undo before the
// list is touched: written first, the list would be undone with the journal saying otherwise.
// Root may write anywhere, so as root mailtool runs as the user nobody.
TEST(Undo, AJournalThatCannotTakeItsNotesPutsNothingBack) {
  TempFolder f;
  chmod(f.path().c_str(), 0755);
  std::string image = list_of(3);
  std::string journal = pass_line("1 JAN 88") + delete_in(image, 1);
  f.write("MAIL.DAT", image);
  f.write("MAIL.UND", journal);
  chmod((f.path() + "/MAIL.DAT").c_str(), 0666);
  chmod((f.path() + "/MAIL.UND").c_str(), 0444);
  std::vector<std::string> argv = {tool, "undo", "MAIL.DAT"};
  if (geteuid() == 0)
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  if (geteuid() == 0 &&
      testsupport::run_process({"setpriv", "--reuid=65534", tool, "--version"}).status != 0)
    GTEST_SKIP() << "cannot run mailtool as another user";
  ProcessResult r = testsupport::run_process(argv, "", f.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("MAIL.UND: Permission denied; nothing put back"), std::string::npos)
      << r.err;
  EXPECT_TRUE(f.read("MAIL.DAT") == image);
  EXPECT_EQ(f.read("MAIL.UND"), journal);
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
  // Deletion lines: the record in decimal, the four Selection Code bytes and the fingerprint in
  // lowercase hex, as printf writes them.
  struct entry_case {
    uint16_t record;
    uint8_t select[4];
    uint32_t fingerprint;
  };
  for (const entry_case& c :
       {entry_case{0, {0, 0, 0, 0}, 0}, entry_case{17, {'A', 'B', '1', '2'}, 0x8c0e33a1},
        entry_case{65535, {0xFF, 0x0A, 0x23, 0x80}, 0xFFFFFFFF},
        entry_case{1000, {}, 0x0000f00d}}) {
    char text[40];
    std::snprintf(text, sizeof text, "%u %02x%02x%02x%02x %08x", static_cast<unsigned>(c.record),
                  c.select[0], c.select[1], c.select[2], c.select[3],
                  static_cast<unsigned>(c.fingerprint));
    char want[64];
    int want_len = undo_sealed_line(want, sizeof want, text);
    EXPECT_EQ(undo_entry_line(out, sizeof out, c.record, c.select, c.fingerprint), want_len)
        << text;
    EXPECT_STREQ(out, want);
    EXPECT_EQ(
        undo_entry_line(out, static_cast<size_t>(want_len), c.record, c.select, c.fingerprint), 0)
        << text;
    EXPECT_STREQ(out, "");
  }
  EXPECT_TRUE(undo_needs_line_break('4'));
  EXPECT_FALSE(undo_needs_line_break('\n'));
  EXPECT_FALSE(undo_needs_line_break(-1));
}

}  // namespace

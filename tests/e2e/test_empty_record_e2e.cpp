// A record whose first bytes are Ctrl-Z inside a mail list: every reader in record order would
// end the list there. twinsift refuses the file as damaged and writes nothing; mailtool check
// names each such record, export and key carry on past them and fail, repair makes them blank
// records marked deleted under their own numbers, and the list then reads whole again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"

using namespace e2e;

namespace {

// Records 1-2, 4-5 and 6-7 are twins on the last name; 3 stands alone.
const char list_csv[] =
    "Last,First,Company,Address1,City,State,Zip\n"
    "SMITH,John,,12 Oak Ave,NEW YORK,NY,10027\n"
    "SMITH,John,,12 Oak Ave,NEW YORK,NY,10027\n"
    "JONES,Ann,ACME,1 Elm St,BOSTON,MA,02110\n"
    "BROWN,Bob,ACME,5 Pine Rd,DALLAS,TX,75201\n"
    "BROWN,Bob,ACME,5 Pine Rd,DALLAS,TX,75201\n"
    "GREEN,Al,,9 Bay St,TAMPA,FL,33601\n"
    "GREEN,Al,,9 Bay St,TAMPA,FL,33601\n";

// The deleting pass, and a key for "Done. ".
const std::string pass_keys = auto_delete_keys + " ";

ProcessResult run_mailtool(const TempFolder& f, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {mailtool};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, "", f.path());
}

// The sound list, its key file, a profile and the selection; the sound image.
std::string make_list(const TempFolder& f, const std::string& selection = "MAIL.DAT") {
  make_mail_folder(f, list_csv, selection);
  return f.read("MAIL.DAT");
}

// The image with records emptied: their first five bytes Ctrl-Z, the rest left as it was.
std::string emptied(std::string image, const std::vector<int>& records) {
  for (int n : records) image.replace(static_cast<size_t>(n) * 256, 5, std::string(5, '\x1a'));
  return image;
}

std::string select_code(const std::string& image, int n) {
  return image.substr(static_cast<size_t>(n) * 256 + 237, 4);
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EmptyRecord, TwinsiftRefusesTheListAndWritesNothing) {
  for (const char* selection : {"MAIL.DAT", "MAIL.KYL"}) {
    // No key: the warning stays on the last screen. Q, or a whole pass's keys: nothing written.
    for (const std::string& keys : {std::string(), std::string("Q"), pass_keys}) {
      SCOPED_TRACE(std::string(selection) + " keys " + keys);
      TempFolder f;
      std::string damaged = emptied(make_list(f, selection), {3, 6});
      f.write("MAIL.DAT", damaged);
      ProcessResult r = run_process({twinsift, "x"}, keys, f.path());
      if (keys.empty()) {
        EXPECT_NE(r.out.find("Damaged mail file MAIL.DAT"), std::string::npos) << r.out;
      }
      EXPECT_NE(
          r.err.find(
              "MAIL.DAT: record 3 of 7 is empty (Ctrl-Z) inside the list; 2 such records in all"),
          std::string::npos)
          << r.err;
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(f.read("MAIL.DAT") == damaged);
      EXPECT_FALSE(fs::exists(f.path() + "/MAIL.UND"));
      EXPECT_FALSE(fs::exists(f.path() + "/DUPELIST.TXT"));
    }
  }
}

TEST(EmptyRecord, MailtoolNamesCarriesOnAndRepairsUnderTheSameNumbers) {
  TempFolder f;
  std::string sound = make_list(f);
  std::string damaged = emptied(sound, {3, 6});
  f.write("MAIL.DAT", damaged);

  ProcessResult check = run_mailtool(f, {"check", "MAIL.DAT"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("record 3 is empty"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("record 6 is empty"), std::string::npos) << check.out;

  // export and key read past both: every other record is there, and the run fails.
  ProcessResult exported = run_mailtool(f, {"export", "MAIL.DAT", "OUT.CSV"});
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find(
                "MAIL.DAT: 2 records (3, 6) are empty (Ctrl-Z) inside the list and passed over"),
            std::string::npos)
      << exported.err;
  std::string csv = f.read("OUT.CSV");
  EXPECT_EQ(count_of(csv, "SMITH"), 2);
  EXPECT_EQ(count_of(csv, "BROWN"), 2);
  EXPECT_EQ(count_of(csv, "GREEN"), 1);  // record 7; record 6 is the empty one
  ProcessResult key = run_mailtool(f, {"key", "MAIL.DAT", "NEW.KYL", "--on", "last"});
  EXPECT_EQ(key.status, 1);
  EXPECT_NE(key.err.find("passed over"), std::string::npos) << key.err;
  EXPECT_EQ(f.read("NEW.KYL").size(), (1 + 5 + 1) * 16u + 128);  // header, five keys, trailer

  // repair: a backup, then blank deleted records at 3 and 6; nothing else of the file changes.
  ProcessResult repair = run_mailtool(f, {"repair", "MAIL.DAT"});
  ASSERT_EQ(repair.status, 0) << repair.err;
  EXPECT_NE(
      repair.out.find("2 records (3, 6), empty inside the list, now blank records marked deleted"),
      std::string::npos)
      << repair.out;
  EXPECT_TRUE(f.read("MAIL.BAK") == damaged);
  std::string repaired = f.read("MAIL.DAT");
  ASSERT_EQ(repaired.size(), damaged.size());
  for (int n : {3, 6}) {
    EXPECT_EQ(select_code(repaired, n), "####");
    EXPECT_EQ(static_cast<uint8_t>(repaired[static_cast<size_t>(n) * 256]),
              40);  // an empty Last Name
  }
  for (size_t n = 0; n * 256 < repaired.size(); ++n) {
    if (n == 3 || n == 6) continue;
    EXPECT_TRUE(repaired.substr(n * 256, 256) == damaged.substr(n * 256, 256)) << n;
  }
  EXPECT_EQ(run_mailtool(f, {"check", "MAIL.DAT"}).status, 0);
  EXPECT_EQ(run_mailtool(f, {"repair", "MAIL.DAT"}).status, 0);
  EXPECT_TRUE(f.read("MAIL.DAT") == repaired);  // sound: nothing more to do

  // The list reads whole again: export ends with 0 and twinsift's pass reaches the last twins.
  ProcessResult again = run_mailtool(f, {"export", "MAIL.DAT", "ALL.CSV"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(count_of(f.read("ALL.CSV"), "\r\n"), 8);  // the header line and seven records
  ProcessResult pass = run_process({twinsift, "x"}, pass_keys, f.path());
  EXPECT_EQ(pass.status, 0) << pass.err;
  std::string after = f.read("MAIL.DAT");
  EXPECT_EQ(select_code(after, 1) + select_code(after, 4),
            "########");  // twins before and past record 3
  // And undo puts back exactly what the pass deleted.
  ProcessResult undo = run_mailtool(f, {"undo", "MAIL.DAT"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  // (The header's count_at_open is the pass's; undo puts back records, not the header.)
  EXPECT_TRUE(f.read("MAIL.DAT").substr(256) == repaired.substr(256));
  undo = run_mailtool(f, {"undo", "MAIL.DAT"});  // the journal remembers
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_NE(undo.out.find("MAIL.DAT: nothing to undo"), std::string::npos) << undo.out;
}

// A list damaged after a pass: undo puts back exactly the pass's deletions and touches neither
// the empty record nor anything else.
TEST(EmptyRecord, UndoAfterTheDamageRestoresExactly) {
  TempFolder f;
  std::string sound = make_list(f);
  ASSERT_EQ(run_process({twinsift, "x"}, pass_keys, f.path()).status, 0);
  std::string passed = f.read("MAIL.DAT");
  ASSERT_NE(passed, sound);
  f.write("MAIL.DAT", emptied(passed, {3}));
  ProcessResult undo = run_mailtool(f, {"undo", "MAIL.DAT"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_TRUE(f.read("MAIL.DAT").substr(256) == emptied(sound, {3}).substr(256));
}

}  // namespace

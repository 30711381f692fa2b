// The built twinsift under faults, end to end: outputs that are the list under another name,
// headers that disagree with the length, FIFOs where files are expected, another program
// writing while twinsift waits, and every way of being ended (signals headless and in a
// terminal, and SIGKILL at random moments of a pass on a full list): the list is never lost,
// and what the file holds agrees with the listing and the undo journal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/live_process.h"
#include "support/process.h"
#include "support/tmux.h"

using testsupport::LiveProcess;
using namespace e2e;
using testsupport::TmuxSession;

namespace {

// Level 2 on the last name in file order: record 2 (a twin of 1) and 5 (of 4) are deleted, 6
// and 7 differ only in their ZIP codes and are kept: the pass waits at "1 near duplicates not
// deleted." with the mail file still open.
const char seven_csv[] =
    "Last,First,Company,Address1,City,State,Zip,Memo1\n"
    "SMITH,John,,12 Oak Ave,NEW YORK,NY,10027,a\n"
    "SMITH,John,,12 Oak Ave,NEW YORK,NY,10027,a\n"
    "JONES,Ann,ACME,1 Elm St,BOSTON,MA,02110,b\n"
    "BROWN,Bob,ACME,5 Pine Rd,DALLAS,TX,75201,c\n"
    "BROWN,Bob,ACME,5 Pine Rd,DALLAS,TX,75201,c\n"
    "GREEN,Al,,9 Bay St,TAMPA,FL,33601,d\n"
    "GREEN,Al,,9 Bay St,MIAMI,FL,33101,e\n";

// Lastname Field, level 1 or 2, Auto Delete, Disk File, a key for the file message.
const std::string level1_keys = auto_delete_keys;
const std::string level2_keys = "L" + down + "\r" + right + "\r" + right + right + "\r ";

void make_list(const TempFolder& f, const std::string& selection = "MAIL.DAT") {
  make_mail_folder(f, seven_csv, selection);
}

std::string with_count(std::string image, uint16_t count) {
  image[3] = static_cast<char>(count & 0xFF);
  image[4] = static_cast<char>(count >> 8);
  return image;
}

// The record numbers on line 1 of each DUPELIST.TXT entry (5 lines an entry).
std::set<int> listed(const std::string& dupelist) {
  std::set<int> out;
  size_t line = 0, at = 0;
  while (at < dupelist.size()) {
    size_t end = dupelist.find("\r\n", at);
    if (end == std::string::npos) break;
    if (line % 5 == 0) out.insert(std::atoi(dupelist.c_str() + at));
    ++line;
    at = end + 2;
  }
  return out;
}

// DUPELIST.TXT (or the journal, or a key file) as the list under another name: Disk File
// is refused with "Can't create file" and nothing of the list changes.
TEST(NothingLost, ListingNeverOverTheList) {
  struct Case {
    const char* what;
    const char* selection;
    void (*arrange)(const TempFolder&);
  } cases[] = {
      {"hard link to the mail file", "MAIL.DAT",
       [](const TempFolder& f) {
         fs::create_hard_link(f.path() + "/MAIL.DAT", f.path() + "/DUPELIST.TXT");
       }},
      {"symbolic link to the mail file", "MAIL.DAT",
       [](const TempFolder& f) {
         fs::create_symlink(f.path() + "/MAIL.DAT", f.path() + "/DUPELIST.TXT");
       }},
      {"the selection names DUPELIST.TXT", "DUPELIST.TXT",
       [](const TempFolder& f) { fs::rename(f.path() + "/MAIL.DAT", f.path() + "/DUPELIST.TXT"); }},
      {"a key file of DUPELIST.TXT", "MAIL.KYL",
       [](const TempFolder& f) {
         fs::rename(f.path() + "/MAIL.DAT", f.path() + "/DUPELIST.TXT");
         tool({"key", "DUPELIST.TXT", "MAIL.KYL", "--on", "last", "--force"}, f.path());
       }},
      {"hard link to the key file", "MAIL.KYL",
       [](const TempFolder& f) {
         fs::create_hard_link(f.path() + "/MAIL.KYL", f.path() + "/DUPELIST.TXT");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder f;
    make_list(f, c.selection);
    c.arrange(f);
    std::string list_name = fs::exists(f.path() + "/MAIL.DAT") ? "MAIL.DAT" : "DUPELIST.TXT";
    std::string list = f.read(list_name), key = f.read("MAIL.KYL");
    ProcessResult r = run_process({twinsift, "x"}, level1_keys + " ", f.path());
    EXPECT_NE(r.out.find("Can't create file"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(f.read(list_name), list);
    EXPECT_EQ(f.read("MAIL.KYL"), key);
  }
}

// Another program changes a record the pass never deleted while twinsift waits with the list
// open: the change survives the end of the pass.
TEST(NothingLost, OutsideChangeDuringAWaitSurvives) {
  TempFolder f;
  make_list(f);
  LiveProcess p({twinsift, "x"}, f.path());
  p.send(level2_keys);
  ASSERT_TRUE(p.wait_idle());  // at "1 near duplicates not deleted."
  {
    std::fstream mail(f.path() + "/MAIL.DAT", std::ios::in | std::ios::out | std::ios::binary);
    mail.seekp(3 * 256 + 150);
    mail.write("EDITED", 6);
  }
  p.send("  ");
  p.close_input();
  int status = 0;
  ASSERT_TRUE(p.wait_exit(status));
  std::string after = f.read("MAIL.DAT");
  EXPECT_EQ(after.substr(3 * 256 + 150, 6), "EDITED");
  EXPECT_EQ(after.substr(2 * 256 + 237, 4), "####");
  EXPECT_EQ(after.substr(5 * 256 + 237, 4), "####");
}

// Another program adds a record to the list (and counts it in the header) while an Auto Delete
// pass waits with the list open: the pass writes nothing more to it (status 1, the reason on
// standard error), and mailtool undo then puts back exactly the two deletions the pass made,
// on the list as the other program left it.
TEST(NothingLost, ListChangedDuringAWaitIsLeftAsTheOtherProgramMadeIt) {
  TempFolder f;
  make_list(f);
  std::string original = f.read("MAIL.DAT");
  LiveProcess p({twinsift, "x"}, f.path());
  p.send(level2_keys);
  ASSERT_TRUE(p.wait_idle());  // at "1 near duplicates not deleted.", records 2 and 5 marked
  std::string marked = f.read("MAIL.DAT");
  ASSERT_EQ(marked.substr(2 * 256 + 237, 4), "####");
  std::string appended = with_count(
      marked.substr(0, 8 * 256) + original.substr(256, 256) + std::string(128, '\x1a'), 9);
  f.write("MAIL.DAT", appended);
  p.send("  ");
  p.close_input();
  int status = 0;
  ASSERT_TRUE(p.wait_exit(status));
  EXPECT_EQ(status, 1);
  EXPECT_NE(f.read(".err").find("MAIL.DAT: changed by another program"), std::string::npos)
      << f.read(".err");
  EXPECT_TRUE(f.read("MAIL.DAT") == appended) << "the list was written over";
  ProcessResult undo = run_process({mailtool, "undo", "MAIL.DAT"}, "", f.path());
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  std::string expect = appended;
  for (int r : {2, 5}) expect.replace(r * 256 + 237, 4, original, r * 256 + 237, 4);
  EXPECT_TRUE(f.read("MAIL.DAT") == expect) << undo.out;
}

// Two passes in one folder: while an Auto Delete pass waits with DUPELIST.TXT open (at "1 near
// duplicates not deleted."), a List pass there is refused ("Can't create file", status 1)
// and touches nothing; the first pass then ends with its listing whole, every deletion in it.
TEST(NothingLost, SecondPassInTheFolderIsRefusedWhileTheFirstHoldsTheListing) {
  TempFolder f;
  make_list(f);
  std::string list = f.read("MAIL.DAT");
  LiveProcess first({twinsift, "x"}, f.path());
  first.send(level2_keys);
  ASSERT_TRUE(first.wait_idle());
  std::string listing_so_far = f.read("DUPELIST.TXT");
  ASSERT_FALSE(listing_so_far.empty());
  const std::string list_keys = "L\r\r" + right + right + "\r  ";
  ProcessResult second = run_process({twinsift, "x"}, list_keys, f.path());
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.out.find("Can't create file"), std::string::npos) << second.out;
  EXPECT_NE(second.err.find("DUPELIST.TXT"), std::string::npos) << second.err;
  EXPECT_EQ(f.read("DUPELIST.TXT"), listing_so_far);
  first.send("  ");
  first.close_input();
  int status = 0;
  ASSERT_TRUE(first.wait_exit(status));
  std::string after = f.read("MAIL.DAT");
  std::set<int> in_listing = listed(f.read("DUPELIST.TXT"));
  for (int r : {2, 5}) {
    EXPECT_EQ(after.substr(r * 256 + 237, 4), "####") << r;
    EXPECT_TRUE(in_listing.count(r)) << "record " << r << " deleted, not listed";
  }
}

// A count that disagrees with the length, whether the user quits at the menu or runs a pass:
// "Damaged mail file MAIL.DAT" and the file stays as it was.
TEST(NothingLost, HeaderCountTable) {
  TempFolder probe;
  make_list(probe);
  std::string sound = probe.read("MAIL.DAT");
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"one below", with_count(sound, 7)}, {"0", with_count(sound, 0)},
      {"1", with_count(sound, 1)},         {"one above", with_count(sound, 9)},
      {"65535", with_count(sound, 65535)}, {"cut short", sound.substr(0, 5 * 256 + 40)},
  };
  for (const Case& c : cases) {
    // No key: the warning stays on the last screen. Q or a pass's keys: nothing is written.
    for (const std::string& keys : {std::string(), std::string("Q"), level1_keys + " "}) {
      SCOPED_TRACE(std::string(c.what) + (keys.empty()  ? ""
                                          : keys == "Q" ? ", Q at the menu"
                                                        : ", a pass"));
      TempFolder f;
      make_list(f);
      f.write("MAIL.DAT", c.image);
      ProcessResult r = run_process({twinsift, "x"}, keys, f.path());
      if (keys.empty()) {
        EXPECT_NE(r.out.find("Damaged mail file MAIL.DAT"), std::string::npos) << r.out;
      }
      EXPECT_EQ(f.read("MAIL.DAT"), c.image);
    }
  }
  // A selection file whose header gives 13-byte records: no selection, and it stays as it is.
  TempFolder f;
  make_list(f);
  std::string sel = f.read("TSMAIL.DAT");
  sel[1] = 13;
  f.write("TSMAIL.DAT", sel);
  for (const char* keys : {"", "Q"}) {
    ProcessResult r = run_process({twinsift, "x"}, keys, f.path());
    if (!*keys) {
      EXPECT_NE(r.out.find("No mail file selected"), std::string::npos) << r.out;
    }
  }
  EXPECT_EQ(f.read("TSMAIL.DAT"), sel);
}

// A FIFO where any file the program opens is expected: the program goes on at once.
TEST(NothingLost, FifosNeverHang) {
  // The keys up to the point where the file is opened; the message stays on the last screen.
  const std::string to_listing = level1_keys.substr(0, level1_keys.size() - 1);
  struct Case {
    const char* file;
    std::string keys;
    const char* said;  // what the screen shows instead
  } cases[] = {
      {"TSMAIL.DAT", "", "No mail file selected"},
      {"MAIL.DAT", "", "MAIL.DAT file not found"},
      {"MAIL.KYL", "", "MAIL.KYL file not found"},
      {"PROFILE1.DAT", "", ""},
      {"DUPELIST.TXT", to_listing, "Can't create file"},
      {"MAIL.UND", level1_keys, "Can't create undo file MAIL.UND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder f;
    make_list(f, "MAIL.KYL");
    fs::remove(f.path() + "/" + c.file);
    ASSERT_EQ(mkfifo((f.path() + "/" + c.file).c_str(), 0600), 0);
    ProcessResult r = run_process({twinsift, "x"}, c.keys, f.path(), {}, 5000);
    EXPECT_FALSE(r.timed_out);
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    if (!c.keys.empty()) {  // an output refused: the run failed, and says which file
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
    }
  }
  // The printer target.
  TempFolder f;
  make_list(f);
  ASSERT_EQ(mkfifo((f.path() + "/PRN.TXT").c_str(), 0600), 0);
  ProcessResult r =
      run_process({twinsift, "x"}, "L\r\r\x1b\x1b\x1b\x1b\x1b\x1bQ", f.path(), {}, 5000);
  EXPECT_FALSE(r.timed_out);
}

// SIGTERM, SIGHUP, SIGINT and SIGQUIT while the pass waits leave the same files as the end
// of the input (the Ctrl-C end) at the same wait.
TEST(NothingLost, EverySignalLeavesWhatCtrlCLeaves) {
  auto files_after = [](int sig) {
    TempFolder f;
    make_list(f);
    LiveProcess p({twinsift, "x"}, f.path());
    p.send(level2_keys);
    EXPECT_TRUE(p.wait_idle());
    if (sig)
      p.signal(sig);
    else
      p.close_input();
    int status = 0;
    EXPECT_TRUE(p.wait_exit(status));
    EXPECT_EQ(status, sig ? 128 + sig : 3);
    return f.read("MAIL.DAT") + "|" + f.read("DUPELIST.TXT") + "|" + f.read("MAIL.UND");
  };
  std::string ctrl_c = files_after(0);
  EXPECT_NE(ctrl_c.find("GREEN"), std::string::npos);  // the listing so far is in the file
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EQ(files_after(sig), ctrl_c);
  }
}

// In a real terminal too; the screen log of the run is kept either way.
TEST(NothingLost, SigtermInATerminalLeavesWhatCtrlCLeaves) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  auto files_after = [](bool by_signal) {
    TempFolder f;
    make_list(f);
    TmuxSession s({twinsift, "x"}, f.path(), {{"TESSALY_SCREENLOG", f.path() + "/SCREENS.LOG"}});
    EXPECT_TRUE(s.started());
    EXPECT_TRUE(s.wait_for_text("Eliminate dupes by")) << s.screen_text();
    s.send_text("L");
    EXPECT_TRUE(s.wait_for_text("Duplicate checking level"));
    s.send_key("Down");
    s.send_key("Enter");
    EXPECT_TRUE(s.wait_for_text("What shall I do with duplicates ?"));
    s.send_key("Right");
    s.send_key("Enter");
    EXPECT_TRUE(s.wait_for_text("Display duplicates where ?"));
    s.send_key("Right");
    s.send_key("Right");
    s.send_key("Enter");
    EXPECT_TRUE(s.wait_for_text("Duplicate names in file"));
    s.send_text(" ");
    EXPECT_TRUE(s.wait_for_text("near duplicates not deleted")) << s.screen_text();
    if (by_signal) {
      std::string pane = s.tmux({"list-panes", "-F", "#{pane_pid}"}).out;
      std::ifstream children("/proc/" + std::to_string(std::atoi(pane.c_str())) + "/task/" +
                             std::to_string(std::atoi(pane.c_str())) + "/children");
      int pid = 0;
      children >> pid;
      EXPECT_GT(pid, 0);
      if (pid > 0) kill(pid, SIGTERM);
    } else {
      s.send_key("C-c");  // the wait ends the program with Ctrl-C
    }
    int status = 0;
    EXPECT_TRUE(s.wait_exit(status));
    EXPECT_NE(f.read("SCREENS.LOG").find("near duplicates not deleted"), std::string::npos)
        << by_signal;
    return f.read("MAIL.DAT") + "|" + f.read("DUPELIST.TXT") + "|" + f.read("MAIL.UND");
  };
  std::string ctrl_c = files_after(false);
  EXPECT_EQ(files_after(true), ctrl_c);
}

// SIGKILL at random moments of an Auto Delete pass in key order on a full list. After each
// kill: the list opens (its header agrees with its length), only Selection Codes changed,
// every record marked deleted is in DUPELIST.TXT, and mailtool undo gives back the original
// list byte for byte (but for the header's count_at_open, which a finished close sets). The
// sanitizer build, where every run is several times slower, kills a pass on a shorter list
// fewer times: the same checks, on fewer moments.
TEST(NothingLost, KillsDuringAFullPass) {
  struct Plan {
    const char* records;
    int rounds, enough_kills, enough_mid_pass;  // the loop ends at enough of both (or rounds)
    int min_kills, min_mid_pass;                // what the test needs to have seen
  };
#ifdef TESSALY_SANITIZED
  // Up to twice the normal build's rounds: a pass in key order reads only the records it may
  // pair, so it is short, and the moments with part of its deletions written (from the first
  // batch on) are a small share of a run, smaller still on a loaded machine; the loop still
  // ends once it has seen enough.
  const Plan plan = {"32000", 240, 16, 8, 10, 5};
#else
  const Plan plan = {"65534", 120, 36, 20, 20, 10};
#endif
  TempFolder f;
  tool({"big", plan.records, f.path() + "/big"}, f.path());
  std::string dir = f.path() + "/big";
  tool({"select", "BIG.KYL", "--dir", dir}, dir);
  // Read whole (never byte by byte: a 16 MB file read so is slow in the sanitizer build).
  auto read = [&](const std::string& name) { return f.read("big/" + name); };
  const std::string original = read("BIG.DAT");
  auto reset = [&] {
    std::ofstream(dir + "/BIG.DAT", std::ios::binary | std::ios::trunc)
        .write(original.data(), original.size());
    fs::remove(dir + "/DUPELIST.TXT");
    fs::remove(dir + "/BIG.UND");
  };
  auto count_deleted = [](const std::string& image) {
    int n = 0;
    for (size_t at = 256 + 237; at + 4 <= image.size(); at += 256)
      n += image.compare(at, 4, "####") == 0;
    return n;
  };
  // A whole run first: its time sets the window of the kills, its deletions the full count.
  reset();
  int already = count_deleted(original);
  auto start = std::chrono::steady_clock::now();
  ProcessResult whole = run_process({twinsift, "x"}, level1_keys + " ", dir, {}, 120000);
  double run_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(whole.status, 0) << whole.out;
  int full = count_deleted(read("BIG.DAT")) - already;
  ASSERT_GT(full, 1000);
  reset();
  ASSERT_EQ(run_process({mailtool, "check", "BIG.DAT"}, "", dir, {}, 60000).status, 0);

  std::mt19937 random(20270103);
  int kills = 0, mid_pass = 0, faults = 0;
  for (int round = 0;
       round < plan.rounds &&
       (kills < plan.enough_kills || (mid_pass < plan.enough_mid_pass && kills < plan.rounds));
       ++round) {
    reset();
    LiveProcess p({twinsift, "x"}, dir);
    p.send(level1_keys + " ");
    int delay_us = std::uniform_int_distribution<int>(0, static_cast<int>(run_ms * 1000))(random);
    timespec t = {delay_us / 1000000, (delay_us % 1000000) * 1000L};
    nanosleep(&t, nullptr);
    p.signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(p.wait_exit(status));
    if (status != 128 + SIGKILL) continue;  // it had ended already
    ++kills;
    std::string after = read("BIG.DAT");
    int deleted = count_deleted(after) - already;
    if (deleted > 0 && deleted < full) ++mid_pass;
    std::set<int> in_listing = listed(read("DUPELIST.TXT"));
    bool in_step = after.size() == original.size() && after.compare(0, 9, original, 0, 9) == 0;
    for (size_t r = 1; in_step && (r + 1) * 256 <= after.size(); ++r) {
      size_t at = r * 256;
      bool same_rest = after.compare(at, 237, original, at, 237) == 0 &&
                       after.compare(at + 241, 15, original, at + 241, 15) == 0;
      bool select_same = after.compare(at + 237, 4, original, at + 237, 4) == 0;
      if (!same_rest) in_step = false;
      if (!select_same &&
          (after.compare(at + 237, 4, "####") != 0 || !in_listing.count(static_cast<int>(r))))
        in_step = false;
    }
    if (run_process({mailtool, "check", "BIG.DAT"}, "", dir, {}, 60000).status != 0)
      in_step = false;  // opens
    if (deleted > 0) {
      ProcessResult undo = run_process({mailtool, "undo", "BIG.DAT"}, "", dir, {}, 60000);
      std::string undone = read("BIG.DAT");
      if (undo.status != 0 || undone.size() != original.size() ||
          undone.compare(0, 9, original, 0, 9) != 0 ||
          undone.compare(11, std::string::npos, original, 11, std::string::npos) != 0)
        in_step = false;
    }
    if (!in_step) ++faults;
  }
  std::printf(
      "kill test: %d kills, %d mid-pass, %d inconsistent (%d deletions in a whole pass of %.0f "
      "ms)\n",
      kills, mid_pass, faults, full, run_ms);
  EXPECT_GE(kills, plan.min_kills);
  EXPECT_GE(mid_pass, plan.min_mid_pass);
  EXPECT_EQ(faults, 0);
}

}  // namespace

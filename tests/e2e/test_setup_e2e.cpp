// setup run as a built program: headless (keys on standard input, the last screen on standard
// output) and in a real terminal under tmux (80 x 25, what a person sees). Each run gets a
// folder of its own with a fixture profile, and the profile's bytes are checked afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/built_programs.h"
#include "setup/profile_fixture.h"
#include "support/process.h"
#include "support/tmux.h"

namespace {

using namespace setup_fixture;
using namespace e2e;

// The text is cut at each newline and blank lines are kept, while a newline at the very end adds
// no further line: "a\n\nb\n" gives "a", "" and "b". A last line without a newline is kept too.
// The count of screen rows in the headless test rests on this.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Row n (1-based) of a screen given as lines; "" past its end.
std::string row(const std::vector<std::string>& lines, int n) {
  return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : "";
}

// A help program that notes its arguments in the folder it runs in, then ends.
void install_help(const TempFolder& folder) {
  std::string path = folder.write("HELP.EXE", "#!/bin/sh\necho \"$@\" > help.args\n");
  // Setup starts this file as a program of its own, so the script needs its execute permission as
  // well as its text.
  chmod(path.c_str(), 0755);
}

// ---- headless ----

struct HeadlessCase {
  const char* name;
  // The whole of standard input. If it runs out before the update question is answered, the run
  // ends with status 3.
  std::string keys;
  int status;
  // A plain function pointer, so a lambda given here cannot capture anything.
  void (*edit)(Profile&);  // what the file must hold afterwards, from the fixture
  // Row numbers counted from 1, each with the full text of that row. They are compared for
  // equality, so trailing blanks would count as a difference.
  std::vector<std::pair<int, std::string>> lines;
};

void unchanged(Profile&) {}

TEST(SetupHeadless, LastScreenStatusAndProfileBytes) {
  // In the first case S15 and Enter change only the day, 12 JAN 88 to 15 JAN 88. In the second the
  // lower-case b is stored as B, and the first E leaves the printer options, the second the main
  // ones. In the third Esc goes straight to the update question, so the last screen shows drive Q
  // while the file keeps its old drive. In the fourth 300 is refused, the field stays open, and 80
  // is the width the fixture already has, so even the Y writes back equal bytes.
  const HeadlessCase cases[] = {
      {"date entered, input ends at the update question",
       "S15\rE",
       3,
       unchanged,
       {{1, "Tessaly MAIL / SYSTEM SETUP / Version 4.0b"},
        {5, "Tessaly System Date:          15 JAN 88"},
        {23, "Update profile (y/n) -"}}},
      {"every field changed and written",
       "S1 MAR 88\rDbVmPW132\rM10\rD66\rG0\rLlPpFEEy",
       0,
       [](Profile& p) {
         // Dates are stored as day numbers: 15 JAN 88 is 32156, and 1 MAR 88 comes 46 days later
         // in a leap year, which gives 32202. Choosing the monochrome monitor asks for no contrast
         // and clears it, which is why row 19 is expected with its label alone.
         p.system_date = 32202, p.data_drive = 'B', p.monitor_type = 'M', p.contrast = 0;
         p.printer_width = 132, p.margin = 10, p.page_depth = 66, p.page_gap = 0;
         p.line_end = 'L', p.page_end = 'P', p.lineprinter = 0;
       },
       {{5, "Tessaly System Date:          1 MAR 88"},
        {7, "Drive for data files:         B"},
        {10, "Lineprinter Format            OFF"},
        {11, "Width of printer (columns)    132"},
        {12, "Margin (fixed left indent)    10"},
        {13, "Depth (image lines per page)  66"},
        {14, "Gap (lines between pages)     0"},
        {15, "Line end                      LF"},
        {16, "Page end (FF/Skip/Pause)      PAUSE"},
        {18, "VIDEO MONITOR:                Monochrome"},
        {19, "VIDEO CONTRAST:"},
        {23, "Update profile (y/n) - y"}}},
      {"changes dropped at N after Esc",
       "Dq\x1bn",
       0,
       unchanged,
       {{7, "Drive for data files:         Q"}, {23, "Update profile (y/n) - n"}}},
      {"a refused number stays on the line below",
       "PW300\r80\rEEY",
       0,
       unchanged,
       {{24, "Value should be between 1 and 255"}}},
  };
  for (const HeadlessCase& c : cases) {
    for (char kind : {'I', 'A', custom}) {
      // A new folder for each run, because a case that writes the profile would change what the
      // next one starts from.
      TempFolder folder;
      Profile installed = profile_of(kind);
      folder.write("PROFILE1.DAT", bytes_of(installed));
      ProcessResult r = testsupport::run_process({setup}, c.keys, folder.path());
      ASSERT_TRUE(r.started) << setup;
      EXPECT_EQ(r.status, c.status) << c.name << " kind " << kind << "\n" << r.err;
      std::vector<std::string> screen = lines_of(r.out);
      // Blank rows count here, so this holds the headless output to the full 25-row screen.
      EXPECT_EQ(screen.size(), 25u) << c.name;
      for (const auto& [n, text] : c.lines)
        EXPECT_EQ(row(screen, n), text) << c.name << " kind " << kind << " row " << n;
      // Starting from the installed profile and editing only the fields a case names makes the
      // comparison cover the other fields too: a byte changed by mistake anywhere fails it.
      Profile expected = installed;
      c.edit(expected);
      EXPECT_EQ(folder.read("PROFILE1.DAT"), bytes_of(expected)) << c.name << " kind " << kind;
    }
  }
}

TEST(SetupHeadless, MissingProfileEndsWithStatusOne) {
  TempFolder folder;
  // The x is the key the message waits for. Setup also looks for the profile at the root of the
  // drive, so the test needs a host with no PROFILE1.DAT in /.
  ProcessResult r = testsupport::run_process({setup}, "x", folder.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Can't open PROFILE1.DAT Hit any key to continue"), std::string::npos)
      << r.out;
  EXPECT_EQ(folder.read("PROFILE1.DAT"), "");
}

TEST(SetupHeadless, F1RunsTheHelpProgramWithTheSetupContext) {
  TempFolder folder;
  folder.write("PROFILE1.DAT", bytes_of(profile_of('A')));
  install_help(folder);
  // Escape, O, P is the sequence a terminal sends for F1. The E and N after it are ordinary keys:
  // leave the options, then refuse the update.
  ProcessResult r = testsupport::run_process({setup}, "\x1bOPEN", folder.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder.read("help.args"), "SETUP SETSYS\n");
}

// With no HELP.EXE in the folder F1 runs the suite's help program beside setup (headless, its
// text goes to standard error), or the one TESSALY_HELP names.
TEST(SetupHeadless, F1WithoutHelpExeRunsTheInstalledHelpProgram) {
  TempFolder folder;
  folder.write("PROFILE1.DAT", bytes_of(profile_of('A')));
  ProcessResult beside = testsupport::run_process({setup}, "\x1bOPEN", folder.path());
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_NE(beside.err.find("HELP  SETUP / SETSYS"), std::string::npos) << beside.err;
  EXPECT_NE(beside.err.find("Y writes the settings back"), std::string::npos) << beside.err;

  TempFolder other;
  // This script writes beside itself, by way of $0, and not into the folder it is run from, so the
  // result is found in the second folder whatever the working directory is.
  std::string named =
      other.write("my-help", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/help.args\"\n");
  chmod(named.c_str(), 0755);
  ProcessResult r =
      testsupport::run_process({setup}, "\x1bOPEN", folder.path(), {{"TESSALY_HELP", named}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(other.read("help.args"), "SETUP SETSYS\n");
  EXPECT_EQ(r.err.find("HELP  SETUP"), std::string::npos) << "the named program instead";
}

// The profile found at the root of the drive is the one written back. The root of drive C: is
// the host's /, so the run goes into a private mount namespace whose root is a scratch folder
// (with /usr for the libraries and /proc for the sanitizers' runtime).
TEST(SetupHeadless, SavesToTheProfileLoadedFromTheRoot) {
  // A trial run of the same unshare call: making a mount namespace needs rights that many hosts
  // and containers withhold, and the test is then skipped instead of failing.
  ProcessResult probe =
      testsupport::run_process({"unshare", "-m", "--propagation", "private", "true"});
  if (!probe.started || probe.status != 0) GTEST_SKIP() << "no private mount namespace here";
  TempFolder root;
  // Once the root is changed the host's path to setup no longer leads anywhere, so the program has
  // to lie inside the new root.
  ProcessResult copy = testsupport::run_process({"cp", setup, root.path() + "/setup"});
  ASSERT_EQ(copy.status, 0);
  Profile installed = profile_of('I');
  root.write("PROFILE1.DAT", bytes_of(installed));
  // $1 is the scratch root; the "sh" passed before it fills $0. The bind mounts exist only in the
  // private namespace and go away with it. The script runs twice on the same folder, hence mkdir
  // -p and ln -sfn, which accept what the first run left there.
  const std::string script =
      "mkdir -p \"$1/usr\" \"$1/proc\" \"$1/here\" && ln -sfn usr/lib \"$1/lib\" && "
      "ln -sfn usr/lib64 \"$1/lib64\" && mount --bind /usr \"$1/usr\" && mount --bind /proc "
      "\"$1/proc\" && "
      "exec unshare --root=\"$1\" --wd=/here /setup";
  ProcessResult r = testsupport::run_process(
      {"unshare", "-m", "--propagation", "private", "sh", "-c", script, "sh", root.path()}, "DrEY");
  // A failure with no output means setup did not get as far as drawing a screen, so the
  // environment is at fault. A failure with output goes on to the checks below.
  if (r.status != 0 && r.out.empty()) GTEST_SKIP() << "could not run in a private root: " << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  Profile expected = installed;
  expected.data_drive = 'R';
  EXPECT_EQ(root.read("PROFILE1.DAT"), bytes_of(expected));
  EXPECT_EQ(root.read("here/PROFILE1.DAT"), "") << "no profile is created in the current folder";

  // With a profile in the current folder as well, that one is read and written; the root's
  // stays as it was.
  Profile here = profile_of('I');
  here.system_date = 36525;  // 1 JAN 2000: shows which file was read
  root.write("here/PROFILE1.DAT", bytes_of(here));
  // The first run left drive R in this file, so it is put back before the second run is compared
  // with it.
  root.write("PROFILE1.DAT", bytes_of(installed));
  r = testsupport::run_process(
      {"unshare", "-m", "--propagation", "private", "sh", "-c", script, "sh", root.path()}, "DkEY");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Tessaly System Date:          1 JAN 2000"), std::string::npos) << r.out;
  here.data_drive = 'K';
  EXPECT_EQ(root.read("here/PROFILE1.DAT"), bytes_of(here));
  EXPECT_EQ(root.read("PROFILE1.DAT"), bytes_of(installed)) << "the root's profile is not touched";
}

// ---- in a terminal ----

#define SKIP_WITHOUT_TMUX() \
  if (!testsupport::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed"

TEST(SetupTmux, EveryTerminalKindShowsTheScreenTakesCommandsAndWrites) {
  // This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper
  // function it would leave only the helper and the test would go on.
  SKIP_WITHOUT_TMUX();
  for (char kind : {'I', 'H', 'A', 'W', custom}) {
    TempFolder folder;
    Profile installed = profile_of(kind);
    folder.write("PROFILE1.DAT", bytes_of(installed));
    testsupport::TmuxSession t({setup}, folder.path());
    ASSERT_TRUE(t.started());
    // The option line has to be on the screen before the rows are read, or a half-drawn screen
    // could be compared.
    ASSERT_TRUE(t.wait_for_text("Select Option (Sysdate/Video/Datadrive/Printer/Exit) -"))
        << t.screen_text();
    std::vector<std::string> start = t.screen();
    EXPECT_EQ(row(start, 1), "Tessaly MAIL / SYSTEM SETUP / Version 4.0b") << kind;
    EXPECT_EQ(row(start, 5), "Tessaly System Date:          12 JAN 88") << kind;
    EXPECT_EQ(row(start, 11), "Width of printer (columns)    80") << kind;
    EXPECT_EQ(row(start, 19), "VIDEO CONTRAST:               High") << kind;

    t.send_text("S15");
    t.send_key("Enter");
    EXPECT_TRUE(t.wait_for_text("15 JAN 88")) << t.screen_text();
    t.send_text("P");
    ASSERT_TRUE(t.wait_for_text("Select Option (Format/Width")) << t.screen_text();
    // 0 lies just below the permitted 1 to 255. After the refusal the width field is still open,
    // so 132 is typed below without another W.
    t.send_text("W0");
    t.send_key("Enter");
    EXPECT_TRUE(t.wait_for_text("Value should be between 1 and 255")) << t.screen_text();
    t.send_text("132");
    t.send_key("Enter");
    EXPECT_TRUE(t.wait_for_text("Width of printer (columns)    132")) << t.screen_text();
    t.send_text("EE");
    ASSERT_TRUE(t.wait_for_text("Update profile (y/n) -")) << t.screen_text();
    t.send_text("y");
    int status = -1;
    ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
    EXPECT_EQ(status, 0);
    // The last screen stays (the shell's prompt may push it up a line).
    std::string last = t.screen_text();
    // The newline in the searched text ties the value to the end of its line, and searching the
    // whole screen allows for the row having moved.
    EXPECT_NE(last.find("Tessaly System Date:          15 JAN 88\n"), std::string::npos) << last;
    EXPECT_NE(last.find("Update profile (y/n) - y\n"), std::string::npos) << last;
    Profile expected = installed;
    expected.system_date = 32156;
    expected.printer_width = 132;
    EXPECT_EQ(folder.read("PROFILE1.DAT"), bytes_of(expected)) << kind;
  }
}

TEST(SetupTmux, NoLeavesTheFileAsItWas) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  std::string installed = bytes_of(profile_of('A'));
  folder.write("PROFILE1.DAT", installed);
  testsupport::TmuxSession t({setup}, folder.path());
  ASSERT_TRUE(t.wait_for_text("Select Option")) << t.screen_text();
  // D and x set the drive; V, c and n choose the monitor and then the Normal contrast.
  t.send_text("DxVcn");
  EXPECT_TRUE(t.wait_for_text("VIDEO CONTRAST:               Normal")) << t.screen_text();
  t.send_text("En");
  int status = -1;
  ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
  EXPECT_EQ(status, 0);
  EXPECT_NE(t.screen_text().find("Drive for data files:         X\n"), std::string::npos)
      << t.screen_text();
  EXPECT_EQ(folder.read("PROFILE1.DAT"), installed);
}

TEST(SetupTmux, MissingProfileShowsTheMessageWaitsAndEnds) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  testsupport::TmuxSession t({setup}, folder.path());
  ASSERT_TRUE(t.wait_for_text("Can't open PROFILE1.DAT Hit any key to continue"))
      << t.screen_text();
  int status = -1;
  // The short limit is meant to run out: setup must still be waiting when it does, and only the
  // key sent next ends it.
  EXPECT_FALSE(t.wait_exit(status, 300)) << "it waits for a key";
  t.send_text("x");
  ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
  EXPECT_EQ(status, 1);
}

TEST(SetupTmux, F1StartsHelpAndTheScreenComesBack) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  folder.write("PROFILE1.DAT", bytes_of(profile_of('I')));
  install_help(folder);
  testsupport::TmuxSession t({setup}, folder.path());
  ASSERT_TRUE(t.wait_for_text("Select Option")) << t.screen_text();
  t.send_key("F1");
  t.send_text("D");
  // This prompt is setup's answer to the D, so seeing it shows that setup is taking keys again
  // after the help program. Only then is help.args read.
  ASSERT_TRUE(t.wait_for_text("Enter new data drive:")) << t.screen_text();
  EXPECT_EQ(folder.read("help.args"), "SETUP SETSYS\n");
  EXPECT_EQ(row(t.screen(), 1), "Tessaly MAIL / SYSTEM SETUP / Version 4.0b");
  // The a answers the drive prompt still open, E leaves the options and n drops the change.
  t.send_text("aEn");
  int status = -1;
  ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
  EXPECT_EQ(status, 0);
}

// Ctrl-C still ends the program while the terminal is too small to show it.
TEST(SetupTmux, CtrlCEndsItWhileTheSizeNoticeShows) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  folder.write("PROFILE1.DAT", bytes_of(profile_of('I')));
  // 60 columns is less than the 80 the screen needs, so the size notice appears in its place.
  testsupport::TmuxSession t({setup}, folder.path(), {}, 60, 25);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for_text("terminal is 60 x 25.")) << t.screen_text();
  t.send_key("C-c");
  int status = -1;
  ASSERT_TRUE(t.wait_exit(status)) << t.screen_text();
  // The same status as when the keys run out: the run ended without an answer to the update
  // question.
  EXPECT_EQ(status, 3);
}

}  // namespace

// Every command of setup on one fixture profile: the keys of a script, the profile bytes written
// after "Y" (so every byte no command edits must come back unchanged), and the screen lines the
// command leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "setup/setup_run.h"

namespace {

using namespace setup_fixture;

// One run of setup. before alters the default fixture, and edit is applied to a copy of the
// result, so edit states only what differs from the profile as installed.
struct CommandCase {
  const char* name;
  void (*before)(Profile&);  // the fixture as installed, when it differs from the default
  std::string keys;          // "EY" is added: leave and write
  void (*edit)(Profile&);    // what the run must have changed
  // Screen rows count from 1, and the texts have no trailing blanks. An empty list leaves only the
  // profile bytes to be checked.
  std::vector<std::pair<int, std::string>> lines;
};

// Serves as before when the default fixture will do, and as edit when the run must write back the
// profile unchanged.
void same(Profile&) {}

// Dates are day numbers: the fixture's 32153 is 12 JAN 88, so 15 JAN is 32156, and 1 MAR is 49
// days on, 32202, as February 1988 has 29 days. A short entry takes the missing parts from the
// date shown, which is why "15" gives 15 MAR once the month was changed. "15 JAN  88" fills the
// ten cells of the field and needs no Enter. Printer scripts end in an E of their own, which
// leaves the printer options; the E added by the test then leaves the main prompt.
const CommandCase cases[] = {
    {"date: two characters complete from the date shown",
     same,
     "S15\r",
     [](Profile& p) { p.system_date = 32156; },
     {{5, "Tessaly System Date:          15 JAN 88"}}},
    {"date: a full entry",
     same,
     "S1 mar 88\r",
     [](Profile& p) { p.system_date = 32202; },
     {{5, "Tessaly System Date:          1 MAR 88"}}},
    {"date: a short entry after a change takes the new month",
     same,
     "S1 MAR 88\rS15\r",
     [](Profile& p) { p.system_date = 32216; },
     {{5, "Tessaly System Date:          15 MAR 88"}}},
    {"date: a filled field ends without Enter",
     same,
     "S15 JAN  88",
     [](Profile& p) { p.system_date = 32156; },
     {{5, "Tessaly System Date:          15 JAN 88"}}},
    {"date: a rejected date keeps the date",
     same,
     "S32 JAN 88\r",
     same,
     {{5, "Tessaly System Date:          12 JAN 88"}}},
    {"date: an unknown month keeps the date",
     same,
     "S15 XYZ 88\r",
     same,
     {{5, "Tessaly System Date:          12 JAN 88"}}},
    {"date: Esc keeps the date",
     same,
     "S\x1b",
     same,
     {{5, "Tessaly System Date:          12 JAN 88"}}},
    {"date: Enter in the first cell keeps the date",
     same,
     "S\r",
     same,
     {{5, "Tessaly System Date:          12 JAN 88"}}},
    {"drive: a letter, upper-cased",
     same,
     "Db",
     [](Profile& p) { p.data_drive = 'B'; },
     {{7, "Drive for data files:         B"}, {23, "Update profile (y/n) - Y"}}},
    {"drive: not a letter changes nothing",
     same,
     "D5",
     same,
     {{7, "Drive for data files:         C"}}},
    {"video: colour, normal contrast",
     same,
     "Vcn",
     [](Profile& p) { p.contrast = 'N'; },
     {{18, "VIDEO MONITOR:                Color"}, {19, "VIDEO CONTRAST:               Normal"}}},
    {"video: monochrome asks no contrast and clears it",
     same,
     "Vm",
     [](Profile& p) { p.monitor_type = 'M', p.contrast = 0; },
     {{18, "VIDEO MONITOR:                Monochrome"}, {19, "VIDEO CONTRAST:"}}},
    {"video: Enter clears both",
     same,
     "V\r",
     [](Profile& p) { p.monitor_type = 0, p.contrast = 0; },
     {{18, "VIDEO MONITOR:"}, {19, "VIDEO CONTRAST:"}}},
    {"video: other letters keep colour and contrast",
     same,
     "Vxz",
     same,
     {{18, "VIDEO MONITOR:                Color"}, {19, "VIDEO CONTRAST:               High"}}},
    {"video: colour, then a non-letter clears the contrast",
     same,
     "Vc5",
     [](Profile& p) { p.contrast = 0; },
     {{19, "VIDEO CONTRAST:"}}},
    {"video: a kept monochrome asks no contrast",
     [](Profile& p) { p.monitor_type = 'M'; },
     "Vx",
     [](Profile& p) { p.monitor_type = 'M', p.contrast = 0; },
     {{18, "VIDEO MONITOR:                Monochrome"}}},
    {"video: an extended key is one non-letter answer",
     same,
     "Vc\x1b[15~",
     [](Profile& p) { p.contrast = 0; },
     {}},
    {"printer: format off",
     same,
     "PFE",
     [](Profile& p) { p.lineprinter = 0; },
     {{10, "Lineprinter Format            OFF"}}},
    {"printer: format off and on again",
     same,
     "PFFE",
     same,
     {{10, "Lineprinter Format            ON"}}},
    {"printer: width refuses 0 and 256, takes 255",
     same,
     "PW0\r256\r255\rE",
     [](Profile& p) { p.printer_width = 255; },
     {{11, "Width of printer (columns)    255"}, {24, "Value should be between 1 and 255"}}},
    {"printer: a shorter margin overwrites a longer one",
     same,
     "PM12\rM7\rE",
     [](Profile& p) { p.margin = 7; },
     {{12, "Margin (fixed left indent)    7"}}},
    {"printer: depth takes 0, refuses negative and huge numbers",
     same,
     "PD-1\r99999999999999999999\r0\rE",
     [](Profile& p) { p.page_depth = 0; },
     {{13, "Depth (image lines per page)  0"}, {24, "Value should be between 0 and 255"}}},
    {"printer: gap reads the number at the start of the line",
     same,
     "PG 42 lines\rE",
     [](Profile& p) { p.page_gap = 42; },
     {{14, "Gap (lines between pages)     42"}}},
    {"printer: an empty line is 0",
     same,
     "PG\rE",
     [](Profile& p) { p.page_gap = 0; },
     {{14, "Gap (lines between pages)     0"}}},
    {"printer: line end CR",
     same,
     "PLcE",
     [](Profile& p) { p.line_end = 'C'; },
     {{15, "Line end                      CR"}}},
    {"printer: line end LF",
     same,
     "PLLE",
     [](Profile& p) { p.line_end = 'L'; },
     {{15, "Line end                      LF"}}},
    {"printer: line end, any other key is both",
     [](Profile& p) { p.line_end = 'C'; },
     "PLXE",
     [](Profile& p) { p.line_end = 'B'; },
     {{15, "Line end                      CRLF"}}},
    {"printer: page end pause",
     same,
     "PPpE",
     [](Profile& p) { p.page_end = 'P'; },
     {{16, "Page end (FF/Skip/Pause)      PAUSE"}}},
    {"printer: page end form feed",
     [](Profile& p) { p.page_end = 'P'; },
     "PPFE",
     [](Profile& p) { p.page_end = 'F'; },
     {{16, "Page end (FF/Skip/Pause)      FF"}}},
    {"printer: page end, any other key is skip",
     same,
     "PPXE",
     [](Profile& p) { p.page_end = 'S'; },
     {{16, "Page end (FF/Skip/Pause)      Skip"}}},
    {"printer: Esc and unknown keys ask again",
     same,
     "P\x1bQzE",
     same,
     {{23, "Update profile (y/n) - Y"}}},
    {"main: unknown keys ask again", same, "Qx1", same, {{23, "Update profile (y/n) - Y"}}},
};

TEST(SetupCommands, EachCommandChangesOnlyItsFieldAndShowsIt) {
  for (const CommandCase& c : cases) {
    Profile installed = profile_of('I');
    c.before(installed);
    // Copied after before and ahead of edit, so bytes that neither touches keep their pattern and
    // a stray write shows in the compare.
    Profile expected = installed;
    c.edit(expected);
    SetupMachine m;
    m.write_file("PROFILE1.DAT", bytes_of(installed));
    // The added keys also catch a prompt too many. If "Vm" did ask for the contrast, that prompt
    // would take the E, Y would be an unknown key at the main prompt, and the run would end with
    // status 3 instead of 0.
    m.type(c.keys + "EY");
    EXPECT_EQ(run_setup(m), 0) << c.name;
    // A prompt too few is caught here: the program would leave before it had read the whole
    // script.
    EXPECT_TRUE(m.backend.keys.empty()) << c.name << ": keys left over";
    EXPECT_EQ(m.read_file("PROFILE1.DAT"), bytes_of(expected)) << c.name;
    for (const auto& [row, text] : c.lines)
      EXPECT_EQ(line(m, row), text) << c.name << " row " << row;
  }
}

TEST(SetupCommands, UnknownMainKeyRingsAndStartsANewLine) {
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('A')));
  // Q is the unknown key, E leaves, and N declines the update.
  m.type("QEN");
  run_setup(m);
  const std::string prompt = "Select Option (Sysdate/Video/Datadrive/Printer/Exit) - ";
  const std::string& log = m.backend.teletype_log;
  size_t first = log.find(prompt);
  // The search must succeed before its result is used: npos plus the length of the prompt would
  // wrap round to a wrong position.
  ASSERT_NE(first, std::string::npos);
  // The bell and the new line follow the prompt directly, so the refused key itself is not echoed.
  // The first prompt in the log is the one that Q answered.
  EXPECT_EQ(log.substr(first + prompt.size(), 3), "\x07\r\n");
  EXPECT_EQ(m.backend.bells, 1);
}

TEST(SetupCommands, RefusedNumberShowsTheRangeBelowThePromptAndAsksAgain) {
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('A')));
  m.type("PW0\r");
  EXPECT_EQ(run_setup(m), 3);  // the script ends while the prompt waits again
  // The refused 0 is gone from the prompt row, and row 11 still shows the old width, because a
  // value outside the range is not taken over.
  EXPECT_EQ(line(m, 23), "Printer width (chars):");
  EXPECT_EQ(line(m, 24), "Value should be between 1 and 255");
  EXPECT_EQ(line(m, 11), "Width of printer (columns)    80");
}

TEST(SetupCommands, AnswersAreEchoedAfterTheirPrompt) {
  // The first string holds the keys that lead to the prompt, so "Vc" answers the monitor question
  // to reach the contrast one.
  const std::pair<const char*, const char*> answers[] = {
      {"D", "Enter new data drive: "},
      {"V", "Monitor Type (Color/Monochrome): "},
      {"Vc", "Contrast (Normal/High): "},
      {"PL", "Line ending format (CR/LF/Both): "},
      {"PP", "Page ending format (Formfeed/Skip/Pause): "},
      {"E", "Update profile (y/n) - "},
  };
  for (const auto& [keys, prompt] : answers) {
    SetupMachine m;
    m.write_file("PROFILE1.DAT", bytes_of(profile_of('A')));
    // The q is the answer looked for in the log. The status is not checked, since most of these
    // scripts run out of keys before setup is left.
    m.type(std::string(keys) + "q");
    run_setup(m);
    // The search is for one unbroken string: row 23 addressed, cleared and addressed again in the
    // sequences of kind 'A', then the prompt, then the key. Any output in between, or an echo in
    // upper case, makes it fail.
    EXPECT_NE(m.backend.teletype_log.find("\x1b[23;1H\x1b[K\x1b[23;1H" + std::string(prompt) + "q"),
              std::string::npos)
        << keys;
  }
}

}  // namespace

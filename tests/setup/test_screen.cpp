// The setup screen: what each terminal kind shows at start, the exact bytes each kind is sent,
// and how the values of the profile are named on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "pc/video.h"

#include "setup/setup_run.h"

namespace {

using namespace setup_fixture;
using namespace std::string_literals;

const char* const start_screen[25] = {
    "Tessaly MAIL / SYSTEM SETUP / Version 4.0b",
    "Settings for every program of the suite, kept in PROFILE1.DAT",
    "",
    "",
    "Tessaly System Date:          12 JAN 88",
    "",
    "Drive for data files:         C",
    "",
    "PRINTER FORMAT:",
    "Lineprinter Format            ON",
    "Width of printer (columns)    80",
    "Margin (fixed left indent)    5",
    "Depth (image lines per page)  60",
    "Gap (lines between pages)     6",
    "Line end                      CRLF",
    "Page end (FF/Skip/Pause)      FF",
    "",
    "VIDEO MONITOR:                Color",
    "VIDEO CONTRAST:               High",
    "",
    "",
    "",
    "Select Option (Sysdate/Video/Datadrive/Printer/Exit) - ",
    "",
    "",
};

// The screen as the program left it while waiting at the main prompt: the run ends there
// because the script runs out of keys (status 3, as Ctrl-C).
void expect_start_screen(char kind) {
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of(kind)));
  EXPECT_EQ(run_setup(m), 3);
  for (int row = 1; row <= 25; ++row) {
    std::string want = start_screen[row - 1];
    want.erase(want.find_last_not_of(' ') + 1);
    EXPECT_EQ(line(m, row), want) << "kind " << kind << " row " << row;
  }
}

TEST(SetupScreen, EveryTerminalKindShowsTheSameStartScreen) {
  for (char kind : {'I', 'H', 'A', 'W', custom}) expect_start_screen(kind);
}

TEST(SetupScreen, CursorWaitsAfterTheMainPrompt) {
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('I')));
  run_setup(m);
  pc::CursorState c = pc::video_cursor();
  EXPECT_EQ(c.row, 22);
  EXPECT_EQ(c.col, (int)std::strlen("Select Option (Sysdate/Video/Datadrive/Printer/Exit) - "));
}

// The bytes sent to each kind of terminal at start: the clear, then every line addressed at its
// first column, then the option prompt on a cleared row 23.
struct KindBytes {
  char kind;
  std::string clear;                        // what clears the screen
  std::function<std::string(int, int)> at;  // the addressing of column, row
  std::string clear_line;                   // what clears row 23 after it is addressed
};

std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::string expected_start_bytes(const KindBytes& k) {
  const int rows[] = {1, 2, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19};
  std::string texts[25];
  for (int r : rows) texts[r - 1] = start_screen[r - 1];
  texts[4] += "  ";  // the date line ends in two blanks
  texts[17] = "VIDEO MONITOR:                Color      ";
  texts[18] = "VIDEO CONTRAST:               High   ";
  std::string out = k.clear;
  for (int r : rows) out += k.at(1, r) + texts[r - 1];
  out += k.at(1, 23) + k.clear_line + k.at(1, 23);
  out += "Select Option (Sysdate/Video/Datadrive/Printer/Exit) - ";
  return out;
}

TEST(SetupScreen, EachTerminalKindIsSentItsOwnSequences) {
  auto ansi = [](int c, int r) {
    return "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H";
  };
  auto hp = [](int c, int r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\x1b&a%02dc%02dY", c, r);
    return std::string(buf);
  };
  auto custom_at = [](int c, int r) {
    return std::string{'\x1b', '=', static_cast<char>(32 + r - 1), static_cast<char>(32 + c - 1)};
  };
  const KindBytes kinds[] = {
      {'I', "", [](int, int) { return std::string(); }, ""},
      {'H', "\x1bH\x1bJ", hp, "\x1bK"},
      {'A', "\x1b[;H\x1b[2J", ansi, "\x1b[K"},
      {'W', "\x1b[2J", ansi, "\x1b[K"},
      {custom, "\x1b*", custom_at, spaces(78)},
  };
  for (const KindBytes& k : kinds) {
    SetupMachine m;
    m.write_file("PROFILE1.DAT", bytes_of(profile_of(k.kind)));
    run_setup(m);
    EXPECT_EQ(m.backend.teletype_log, expected_start_bytes(k)) << "kind " << int(k.kind);
  }
}

TEST(SetupScreen, CustomTerminalRowsAndColumnsGoThroughTheCharacterOutput) {
  // Row 11 adds 10 to a zero base byte: the 10 travels as a line feed, so CR comes first.
  Profile p = profile_of(custom);
  std::memcpy(p.terminal, "\x1b=\0\0", 4);
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(p));
  run_setup(m);
  EXPECT_NE(m.backend.teletype_log.find("\x1b=\r\n\0Width of printer"s), std::string::npos);
}

// How each edited field is named on the screen, including values the program never stores.
struct Naming {
  const char* name;
  void (*change)(Profile&);
  int row;
  const char* shown;
};

const Naming namings[] = {
    {"lineprinter off", [](Profile& p) { p.lineprinter = 0; }, 10,
     "Lineprinter Format            OFF"},
    {"lineprinter 2 counts as on", [](Profile& p) { p.lineprinter = 2; }, 10,
     "Lineprinter Format            ON"},
    {"width 255", [](Profile& p) { p.printer_width = 255; }, 11,
     "Width of printer (columns)    255"},
    {"line end CR", [](Profile& p) { p.line_end = 'C'; }, 15, "Line end                      CR"},
    {"line end LF", [](Profile& p) { p.line_end = 'L'; }, 15, "Line end                      LF"},
    {"line end other", [](Profile& p) { p.line_end = 'x'; }, 15, "Line end"},
    {"page end skip", [](Profile& p) { p.page_end = 'S'; }, 16,
     "Page end (FF/Skip/Pause)      SKIP"},
    {"page end pause", [](Profile& p) { p.page_end = 'P'; }, 16,
     "Page end (FF/Skip/Pause)      PAUSE"},
    {"page end other", [](Profile& p) { p.page_end = 0; }, 16, "Page end (FF/Skip/Pause)"},
    {"monochrome", [](Profile& p) { p.monitor_type = 'M'; }, 18,
     "VIDEO MONITOR:                Monochrome"},
    {"monitor other", [](Profile& p) { p.monitor_type = 'x'; }, 18, "VIDEO MONITOR:"},
    {"contrast normal", [](Profile& p) { p.contrast = 'N'; }, 19,
     "VIDEO CONTRAST:               Normal"},
    {"contrast none", [](Profile& p) { p.contrast = 0; }, 19, "VIDEO CONTRAST:"},
    {"date after 1999", [](Profile& p) { p.system_date = 36525; }, 5,
     "Tessaly System Date:          1 JAN 2000"},
    {"drive", [](Profile& p) { p.data_drive = 'Q'; }, 7, "Drive for data files:         Q"},
};

TEST(SetupScreen, ValuesAreNamedAsTheProfileHoldsThem) {
  for (const Naming& n : namings) {
    Profile p = profile_of('A');
    n.change(p);
    SetupMachine m;
    m.write_file("PROFILE1.DAT", bytes_of(p));
    run_setup(m);
    EXPECT_EQ(line(m, n.row), n.shown) << n.name;
  }
}

TEST(SetupScreen, AShortProfileLoadsAndShowsItsZeroedFields) {
  // 70 bytes: the monitor type and everything after it read as zero.
  SetupMachine m;
  m.write_file("PROFILE1.DAT", bytes_of(profile_of('I')).substr(0, 70));
  run_setup(m);
  EXPECT_EQ(line(m, 10), "Lineprinter Format            OFF");
  EXPECT_EQ(line(m, 11), "Width of printer (columns)    0");
  EXPECT_EQ(line(m, 15), "Line end");
  EXPECT_EQ(line(m, 18), "VIDEO MONITOR:");
}

}  // namespace

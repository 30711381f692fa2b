// The program's flow driven by keys: banner, the four menus and their Esc paths, letters that
// name no choice, the zip-key check, the printer check, the disk file, and the ways it ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "lib/io/maillist.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "tests/twinsift/fixture.h"
#include "twinsift/dup.h"
#include "twinsift/state.h"
#include "twinsift/twinsift.h"

using namespace twinsift_test;
namespace key = pc::key;

namespace {

// Runs twinsift_main; returns the program's own result, or the terminate status (1 after a
// fatal message, 3 when the scripted keys ran out while it waited).
int run_main(TwinsiftMachine& m, bool with_argument = false) {
  int rc = -1;
  int status = m.run_fresh([&] {
    char name[] = "twinsift", arg[] = "x";
    char* argv[] = {name, arg, nullptr};
    rc = twinsift_main(with_argument ? 2 : 1, argv);
  });
  return rc >= 0 ? rc : status;
}

bool screen_has(const TwinsiftMachine& m, const std::string& text) {
  for (auto& row : m.screen_text())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

const std::vector<Entry> three = {person("SMITH", "A", "1 Elm"), person("SMITH", "B", "2 Oak"),
                                  person("JONES", "C", "1 Elm")};

TEST(Flow, BannerOnlyWithoutArguments) {
  for (bool arg : {false, true}) {
    TwinsiftMachine m;
    write_list(m, three);
    m.type("Q");
    EXPECT_EQ(run_main(m, arg), 0);
    EXPECT_EQ(screen_has(m, "Tessaly MAIL / TWINSIFT version 4.0b"), !arg) << arg;
    EXPECT_EQ(m.row_text(23).substr(0, 26), " File: MAIL.DAT  3 records");
  }
}

TEST(Flow, MainMenuDrawnAsDescribed) {
  TwinsiftMachine m;
  write_list(m, three);
  // No key: the run ends while the main menu waits, so the last screen shows it.
  EXPECT_EQ(run_main(m, true), 3);
  EXPECT_EQ(m.row_text(7).substr(29, 18), "Eliminate dupes by");
  EXPECT_EQ(m.row_text(9).substr(29, 13), "Select Option");
  EXPECT_EQ(m.row_text(11).substr(29, 18), " Zip code key     ");
  EXPECT_EQ(m.row_text(13).substr(29, 18), " Lastname Field   ");
  EXPECT_EQ(m.row_text(16).substr(28, 20), "ESC-Cancel      \x11\xC4\xC4\xD9");
}

// The main menu's attributes in both schemes: window lines in their own attribute (0x78 on
// monochrome), the highlighted choice in vid.attr_screen.
TEST(Flow, MainMenuInColourAndMonochrome) {
  struct {
    pc::Adapter adapter;
    uint8_t title, prompt, highlight, other;
  } cases[] = {
      {pc::Adapter::ega, 0x70, 0x7C, 0x1F, 0x70},
      {pc::Adapter::mono, 0x78, 0x78, 0x07, 0x70},
  };
  for (auto& c : cases) {
    pc::Settings settings;
    settings.adapter = static_cast<uint8_t>(c.adapter);
    TwinsiftMachine m(settings);
    write_list(m, three);
    EXPECT_EQ(run_main(m, true), 3);
    auto attr = [&](int row, int col) { return static_cast<uint8_t>(m.cell(row, col) >> 8); };
    EXPECT_EQ(attr(7, 29), c.title);
    EXPECT_EQ(attr(9, 29), c.prompt);
    EXPECT_EQ(attr(11, 30), c.highlight);
    EXPECT_EQ(attr(12, 30), c.other);
  }
}

TEST(Flow, QuitClosesTheMailFile) {
  TwinsiftMachine m;
  auto f = write_list(m, three);
  // Without its end block: closing writes it again, so the quit did close the file.
  m.write_file("MAIL.DAT", f.mail.substr(0, f.mail.size() - 128));
  m.type("q");
  EXPECT_EQ(run_main(m), 0);
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);
  TwinsiftMachine esc;
  write_list(esc, three);
  esc.press(key::esc);
  EXPECT_EQ(run_main(esc), 0);
}

TEST(Flow, LettersThatNameNoChoiceRingAndAskAgain) {
  TwinsiftMachine m;
  auto f = write_list(m, three);
  m.type("X");  // main menu: no such choice
  m.type("L");
  m.type("7x");       // level menu: a digit is ignored, a letter rings
  m.press(key::esc);  // level menu: back to the main menu
  m.type("Q");
  EXPECT_EQ(run_main(m), 0);
  EXPECT_EQ(m.backend.bells, 2);
  EXPECT_EQ(ts.options.dup_level, 0);
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);
}

TEST(Flow, ZipKeyNeedsAKyzFile) {
  struct {
    const char* selection;
  } cases[] = {{"MAIL.DAT"}, {"MAIL.KYL"}, {"MAIL.KXZ"}};
  for (auto& c : cases) {
    TwinsiftMachine m;
    auto f = write_list(m, three);
    m.write_file("MAIL.KYL", mailbuild::ky_image(f.mail, "MAIL.DAT", mailbuild::KeyOn::last));
    m.write_file(
        "MAIL.KXZ",
        mailbuild::kx_image(mailbuild::sorted_keys(f.mail, mailbuild::KeyOn::zip), "MAIL.DAT"));
    m.write_file("TSMAIL.DAT", mailbuild::selection_image(c.selection));
    m.type("Z");
    EXPECT_EQ(run_main(m), 3) << c.selection;  // the box waits for a key that never comes
    EXPECT_TRUE(screen_has(m, "Must be KYZ file for key dupe")) << c.selection;
    m.type("Zk");
    EXPECT_EQ(run_main(m), 0) << c.selection;
    EXPECT_FALSE(m.file_exists("DUPELIST.TXT"));
  }
}

TEST(Flow, EscInTheDisplayFormStartsOverFromTheMainMenu) {
  TwinsiftMachine m;
  auto f = write_list(m, three);
  m.type("L\r\r");    // last name, level 1, List
  m.press(key::esc);  // display form
  m.type("A");        // address this time: the level menu comes again
  m.press(key::down);
  m.type("\r");  // level 2
  m.press(key::right);
  m.type("\r");  // Auto Delete
  m.press(key::right);
  m.press(key::right);
  m.type("\r ");  // Disk File, and the key after its message
  run_main(m);
  // Address level 2: SMITH A and JONES share "1 Elm" but are not neighbours; nothing found.
  EXPECT_EQ(ts.options.dup_field, 'A');
  EXPECT_EQ(ts.options.dup_level, 2);
  EXPECT_EQ(m.read_file("DUPELIST.TXT"), "");
  EXPECT_TRUE(screen_has(m, "Done. Hit any key to continue"));
}

TEST(Flow, WholeRunEndsWithDone) {
  TwinsiftMachine m;
  auto f = write_list(m, {person("SMITH")});
  m.type("L\r");
  m.press(key::right);
  m.type("\r");  // Auto Delete
  m.press(key::right);
  m.type("\r");  // Screen
  m.type("k");   // after "Done. "
  EXPECT_EQ(run_main(m), 0);
  EXPECT_NE(m.row_text(23).find("Done. Hit any key to continue"), std::string::npos);
  EXPECT_EQ(m.row_text(0).substr(1, 8), "DUPELIST");
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);
}

TEST(Flow, ZipKeySkipsTheLevelMenu) {
  TwinsiftMachine m;
  auto f = write_list(m, three);
  m.write_file("MAIL.KYZ", mailbuild::ky_image(f.mail, "MAIL.DAT", mailbuild::KeyOn::zip));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image("MAIL.KYZ"));
  m.type("z");
  m.press(key::right);
  m.type("\r");  // Auto Delete
  m.press(key::right);
  m.press(key::right);
  m.type("\r ");  // Disk File
  run_main(m);
  EXPECT_EQ(m.row_text(0).substr(1, 7), "KEYSIFT");
  EXPECT_TRUE(m.file_exists("DUPELIST.TXT"));
  EXPECT_EQ(m.read_file("MAIL.DAT"), f.mail);  // no two zip keys agree
}

TEST(Flow, PrinterNotReadyGoesBackToTheMainMenu) {
  struct {
    const char* name;
    int status;
    std::vector<uint16_t> answers;
    int bells;
  } cases[] = {
      {"off line five times", 0x80, {'1', '2', '3', '4', '5'}, 5},
      {"out of paper, Esc", 0x20 | 0x10 | 0x80, {key::esc}, 1},
  };
  for (auto& c : cases) {
    TwinsiftMachine m;
    write_list(m, three);
    m.backend.status_of_printer = c.status;
    m.type("L\r\r\r");  // last name, level 1, List, Printer
    for (uint16_t k : c.answers) m.press(k);
    m.type("Q");
    EXPECT_EQ(run_main(m), 0) << c.name;
    EXPECT_EQ(m.backend.bells, c.bells) << c.name;
    EXPECT_EQ(m.backend.printer_log, "") << c.name;
  }
}

TEST(Flow, DupelistThatCannotBeCreatedEndsTheProgram) {
  TwinsiftMachine m;
  write_list(m, three);
  ASSERT_EQ(mkdir((m.folder() + "/DUPELIST.TXT").c_str(), 0755), 0);
  m.type("L\r\r");
  m.press(key::right);
  m.press(key::right);
  m.type("\rk");
  EXPECT_EQ(run_main(m), 1);
  EXPECT_NE(m.row_text(23).find("Can't create file Hit any key to continue"), std::string::npos);
}

// A failed start is a failure: status 1, with the message noted for standard error, also
// when the input ran out at the message box.
TEST(Flow, FailedOpenEndsWithStatusOneAndItsMessageNoted) {
  TwinsiftMachine m;
  m.write_file("PROFILE1.DAT", mailbuild::profile_image({}));
  m.type("k");
  EXPECT_EQ(run_main(m), 1);
  EXPECT_EQ(pc::noted_failures(), std::vector<std::string>{"No mail file selected"});
  TwinsiftMachine missing;
  missing.write_file("PROFILE1.DAT", mailbuild::profile_image({}));
  missing.write_file("TSMAIL.DAT", mailbuild::selection_image("NOSUCH.DAT"));
  run_main(missing);
  EXPECT_TRUE(screen_has(missing, "NOSUCH.DAT file not found"));
  EXPECT_EQ(pc::noted_failures(), std::vector<std::string>{"NOSUCH.DAT file not found"});
}

}  // namespace

// The source-and-output form and the file forms: every refusal with its message, what stays
// untouched after it, and where the user is taken next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/textkit/fixture.h"

using namespace textkit_test;

namespace {

const std::string source_text = "Main St.\r\n";

// ALLCAPS's form with the two names typed; the run ends while the message box waits.
TEST(IoForm, RefusalsShowTheirMessageAndCreateNothing) {
  struct {
    std::string source, output, message;
  } cases[] = {
      {"", "OUT.TXT", "No Source filename"},
      {"IN TXT", "OUT.TXT", "No spaces allowed in file names"},
      {"MISSING.TXT", "OUT.TXT", "Can't open Source MISSING.TXT"},
      {"SUB", "OUT.TXT", "Can't open Source SUB"},  // a folder is no file to read
      {"NUL", "OUT.TXT", "Can't open Source NUL"},  // nor is a device
      {"IN.TXT", "OUT TXT", "No spaces allowed in file names"},
      {"IN.TXT", "IN.TXT", "Output file is the source file"},
      {"IN.TXT", "in.txt", "Output file is the source file"},
      {"IN.TXT", ".\\IN.TXT", "Output file is the source file"},
      {"IN.TXT", "SUB\\..\\IN.TXT", "Output file is the source file"},
      {"IN.TXT", "LINK.TXT", "Output file is the source file"},  // a symbolic link to it
      {"IN.TXT", "HARD.TXT", "Output file is the source file"},  // a second name of it
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("IN.TXT", source_text);
    mkdir((m.folder() + "/SUB").c_str(), 0755);
    ASSERT_EQ(symlink("IN.TXT", (m.folder() + "/LINK.TXT").c_str()), 0);
    ASSERT_EQ(link((m.folder() + "/IN.TXT").c_str(), (m.folder() + "/HARD.TXT").c_str()), 0);
    m.type("A" + io_names(c.source, c.output));
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_TRUE(m.screen_has(c.message)) << c.source << " -> " << c.output;
    EXPECT_TRUE(m.screen_has("ESC to cancel"));
    EXPECT_FALSE(m.file_exists("OUT.TXT"));
    EXPECT_EQ(m.read_file("IN.TXT"), source_text);
  }
}

// After a refusal, Esc in the box or any other key brings the form back with the names as
// typed; Esc there returns to the menu.
TEST(IoForm, BackInTheFormAfterARefusal) {
  for (uint16_t dismiss : {key::esc, uint16_t{0x3920}}) {
    machine m;
    m.write_file("IN.TXT", source_text);
    m.type("A" + io_names("IN.TXT", "IN.TXT"));
    m.press(dismiss);
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_TRUE(m.screen_has("Source Filename:       IN.TXT"));
    EXPECT_TRUE(m.screen_has("Name for Output File:  IN.TXT"));
    EXPECT_FALSE(m.screen_has("ESC to cancel"));
  }
}

TEST(IoForm, EscReturnsToTheMenuAndChangesNothing) {
  machine m;
  m.write_file("OUT.TXT", "kept");
  m.type("AIN.TXT\r");  // the source typed, then Esc in the output field
  m.press(key::esc);
  m.press(key::esc);  // and at the menu
  EXPECT_EQ(m.run_textkit(), 0);
  EXPECT_EQ(m.read_file("OUT.TXT"), "kept");
}

// An output that holds bytes is emptied only after y to "NAME exists. Replace it? (y/n)"; any
// other answer brings the form back with the names as typed and the file as it was. An empty
// file, or none, is written without the question.
TEST(IoForm, AnOutputHoldingBytesIsReplacedOnlyAfterYes) {
  struct {
    std::string existing, answer;
    bool replaced;
  } cases[] = {
      {"old text", "y", true},     {"old text", "Y", true},   {"old text", "n", false},
      {"old text", "\x1b", false}, {"old text", "\r", false}, {"", "", true},
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("IN.TXT", source_text);
    m.write_file("out.txt", c.existing);
    m.type("A" + io_names("IN.TXT", "OUT.TXT") + c.answer);
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_EQ(m.read_file("out.txt"), c.replaced ? "MAIN ST.\r\n" : c.existing) << c.answer;
    EXPECT_EQ(m.screen_has("Done."), c.replaced) << c.answer;
    if (!c.replaced) {
      EXPECT_TRUE(m.screen_has("Name for Output File:  OUT.TXT")) << c.answer;
      // The question is gone with its answer: a y typed now goes into the form's field.
      EXPECT_FALSE(m.screen_has("Replace it?")) << c.answer;
      EXPECT_EQ(m.row_text(22), "") << c.answer;
    }
  }
}

TEST(IoForm, TheReplaceQuestionNamesTheFileOnTheMessageBar) {
  machine m;
  m.write_file("IN.TXT", source_text);
  m.write_file("OUT.TXT", "old text");
  m.type("A" + io_names("IN.TXT", "OUT.TXT"));
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.row_text(23), " OUT.TXT exists. Replace it? (y/n) -");
  machine longest;  // the longest name the field takes: the question is longer than 40, and whole
  const std::string name = "ABCDEFGHIJKLMNOPQR.TXT";
  longest.write_file("IN.TXT", source_text);
  longest.write_file(name, "old text");
  // The field's last cell typed moves to the first field: Enter there and in the output field.
  longest.type("AIN.TXT\r" + name + "\r\r");
  EXPECT_EQ(longest.run_textkit(), 3);
  EXPECT_EQ(longest.row_text(23), " " + name + " exists. Replace it? (y/n) -");
}

TEST(IoForm, OutputThatCannotBeCreatedReturnsToTheMenu) {
  machine m;
  m.write_file("IN.TXT", source_text);
  m.type("A" + io_names("IN.TXT", "NOFOLDER\\OUT.TXT") + " ");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_TRUE(m.screen_has("ASCII text file manipulation"));
  EXPECT_FALSE(m.screen_has("Source Filename:"));
  machine boxed;
  boxed.write_file("IN.TXT", source_text);
  boxed.type("A" + io_names("IN.TXT", "NOFOLDER\\OUT.TXT"));
  EXPECT_EQ(boxed.run_textkit(), 3);
  EXPECT_TRUE(boxed.screen_has("Can't create output file"));
}

// An existing output file is emptied and written anew once the user agrees; the frame ends
// with "Done. ".
TEST(Frame, DoneAfterTheCopyAndTheHeadingShown) {
  machine m;
  m.write_file("IN.TXT", source_text);
  m.write_file("OUT.TXT", std::string(100000, 'x'));
  m.type("A" + io_names("IN.TXT", "OUT.TXT") + "y");
  EXPECT_EQ(m.run_textkit(), 3);
  EXPECT_EQ(m.read_file("OUT.TXT"), "MAIN ST.\r\n");
  EXPECT_EQ(m.row_text(0), "Convert caps & lower to all caps");
  EXPECT_EQ(m.row_text(23), " Done. Hit any key to continue");
}

// A write that fails (a full disk) ends with "Disk write error. " in place of "Done. "; the
// source stays as it was.
TEST(Frame, WriteErrorShownInPlaceOfDone) {
  for (char op : {'A', 'C'}) {
    machine m;
    std::string big(600000, 'a');
    m.write_file("IN.TXT", big);
    m.backend.writes_until_failure = 1;
    m.type(std::string(1, op) + io_names("IN.TXT", "OUT.TXT"));
    EXPECT_EQ(m.run_textkit(), 3);
    EXPECT_EQ(m.row_text(23), " Disk write error. Hit any key to continue") << op;
    EXPECT_EQ(m.read_file("IN.TXT"), big);
  }
}

}  // namespace

namespace {

// A read that fails part way (a bad sector) ends every reading operation with "Disk read
// error. " on the message bar; a host write that fails with an I/O error or a full disk ends
// the copies with "Disk write error. ". The source is never changed.
TEST(Frame, HostReadAndWriteFailuresAreReported) {
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "LINE OF TEXT\r\n";
  const std::string names = io_names("IN.TXT", "OUT.TXT");
  struct {
    void (*choose)(machine&);
    std::string keys;
    pc::HostCall call;
    int error;
    std::string bar;
  } cases[] = {
      {choose_clean, names, pc::HostCall::read, EIO, " Disk read error."},
      {choose_allcaps, names, pc::HostCall::read, EIO, " Disk read error."},
      {choose_uncaps, names, pc::HostCall::read, EIO, " Disk read error."},
      {nullptr, "LIN.TXT\r", pc::HostCall::read, EIO, " Disk read error."},
      {nullptr, "VIN.TXT\rN", pc::HostCall::read, EIO, " Disk read error."},
      {choose_clean, names, pc::HostCall::write, EIO, " Disk write error."},
      {choose_allcaps, names, pc::HostCall::write, ENOSPC, " Disk write error."},
      {choose_uncaps, names, pc::HostCall::write, ENOSPC, " Disk write error."},
  };
  for (auto& c : cases) {
    machine m;
    m.write_file("IN.TXT", big);
    std::string file = c.call == pc::HostCall::read ? "IN.TXT" : "OUT.TXT";
    m.backend.host_faults.push_back({file, c.call, c.error, 200000});
    if (c.choose) c.choose(m);
    m.type(c.keys);
    EXPECT_EQ(m.run_textkit(), 3) << c.keys;
    EXPECT_EQ(m.row_text(23).substr(0, c.bar.size()), c.bar) << c.keys;
    // The run is failed, naming the file and the host's reason: the status and standard
    // error a script sees.
    std::vector<std::string> failed = {file + ":" + c.bar.substr(0, c.bar.size() - 1),
                                       file + ": " + strerror(c.error)};
    EXPECT_EQ(pc::noted_failures(), failed) << c.keys;
    EXPECT_EQ(m.read_file("IN.TXT"), big);
  }
}

}  // namespace

// The printer: bytes to the backend's log or to the printer target (PRN.TXT in the start
// folder, appended to, or a named file or command), and the INT 17h status.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/printer.h"

namespace {

void print(const std::string& text) {
  for (char c : text) pc::dos_print(static_cast<uint8_t>(c));
}

TEST(Printer, TestBackendTakesTheBytes) {
  pc::TestMachine m;
  print("line\r\n\f");
  EXPECT_EQ(m.backend.printer_log, "line\r\n\f");
  // Flushing must not create the default file while the backend keeps the bytes in its log.
  pc::printer_flush();
  EXPECT_FALSE(m.file_exists("PRN.TXT"));
}

TEST(Printer, DefaultTargetIsAppendedInTheStartFolder) {
  pc::TestMachine m;
  // From here the bytes go to the real target instead of printer_log. The flag belongs to the
  // backend and also holds after a later machine_reset.
  m.backend.printer_to_log = false;
  m.write_file("PRN.TXT", "before|");
  std::filesystem::create_directories(m.folder() + "/sub");
  std::filesystem::current_path(m.folder() + "/sub");  // moving away does not move the target
  print("first");
  EXPECT_EQ(m.run([] { print(" second"); }), 0);  // the end of the program flushes
  EXPECT_EQ(m.read_file("PRN.TXT"), "before|first second");
  // Printing after a flush must add to the file, not start it anew; dos_close_all is a second way
  // to get the bytes out.
  print("\fagain");
  pc::dos_close_all();
  EXPECT_EQ(m.read_file("PRN.TXT"), "before|first second\fagain");
  EXPECT_FALSE(m.file_exists("sub/PRN.TXT"));
}

// A job's bytes are kept until it ends, then appended whole; a program ended by a signal
// leaves the job it was printing in the file as well.
TEST(Printer, AJobReachesTheFileWhenItEndsOrASignalEndsTheProgram) {
  pc::TestMachine m;
  m.backend.printer_to_log = false;
  print("page one\f");
  EXPECT_FALSE(m.file_exists("PRN.TXT"));
  pc::printer_flush();
  EXPECT_EQ(m.read_file("PRN.TXT"), "page one\f");
  print("cut short");
  pc::dos_flush_for_signal();
  EXPECT_EQ(m.read_file("PRN.TXT"), "page one\fcut short");
}

TEST(Printer, NamedFileAndCommandTargets) {
  pc::TestMachine m;
  pc::Settings s;
  s.printer = "LISTING.OUT";
  pc::machine_reset(s);
  m.backend.printer_to_log = false;
  print("to file");
  pc::printer_flush();
  EXPECT_EQ(m.read_file("LISTING.OUT"), "to file");

  // A leading | makes the rest a shell command that reads the printed bytes.
  s.printer = "|tr a-z A-Z > " + m.folder() + "/PIPED.TXT";
  pc::machine_reset(s);
  print("piped text");
  // The result is read on the next line, so the flush has to last until tr has ended, not just
  // until the bytes are in the pipe.
  pc::printer_flush();
  EXPECT_EQ(m.read_file("PIPED.TXT"), "PIPED TEXT");
}

TEST(Printer, CommandThatStopsReadingDoesNotEndTheProgram) {
  pc::TestMachine m;
  pc::Settings s;
  s.printer = "|true";
  pc::machine_reset(s);
  m.backend.printer_to_log = false;
  // true exits without reading, and 300000 bytes are more than a pipe usually holds (64 KiB on
  // Linux). The writes therefore meet a closed pipe, and an unhandled SIGPIPE would end the
  // program instead of giving 0.
  EXPECT_EQ(m.run([] { print(std::string(300000, 'p')); }), 0);
}

TEST(Printer, Status) {
  pc::TestMachine m;
  struct Case {
    const char* name;
    // -1 leaves the answer to the target itself. Any other value in the table is reported as it
    // is, even for an unreachable target, and 0 counts as such a value.
    int forced;
    std::string printer;
    uint8_t status;
  };
  const std::string unreachable = "/nonexistent-folder/PRN.TXT";
  const Case cases[] = {
      {"default target", -1, "", pc::prn_selected | pc::prn_not_busy},
      {"a pipe", -1, "|cat >/dev/null", pc::prn_selected | pc::prn_not_busy},
      {"a folder that is not there", -1, unreachable, pc::prn_io_error | pc::prn_timeout},
      {"paper out, set by the test", pc::prn_out_of_paper | pc::prn_selected, unreachable,
       pc::prn_out_of_paper | pc::prn_selected},
      {"off line, set by the test", 0, "", 0},
  };
  for (const Case& c : cases) {
    pc::Settings s;
    s.printer = c.printer;
    pc::machine_reset(s);
    m.backend.status_of_printer = c.forced;
    EXPECT_EQ(pc::bios_printer_status(0), c.status) << c.name;
  }
  EXPECT_FALSE(m.file_exists("PRN.TXT"));  // asking creates nothing
}

}  // namespace

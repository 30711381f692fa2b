// Machine settings: each value checked at start; a value that cannot work is refused with a
// message that names the variable, the value and the reason, and nothing else is taken.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "pc/machine.h"
#include "pc/video.h"
#include "support/process.h"

namespace {

using testsupport::TempFolder;

// What one read leaves behind. The error text and the settings start out default-constructed, but
// ok has no value until read() assigns it.
struct Outcome {
  bool ok;
  std::string error;
  pc::Settings settings;
};

// Runs settings_read against a map instead of the process environment. A name missing from the map
// looks up as nullptr and one mapped to "" as an empty string, so a test can tell an unset
// variable from an empty one.
Outcome read(const std::map<std::string, std::string>& env) {
  Outcome o;
  o.ok = pc::settings_read(o.settings, o.error, [&](const char* name) -> const char* {
    auto it = env.find(name);
    // The pointer goes into the map's own string, so it holds for the whole settings_read call
    // because env outlives it.
    return it == env.end() ? nullptr : it->second.c_str();
  });
  return o;
}

TEST(Settings, NothingSetOrEmptyIsTheDefault) {
  // The first map makes every lookup return nullptr, the second returns "" for the names it lists.
  // The first element spells out its type because the loop deduces the element type from it; a
  // bare brace list gives nothing to deduce from.
  for (const auto& env : {std::map<std::string, std::string>{},
                          {{"TESSALY_ADAPTER", ""},
                           {"TESSALY_PRINTER", ""},
                           {"TESSALY_DRIVES", ""},
                           {"TESSALY_HELP", ""},
                           {"TESSALY_SVG", ""},
                           {"TESSALY_SCREENLOG", ""}}}) {
    Outcome o = read(env);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.settings.adapter, 0);
    EXPECT_EQ(o.settings.printer, "");
    EXPECT_EQ(o.settings.drives, "");
    EXPECT_EQ(o.settings.help, "");
    EXPECT_EQ(o.settings.svg, "");
  }
}

TEST(Settings, AcceptedValuesAreTaken) {
  TempFolder dir;
  std::string help = dir.write("help", "#!/bin/sh\n");
  // The execute bits are needed: the refusal test below shows that a help file without them is
  // turned down.
  chmod(help.c_str(), 0755);
  // The adapter name matches in any mix of case. The drive list mixes a lower-case letter, a colon
  // before the equals sign, a colon in its place, and a closing semicolon, and must still be
  // accepted.
  Outcome o = read({{"TESSALY_ADAPTER", "MoNo"},
                    {"TESSALY_PRINTER", "|lpr -P office"},
                    {"TESSALY_DRIVES", "d=" + dir.path() + ";E:=/tmp;F:/;"},
                    {"TESSALY_HELP", help},
                    {"TESSALY_SVG", dir.path() + "/screen.svg"},
                    {"TESSALY_SCREENLOG", dir.path() + "/screens.txt"}});
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(o.settings.adapter, static_cast<uint8_t>(pc::Adapter::mono));
  EXPECT_EQ(o.settings.printer, "|lpr -P office");
  // The drive list is kept as written; the letters and colons are not normalised here.
  EXPECT_EQ(o.settings.drives, "d=" + dir.path() + ";E:=/tmp;F:/;");
  EXPECT_EQ(o.settings.help, help);
  EXPECT_EQ(o.settings.svg, dir.path() + "/screen.svg");
  EXPECT_EQ(o.settings.screen_log, dir.path() + "/screens.txt");
}

TEST(Settings, ValuesThatCannotWorkAreRefusedByName) {
  TempFolder dir;
  std::string plain = dir.write("plain", "not a program");
  // With no execute bit for anyone, the file counts as not executable even when root runs the
  // test.
  chmod(plain.c_str(), 0644);
  const std::string d = dir.path();
  // A blocking open for writing would wait here for a reader that does not come, so the check has
  // to find out the type without one.
  mkfifo((d + "/fifo").c_str(), 0600);
  // Each row sets one variable and gives the whole message, so a change of wording must be made
  // here too. A trailing blank is not trimmed from "ega ", yet a blank after | counts as no
  // command. In "D=/tmp;d=/" both letters mean drive D, hence "given twice".
  const struct {
    const char* name;
    std::string value, error;
  } cases[] = {
      {"TESSALY_ADAPTER", "vga",
       "TESSALY_ADAPTER=vga: unknown value (accepted: ega, cga, mono or bw)"},
      {"TESSALY_ADAPTER", "ega ",
       "TESSALY_ADAPTER=ega : unknown value (accepted: ega, cga, mono or bw)"},
      {"TESSALY_PRINTER", "| ", "TESSALY_PRINTER=| : no command after |"},
      {"TESSALY_PRINTER", d, "TESSALY_PRINTER=" + d + ": is a folder"},
      {"TESSALY_PRINTER", d + "/none/PRN.TXT",
       "TESSALY_PRINTER=" + d + "/none/PRN.TXT: no folder " + d + "/none"},
      {"TESSALY_DRIVES", "D", "TESSALY_DRIVES=D: \"D\" is not LETTER=/folder"},
      {"TESSALY_DRIVES", "D=", "TESSALY_DRIVES=D=: \"D=\" is not LETTER=/folder"},
      {"TESSALY_DRIVES", "1=/tmp", "TESSALY_DRIVES=1=/tmp: \"1=/tmp\" is not LETTER=/folder"},
      {"TESSALY_DRIVES", "C=/tmp",
       "TESSALY_DRIVES=C=/tmp: C: is always the host's / and cannot be mapped"},
      {"TESSALY_DRIVES", "D=/tmp;E=" + d + "/gone",
       "TESSALY_DRIVES=D=/tmp;E=" + d + "/gone: drive E: no folder " + d + "/gone"},
      {"TESSALY_DRIVES", "D=/tmp;d=/", "TESSALY_DRIVES=D=/tmp;d=/: drive D: given twice"},
      {"TESSALY_HELP", d + "/gone", "TESSALY_HELP=" + d + "/gone: No such file or directory"},
      {"TESSALY_HELP", plain, "TESSALY_HELP=" + plain + ": not an executable file"},
      {"TESSALY_HELP", d, "TESSALY_HELP=" + d + ": not an executable file"},
      {"TESSALY_SVG", d + "/no/pic.svg",
       "TESSALY_SVG=" + d + "/no/pic.svg: no folder " + d + "/no"},
      {"TESSALY_SCREENLOG", d + "/", "TESSALY_SCREENLOG=" + d + "/: is a folder"},
      // The machine's own outputs are plain files: a FIFO would hang the run, a device take them.
      {"TESSALY_PRINTER", d + "/fifo", "TESSALY_PRINTER=" + d + "/fifo: is a FIFO, not a file"},
      {"TESSALY_PRINTER", "/dev/null", "TESSALY_PRINTER=/dev/null: is a device, not a file"},
      {"TESSALY_SVG", "/dev/full", "TESSALY_SVG=/dev/full: is a device, not a file"},
      {"TESSALY_SCREENLOG", d + "/fifo", "TESSALY_SCREENLOG=" + d + "/fifo: is a FIFO, not a file"},
  };
  for (const auto& c : cases) {
    Outcome o = read({{c.name, c.value}});
    // EXPECT rather than ASSERT, so one wrong row does not keep the later rows from being tried.
    EXPECT_FALSE(o.ok) << c.name << "=" << c.value;
    EXPECT_EQ(o.error, c.error);
  }
}

// A folder the user may not write to (root may write anywhere, so then it proves nothing).
TEST(Settings, AnUnwritableFolderIsRefusedForFilesWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  TempFolder dir;
  std::string locked = dir.path() + "/locked";
  // Mode 0555 still lets the folder be found and searched, so what fails is the right to write in
  // it.
  mkdir(locked.c_str(), 0555);
  Outcome o = read({{"TESSALY_SVG", locked + "/pic.svg"}});
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error,
            "TESSALY_SVG=" + locked + "/pic.svg: folder " + locked + ": Permission denied");
  // The checks above are EXPECTs, so the mode is put back even when one of them fails.
  chmod(locked.c_str(), 0755);
}

}  // namespace

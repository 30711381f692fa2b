// The pictures of a run: TESSALY_SVG writes the last screen with its colours when the program
// ends, TESSALY_SCREENLOG every screen at each key wait and the last one; both headless here
// (the terminal's are in the pc tests), with a failed write reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/live_process.h"
#include "support/process.h"

using namespace e2e;

namespace {

void make_folder(const TempFolder& f) {
  f.write("LIST.CSV", "Last,First,Address1,City,State,Zip\nSMITH,Jo,1 Oak St,AUSTIN,TX,78701\n");
  e2e::tool({"init", "LIST.CSV", "data"}, f.path());
}

// The log's entries: each header line and the 25 lines after it.
std::vector<std::pair<std::string, std::string>> entries(const std::string& log) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  while (at < log.size()) {
    size_t eol = log.find('\n', at);
    if (eol == std::string::npos) break;
    std::string head = log.substr(at, eol - at);
    size_t end = eol + 1;
    for (int line = 0; line < 25 && end <= log.size(); ++line) {
      size_t next = log.find('\n', end);
      end = next == std::string::npos ? log.size() : next + 1;
    }
    out.push_back({head, log.substr(eol + 1, end - eol - 1)});
    at = end;
  }
  return out;
}

TEST(Pictures, TheLastScreenAsSvgAndEveryScreenInTheLog) {
  TempFolder f;
  make_folder(f);
  std::string picture = f.path() + "/last.svg", log = f.path() + "/screens.txt";
  // L opens the level menu; then the input ends at its wait (status 3).
  ProcessResult r = run_process({twinsift}, "L", f.path() + "/data",
                                {{"TESSALY_SVG", picture}, {"TESSALY_SCREENLOG", log}});
  EXPECT_EQ(r.status, 3) << r.err;
  std::string svg = f.read("last.svg");
  EXPECT_NE(svg.find(">Duplicate checking level</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#000000\">Duplicate checking level"), std::string::npos)
      << "black on the grey window";
  EXPECT_NE(svg.find("fill=\"#aaaaaa\"/>"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#0000aa\"/>"), std::string::npos) << "the blue screen";

  auto screens = entries(f.read("screens.txt"));
  ASSERT_EQ(screens.size(), 3u) << f.read("screens.txt");
  EXPECT_EQ(screens[0].first, "--- screen 1: key wait ---");
  EXPECT_NE(screens[0].second.find("Eliminate dupes by"), std::string::npos);
  EXPECT_EQ(screens[0].second.find("Duplicate checking level"), std::string::npos);
  EXPECT_EQ(screens[1].first, "--- screen 2: key wait ---");
  EXPECT_NE(screens[1].second.find("Duplicate checking level"), std::string::npos);
  EXPECT_EQ(screens[2].first, "--- screen 3: end, status 3 ---");
  EXPECT_EQ(screens[2].second, r.out) << "the last entry is the headless dump";
}

// A disk that cannot take the picture or the log whole (here a file-size limit) fails the run
// with the reason, and leaves no part of it.
TEST(Pictures, APictureThatCannotBeWrittenFailsTheRun) {
  TempFolder f;
  make_folder(f);
  for (const char* setting : {"TESSALY_SVG", "TESSALY_SCREENLOG"}) {
    std::string file = f.path() + "/screen.out";
    ProcessResult r =
        run_process({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\"", setup}, "En",
                    f.path() + "/data", {{setting, file}});
    EXPECT_EQ(r.status, 1) << setting;
    EXPECT_NE(r.err.find(std::string("setup: ") + setting + "=" + file + ": File too large"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(run_process({"ls", "-A", f.path()}).out, "LIST.CSV\ndata\n");
  }
}

// A run ended by a signal keeps the log of the screens it waited on, put in place as at the
// end; while it runs the log is not there yet, and nothing else is left in the folder.
TEST(Pictures, ARunEndedByASignalKeepsItsLog) {
  TempFolder f;
  make_folder(f);
  std::string log = f.path() + "/screens.txt";
  testsupport::LiveProcess p({"/usr/bin/env", "TESSALY_SCREENLOG=" + log, twinsift},
                             f.path() + "/data");
  p.send("L");
  ASSERT_TRUE(p.wait_idle(300));
  EXPECT_EQ(run_process({"ls", "-A", f.path()}).out, "LIST.CSV\ndata\n");
  p.signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(p.wait_exit(status));
  EXPECT_EQ(status, 128 + SIGTERM);
  auto screens = entries(f.read("screens.txt"));
  ASSERT_EQ(screens.size(), 2u) << f.read("screens.txt");
  EXPECT_EQ(screens[1].first, "--- screen 2: key wait ---");
  EXPECT_NE(screens[1].second.find("Duplicate checking level"), std::string::npos);
  EXPECT_EQ(run_process({"ls", "-A", f.path()}).out, "LIST.CSV\ndata\nscreens.txt\n");
}

// A picture replaces an earlier picture whole; no temporary file stays behind.
TEST(Pictures, AnExistingPictureIsReplacedWhole) {
  TempFolder f;
  make_folder(f);
  f.write("last.svg", "<svg " + std::string(100000, 'x'));
  ProcessResult r =
      run_process({setup}, "En", f.path() + "/data", {{"TESSALY_SVG", f.path() + "/last.svg"}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string svg = f.read("last.svg");
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_EQ(svg.find('x' + std::string(10, 'x')), std::string::npos);
  ProcessResult listing = run_process({"ls", "-A", f.path()});
  EXPECT_EQ(listing.out, "LIST.CSV\ndata\nlast.svg\n");
}

// The picture and the log go only where a picture or a log may: a file of another kind (the
// list, its journal, a text), a FIFO, a device, or a file the run read (also under a link) is
// refused with the reason, the run fails, and the file is left as it was. Nothing hangs.
TEST(Pictures, AFileThatIsNoPictureOrInUseIsLeftAsItIs) {
  struct Case {
    const char* setting;
    const char* file;
    const std::string& program;
    std::string keys;
    const char* reason;
  };
  const std::string view_old = "VOLD.SVG\r\x1b[C\r";  // VIEW of OLD.SVG to the printer
  const Case cases[] = {
      {"TESSALY_SVG", "DEMO.DAT", twinsift, "", "is not a picture of a screen; left as it is"},
      {"TESSALY_SVG", "DEMO.UND", twinsift, "", "is not a picture of a screen; left as it is"},
      {"TESSALY_SCREENLOG", "LONG.TXT", textkit, "", "is not a screen log; left as it is"},
      {"TESSALY_SVG", "FIFO", twinsift, "", "is a FIFO, not a file"},
      {"TESSALY_SCREENLOG", "/dev/null", twinsift, "", "is a device, not a file"},
      {"TESSALY_SVG", "OLD.SVG", textkit, view_old, "is a file this program reads or writes"},
      {"TESSALY_SVG", "HARD.SVG", textkit, view_old, "is a file this program reads or writes"},
      {"TESSALY_SCREENLOG", "SOFT.LOG", textkit, "VOLD.LOG\r\x1b[C\r",
       "is a file this program reads or writes"},
      // The printout of the view itself: no picture over it.
      {"TESSALY_SVG", "PRN.TXT", textkit, view_old, "is a file this program reads or writes"},
  };
  for (const Case& c : cases) {
    TempFolder f;
    e2e::tool({"demo", f.path()}, f.path());
    f.write("DEMO.UND", "TWINSIFT PASS 15 JAN 88 DEMO.DAT\r\n12 20202020 0badf00d\r\n");
    f.write("OLD.SVG", "<svg an earlier picture/>");
    f.write("OLD.LOG", "--- screen 1: key wait ---\n");
    ASSERT_EQ(link((f.path() + "/OLD.SVG").c_str(), (f.path() + "/HARD.SVG").c_str()), 0);
    ASSERT_EQ(symlink("OLD.LOG", (f.path() + "/SOFT.LOG").c_str()), 0);
    ASSERT_EQ(mkfifo((f.path() + "/FIFO").c_str(), 0600), 0);
    const std::vector<std::string> kept = {"DEMO.DAT", "DEMO.UND", "LONG.TXT", "OLD.SVG",
                                           "OLD.LOG"};
    std::vector<std::string> before;
    for (const std::string& name : kept) before.push_back(f.read(name));
    ProcessResult r = run_process({c.program}, c.keys, f.path(), {{c.setting, c.file}}, 5000);
    EXPECT_FALSE(r.timed_out) << c.file;
    EXPECT_EQ(r.status, 1) << c.setting << "=" << c.file;
    EXPECT_NE(r.err.find(std::string(c.setting) + "=" + c.file + ": " + c.reason),
              std::string::npos)
        << r.err;
    for (size_t i = 0; i < kept.size(); ++i)
      EXPECT_TRUE(f.read(kept[i]) == before[i]) << c.file << ": " << kept[i];
    if (c.keys == view_old) {
      EXPECT_EQ(f.read("PRN.TXT"), "<svg an earlier picture/>") << c.file;
    }
  }
}

}  // namespace

// The pictures of a run: TESSALY_SVG writes the last screen with its colours when the program
// ends, TESSALY_SCREENLOG every screen at each key wait and the last one; both headless here
// (the terminal's are in the pc tests), with a failed write reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/mailtool_run.h"
#include "support/process.h"

using testsupport::ProcessResult;
using testsupport::run_process;
using testsupport::TempFolder;

namespace {

const std::string twinsift = TESSALY_BIN_DIR "/twinsift/twinsift";
const std::string setup = TESSALY_BIN_DIR "/setup/setup";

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
  ProcessResult r = run_process({twinsift}, "L", f.path() + "/data", {{"TESSALY_SVG", picture}, {"TESSALY_SCREENLOG", log}});
  EXPECT_EQ(r.status, 3) << r.err;
  std::string svg = f.read("last.svg");
  EXPECT_NE(svg.find(">Duplicate checking level</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#000000\">Duplicate checking level"), std::string::npos) << "black on the grey window";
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

TEST(Pictures, APictureThatCannotBeWrittenFailsTheRun) {
  TempFolder f;
  make_folder(f);
  for (const char* setting : {"TESSALY_SVG", "TESSALY_SCREENLOG"}) {
    ProcessResult r = run_process({setup}, "En", f.path() + "/data", {{setting, "/dev/full"}});
    EXPECT_EQ(r.status, 1) << setting;
    EXPECT_NE(r.err.find(std::string("setup: ") + setting + "=/dev/full: No space left on device"), std::string::npos)
        << r.err;
  }
}

// A picture replaces the file of that name whole; no temporary file stays behind.
TEST(Pictures, AnExistingPictureIsReplacedWhole) {
  TempFolder f;
  make_folder(f);
  f.write("last.svg", std::string(100000, 'x'));
  ProcessResult r = run_process({setup}, "En", f.path() + "/data", {{"TESSALY_SVG", f.path() + "/last.svg"}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string svg = f.read("last.svg");
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_EQ(svg.find('x' + std::string(10, 'x')), std::string::npos);
  ProcessResult listing = run_process({"ls", "-A", f.path()});
  EXPECT_EQ(listing.out, "LIST.CSV\ndata\nlast.svg\n");
}

}  // namespace

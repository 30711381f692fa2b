// scripts/demo replaces only a demo folder that it made itself (the marker .tessaly-demo
// inside) and refuses anything else that stands at its place, leaving it as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/built_programs.h"
#include "support/process.h"

using namespace e2e;

namespace {

const std::string script = TESSALY_SOURCE_DIR "/scripts/demo";

// Runs the script with DEMO_DIR set, on this build, headless with no keys.
ProcessResult demo_at(const std::string& folder) {
  return run_process({script}, "", "", {{"DEMO_DIR", folder}, {"DEMO_BUILD", TESSALY_BIN_DIR}},
                     60000);
}

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(DemoScript, MakesAndReplacesItsOwnFolderOnly) {
  TempFolder f;
  const std::string demo = f.path() + "/demo";
  ProcessResult r = demo_at(demo);
  EXPECT_EQ(r.status, 3) << r.err;  // twinsift started there; the empty input ends it
  EXPECT_NE(r.out.find("TWINSIFT"), std::string::npos) << r.out;
  for (const char* name : {".tessaly-demo", "DEMO.DAT", "DEMO.KYL", "TSMAIL.DAT", "HELP.EXE"})
    EXPECT_TRUE(is_file(demo + "/" + name)) << name;
  f.write("demo/STALE.TXT", "from an earlier run");
  r = demo_at(demo);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_FALSE(is_file(demo + "/STALE.TXT")) << "a demo folder is made afresh";
  EXPECT_TRUE(is_file(demo + "/DEMO.DAT"));
}

TEST(DemoScript, RefusesWhatItDidNotMake) {
  struct Case {
    const char* name;
    void (*make)(const TempFolder& f);  // puts something at f/place
    const char* kept;                   // a file that must still be there
  } cases[] = {
      {"a folder of one's own",
       [](const TempFolder& f) {
         mkdir((f.path() + "/place").c_str(), 0777);
         f.write("place/MINE.TXT", "mine");
       },
       "place/MINE.TXT"},
      {"a file", [](const TempFolder& f) { f.write("place", "mine"); }, "place"},
      {"a link to a demo folder",
       [](const TempFolder& f) {
         mkdir((f.path() + "/real").c_str(), 0777);
         f.write("real/.tessaly-demo", "");
         f.write("real/MINE.TXT", "mine");
         ASSERT_EQ(symlink("real", (f.path() + "/place").c_str()), 0);
       },
       "real/MINE.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    c.make(f);
    ProcessResult r = demo_at(f.path() + "/place");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not a demo folder made by this script"), std::string::npos) << r.err;
    EXPECT_EQ(f.read(c.kept), "mine");
    EXPECT_EQ(r.out, "") << "twinsift must not start";
  }
}

}  // namespace

// The mailtool command line, run as a program: import with its cut report, export, key files,
// check's verdict and exit status, and refused arguments.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/mailtool/mailbuild.h"

namespace {

// TESSALY_BIN_DIR must be a string literal defined by the build, since it is joined to the path at
// compile time.
const std::string tool = TESSALY_BIN_DIR "/tools/mailtool/mailtool";

struct MailtoolTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    // Without the program the tests are skipped rather than failed. dir is still empty then, which
    // TearDown checks before it removes anything.
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "mailtool is not built";
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/mailtool-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // Runs mailtool with the arguments in the test folder; returns its exit status and output.
  int run(const std::string& args, std::string* out = nullptr) {
    // args reaches the shell unquoted, so it is split into words there. Each run overwrites
    // out.txt, and a failed cd gives a status other than 0 because of the &&.
    std::string cmd = "cd '" + dir + "' && '" + tool + "' " + args + " > out.txt 2>&1";
    int status = std::system(cmd.c_str());
    if (out) mailbuild::read_file(dir + "/out.txt", *out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string file(const std::string& name) {
    // The tests read an empty result as a sign that the file was not made.
    std::string s;
    mailbuild::read_file(dir + "/" + name, s);
    return s;
  }
};

TEST_F(MailtoolTest, ImportReportsCutsAndExportGivesTheListBack) {
  // The second person has a last name of 40 characters, too long for its field, and a first name
  // with a comma, which needs quotes in both directions.
  std::string csv =
      "Last,First,City,Zip,Select,Deleted\r\n"
      "Smith,John,NEW YORK,10027-1234,,\r\n" +
      std::string(40, 'x') + ",\"Ann, Jr.\",BOSTON,02134,,D\r\n";
  mailbuild::write_file(dir + "/in.csv", csv);
  std::string out;
  ASSERT_EQ(run("import in.csv MAIL.DAT", &out), 0) << out;
  EXPECT_NE(out.find("cut record 2: Last"), std::string::npos) << out;
  EXPECT_EQ(out.find("record 1:"), std::string::npos) << out;
  ASSERT_EQ(run("check MAIL.DAT", &out), 0) << out;
  EXPECT_NE(out.find("sound, 2 records"), std::string::npos);
  ASSERT_EQ(run("export MAIL.DAT out.csv"), 0);
  std::string back = file("out.csv");
  // Columns the input did not have come out empty: three between John and NEW YORK, and the state
  // before the ZIP.
  EXPECT_NE(back.find("Smith,John,,,,NEW YORK,,10027-1234,"), std::string::npos) << back;
  EXPECT_NE(back.find(std::string(34, 'x') + ",\"Ann, Jr.\","), std::string::npos) << back;
  EXPECT_NE(back.find(",####,,,,,,D\r\n"), std::string::npos) << back;
}

TEST_F(MailtoolTest, KeyFilesSelectionAndProfile) {
  mailbuild::write_file(dir + "/MAIL.DAT",
                        mailbuild::mail_file_image({mailbuild::Entry{"B"}, mailbuild::Entry{"A"}}));
  ASSERT_EQ(run("key MAIL.DAT MAIL.KYL --on last"), 0);
  std::string ky = file("MAIL.KYL");
  // Header, two entries and a trailer are four records of 16 bytes, followed by the end block of
  // 128.
  ASSERT_EQ(ky.size(), 16u * 4 + 128);
  EXPECT_EQ(ky[16], 2);                     // A (record 2) sorts first
  // The trailer is the last 16-byte record, at offset 48, and names the mail file. The length 9
  // takes in the closing NUL.
  EXPECT_EQ(ky.substr(48, 9), std::string("MAIL.DAT\0", 9));
  ASSERT_EQ(run("kx MAIL.DAT MAIL.KXL --on last --entry-len 4"), 0);
  EXPECT_EQ(file("MAIL.KXL").size(), 80u + 2 * 4);
  ASSERT_EQ(run("select MAIL.KYL"), 0);
  EXPECT_EQ(file("TSMAIL.DAT").substr(64, 9), std::string("MAIL.KYL\0", 9));
  ASSERT_EQ(run("profile --terminal A --margin 3 --date 1988-01-01 PROFILE1.DAT"), 0);
  std::string p = file("PROFILE1.DAT");
  ASSERT_EQ(p.size(), 128u);
  EXPECT_EQ(p[9], 'A');
  EXPECT_EQ(p[73], 3);
  // The date is stored low byte first: 142 + 125 * 256 = 32142. The casts are needed because 142
  // would be negative in a signed char.
  EXPECT_EQ(static_cast<uint8_t>(p[62]) | static_cast<uint8_t>(p[63]) << 8, 32142);
}

TEST_F(MailtoolTest, CheckFailsOnDamageAndBadArgumentsAreRefused) {
  std::string mail = mailbuild::mail_file_image({mailbuild::Entry{"A"}});
  // 300 bytes are the header of 256 and only 44 bytes of record 1.
  mailbuild::write_file(dir + "/CUT.DAT", mail.substr(0, 300));
  std::string out;
  EXPECT_EQ(run("check CUT.DAT", &out), 1);
  EXPECT_NE(out.find("truncated"), std::string::npos) << out;
  EXPECT_EQ(run("key CUT.DAT K.KYL --on shoe size"), 1);
  EXPECT_EQ(run("profile --margin 300 P.DAT"), 1);
  EXPECT_EQ(run("import missing.csv M.DAT"), 1);
  EXPECT_EQ(run("frobnicate"), 1);
  EXPECT_EQ(run("profile P.DAT --margin"), 1);
  // Both refused profile commands name P.DAT, and neither may leave a file behind.
  EXPECT_TRUE(file("P.DAT").empty());
  for (const char* help : {"--help", "profile --help", "key -h"}) {
    out.clear();
    EXPECT_EQ(run(help, &out), 0) << help;
    EXPECT_NE(out.find("KYZ zip key"), std::string::npos) << help;
  }
  // Asking for help must not be taken as a file name to write.
  EXPECT_TRUE(file("--help").empty());
}

TEST_F(MailtoolTest, DemoFolderHoldsAWholeSuiteSetting) {
  ASSERT_EQ(run("demo demo --records 500"), 0);
  for (const char* f : {"PROFILE1.DAT", "TSMAIL.DAT", "DEMO.DAT", "DEMO.KYL", "DEMO.KYC", "DEMO.KYA",
                        "DEMO.KYZ", "DEMO.KXL", "DEMO.TXT"})
    EXPECT_FALSE(file(std::string("demo/") + f).empty()) << f;
  // 500 records and the header make 501 blocks of 256 bytes, with the end block of 128 after them.
  EXPECT_EQ(file("demo/DEMO.DAT").size(), 501u * 256 + 128);
  EXPECT_EQ(file("demo/TSMAIL.DAT").substr(64, 9), std::string("DEMO.KYZ\0", 9));
}

}  // namespace

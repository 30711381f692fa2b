// Loading and saving PROFILE1.DAT: where it is found, short and long files, the start-up
// state, and writing back to the file it came from.
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/dialogue/profile_start.h"
#include "lib/io/print.h"
#include "lib/screen/console.h"
#include "pc/host/test_backend.h"
#include "pc/machine.h"
#include "tests/support/library_test.h"

namespace {

class Profiles : public LibraryTest {
 protected:
  // A profile file of n bytes, byte i holding (i * 7 + 3) & 0xFF, with the system date set.
  static std::string image(size_t n, uint16_t date = 32142) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    if (n > 63) {
      bytes[62] = static_cast<char>(date & 0xFF);
      bytes[63] = static_cast<char>(date >> 8);
    }
    bytes[9 < n ? 9 : 0] = 'I';
    return bytes;
  }
  std::string loaded() const {
    return std::string(reinterpret_cast<const char*>(&prof.profile), sizeof prof.profile);
  }
};

TEST_F(Profiles, LoadsTheRecordAndTheStartUpState) {
  m.write_file("PROFILE1.DAT", image(128));
  prn.line_no = 9;
  EXPECT_EQ(m.run([] { prof_load(); }), 0);
  EXPECT_EQ(loaded(), image(128));
  EXPECT_EQ(prof.profile.system_date, 32142);
  EXPECT_STREQ(prof.sys_date_text, "1 JAN 88");
  EXPECT_EQ(prn.line_no, 1);
}

TEST_F(Profiles, FileOfAnyLengthLoads) {
  struct Case {
    size_t length;
  } cases[] = {{0}, {1}, {100}, {127}, {129}, {5000}};
  for (const Case& c : cases) {
    std::memset(&prof.profile, 0x55, sizeof prof.profile);
    m.write_file("PROFILE1.DAT", image(c.length));
    EXPECT_EQ(m.run([] { prof_load(); }), 0) << c.length;
    std::string expected = image(c.length).substr(0, 128);
    expected.resize(128, '\0');  // what a short file lacks stays zero
    EXPECT_EQ(loaded(), expected) << c.length;
  }
  // A 100-byte file: the page end (byte 78) is there, the reserved tail is zero.
  m.write_file("PROFILE1.DAT", image(100));
  m.run([] { prof_load(); });
  EXPECT_EQ(prof.profile.page_end, image(100)[78]);
  EXPECT_EQ(prof.profile.reserved_79[100 - 79], 0);
  EXPECT_EQ(prof.profile.system_date, 32142);
}

TEST_F(Profiles, MissingProfileEndsTheProgramAfterAKey) {
  ASSERT_FALSE(std::filesystem::exists("/PROFILE1.DAT")) << "a root profile would be found";
  kind('I');
  m.type("x");
  bool returned = false;
  int status = m.run([&] {
    prof_load();
    returned = true;
  });
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(returned);
  EXPECT_EQ(m.row_text(23), "Can't open PROFILE1.DAT Hit any key to continue");
  EXPECT_TRUE(m.backend.keys.empty());
}

TEST_F(Profiles, MissingProfileInTheWindowFormShowsTheMessageBox) {
  ASSERT_FALSE(std::filesystem::exists("/PROFILE1.DAT"));
  con_use_clear_form(ClearForm::window);
  m.type("x");
  int status = m.run([&] { prof_load(); });
  EXPECT_EQ(status, 1);  // a failed start of a window program
  EXPECT_EQ(pc::noted_failures(), std::vector<std::string>{"Can't open PROFILE1.DAT"});
  EXPECT_TRUE(m.backend.keys.empty());
  EXPECT_EQ(m.row_text(23), "");  // not the line-24 message of the terminal form
}

// A read error in the window programs (twinsift, textkit): the message box, status 1, and
// the host's reason on standard error; the program goes no further.
TEST_F(Profiles, ReadErrorInTheWindowFormEndsAsAMissingProfile) {
  m.write_file("PROFILE1.DAT", image(128));
  m.backend.host_faults.push_back({"PROFILE1.DAT", pc::HostCall::read, EIO});
  con_use_clear_form(ClearForm::window);
  m.type("x");
  bool returned = false;
  EXPECT_EQ(m.run([&] {
    prof_load();
    returned = true;
  }),
            1);
  EXPECT_FALSE(returned);
  EXPECT_EQ(pc::noted_failures(), (std::vector<std::string>{"PROFILE1.DAT: Input/output error",
                                                            "Can't open PROFILE1.DAT"}));
}

// A read-only file counts as missing; standard error says why the file that is there would
// not do, where the screen's message alone reads as if there were none.
TEST_F(Profiles, ReadOnlyFileCountsAsMissing) {
  m.write_file("PROFILE1.DAT", image(128));
  std::filesystem::permissions(m.folder() + "/PROFILE1.DAT", std::filesystem::perms::owner_read);
  m.type("x");
  EXPECT_EQ(m.run([] { prof_load(); }), 1);
  EXPECT_EQ(pc::noted_failures(), (std::vector<std::string>{"PROFILE1.DAT: Permission denied",
                                                            "Can't open PROFILE1.DAT"}));
}

// The files alone neither show nor end anything: a profile that will not do comes back as -1
// with the host's reason, the screen untouched, no key awaited and nothing noted.
TEST_F(Profiles, ReadAndWriteReturnTheirFailureWithoutAWord) {
  ASSERT_FALSE(std::filesystem::exists("/PROFILE1.DAT"));
  struct Case {
    const char* name;
    bool present;
    bool read_only;
    pc::HostFault fault;
    const char* why;
  } cases[] = {
      {"missing", false, false, {}, ""},
      {"read-only", true, true, {}, "PROFILE1.DAT: Permission denied"},
      {"read error",
       true,
       false,
       {"PROFILE1.DAT", pc::HostCall::read, EIO},
       "PROFILE1.DAT: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryMachine t;
    if (c.present) t.write_file("PROFILE1.DAT", image(128));
    if (c.read_only)
      std::filesystem::permissions(t.folder() + "/PROFILE1.DAT",
                                   std::filesystem::perms::owner_read);
    if (c.fault.error) t.backend.host_faults.push_back(c.fault);
    std::vector<std::string> blank = t.screen_text();
    std::string why;
    int read = 0;
    EXPECT_EQ(t.run([&] { read = prof_read(why); }), 0);
    EXPECT_EQ(read, -1);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(t.screen_text(), blank);
    EXPECT_TRUE(pc::noted_failures().empty());
  }
  m.write_file("PROFILE1.DAT", image(128));
  int written = 0;
  std::vector<std::string> blank = m.screen_text();
  EXPECT_EQ(m.run([&] {
    std::string why;
    ASSERT_EQ(prof_read(why), 0);
    std::filesystem::remove("PROFILE1.DAT");  // gone before the write: it is not created again
    written = prof_write();
  }),
            0);
  EXPECT_EQ(written, -1);
  EXPECT_FALSE(m.file_exists("PROFILE1.DAT"));
  EXPECT_EQ(m.screen_text(), blank);
  EXPECT_TRUE(pc::noted_failures().empty());
}

TEST_F(Profiles, SaveChangesOnlyTheEditedBytes) {
  std::string original = image(200);
  m.write_file("PROFILE1.DAT", original);
  int saved = -5;
  m.run([&] {
    prof_load();
    prof.profile.data_drive = 'D';
    prof.profile.system_date = 32156;
    prof.profile.margin = 9;
    saved = prof_save();
  });
  EXPECT_EQ(saved, 0);
  std::string now = m.read_file("PROFILE1.DAT");
  ASSERT_EQ(now.size(), 200u);  // never truncated
  for (size_t i = 0; i < now.size(); ++i) {
    if (i == 0 || i == 62 || i == 63 || i == 73) continue;
    ASSERT_EQ(now[i], original[i]) << "byte " << i;
  }
  EXPECT_EQ(now[0], 'D');
  EXPECT_EQ(static_cast<uint8_t>(now[62]) | static_cast<uint8_t>(now[63]) << 8, 32156);
  EXPECT_EQ(now[73], 9);
}

TEST_F(Profiles, FailedSaveIsReportedAndWaitsForAKey) {
  kind('I');
  m.write_file("PROFILE1.DAT", image(128));
  int saved = -5;
  m.type("x");
  m.run([&] {
    prof_load();
    std::filesystem::remove("PROFILE1.DAT");  // gone before the save: it is not created again
    saved = prof_save();
  });
  EXPECT_EQ(saved, -1);
  EXPECT_FALSE(m.file_exists("PROFILE1.DAT"));
  EXPECT_EQ(m.row_text(23), "Can't write PROFILE1.DAT Hit any key to continue");
  EXPECT_TRUE(m.backend.keys.empty());

  m.write_file("PROFILE1.DAT", image(128));
  m.type("x");
  m.run([&] {
    prof_load();
    prof.profile.margin = 1;
    m.backend.writes_until_failure = 0;  // a full disk
    saved = prof_save();
  });
  EXPECT_EQ(saved, -1);
  EXPECT_TRUE(m.backend.keys.empty());
}

}  // namespace

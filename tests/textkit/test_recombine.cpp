// RECOMBINE's copy: a file appended up to its first Ctrl-Z, and whether it may be deleted
// afterwards (only when nothing but end marks was left behind).
#include <gtest/gtest.h>

#include <string>

#include "lib/core/suite.h"
#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "textkit/extent.h"

namespace {

struct add_run {
  op_result end;
  bool all_taken;
};

// Appends ADD.TXT (holding bytes) to ALL.TXT (holding before).
add_run add_file(pc::TestMachine& m, const std::string& before, const std::string& bytes) {
  m.write_file("ADD.TXT", bytes);
  add_run r{};
  m.run([&] {
    suite_reset();
    int all = pc::dos_create("ALL.TXT");
    pc::dos_write(all, before.data(), static_cast<uint32_t>(before.size()));
    int add = pc::dos_open("ADD.TXT", pc::open_read);
    r.end = recombine_add(all, add, r.all_taken);
    pc::dos_close(add);
    pc::dos_close(all);
  });
  return r;
}

TEST(RecombineAdd, CopiesUpToTheFirstCtrlZ) {
  const std::string mb(1 << 20, 'x');  // the copy's block: marks at and across its edges
  struct {
    std::string bytes;
    std::string copied;
    bool all_taken;
  } cases[] = {
      {"abc\r\n", "abc\r\n", true},
      {"", "", true},
      {"ab\x1a", "ab", true},
      {"ab\x1a\x1a\x1a", "ab", true},
      {"\x1a", "", true},
      {"ab\x1a" "cd", "ab", false},
      {"ab\x1a\x1a\r\n", "ab", false},
      {std::string("a\0b\xff", 4), std::string("a\0b\xff", 4), true},  // NUL and high bytes are data
      {mb + "\x1a", mb, true},
      {mb.substr(1) + "\x1a\x1a\x1a", mb.substr(1), true},
      {mb + mb + "tail", mb + mb + "tail", true},
      {"a\x1a" + std::string((1 << 20) * 2, '\x1a'), "a", true},
      {"a\x1a" + std::string((1 << 20) * 2, '\x1a') + "z", "a", false},
  };
  for (auto& c : cases) {
    pc::TestMachine m;
    add_run r = add_file(m, "OLD\r\n", c.bytes);
    EXPECT_EQ(r.end, op_result::done);
    EXPECT_EQ(r.all_taken, c.all_taken) << c.bytes.size();
    EXPECT_TRUE(m.read_file("ALL.TXT") == "OLD\r\n" + c.copied) << c.bytes.size();
    EXPECT_EQ(m.read_file("ADD.TXT"), c.bytes);
  }
}

TEST(RecombineAdd, AFailingWriteTakesNothingForGranted) {
  pc::TestMachine m;
  m.backend.writes_until_failure = 0;
  add_run r = add_file(m, "", "some text\r\n");
  EXPECT_EQ(r.end, op_result::write_error);
  EXPECT_FALSE(r.all_taken);
}

}  // namespace

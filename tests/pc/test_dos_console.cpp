// The BIOS key buffer and the DOS console input over it: extended keys split into 0 and the
// scan code, the key-waiting answer, the Ctrl-C checks, and buffered line input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "pc/keyboard.h"

namespace {

using pc::key::up;

TEST(KeyBuffer, HoldsSixteenWordsInOrderAndRingsWhenFull) {
  pc::TestMachine m;
  // The words run from 0x1E61 to 0x1E71. The seventeenth finds the buffer full, so it is dropped
  // with one bell, and the reads below end at 0x1E70.
  for (uint16_t i = 0; i < 17; ++i) pc::key_buffer_push(static_cast<uint16_t>(0x1E61 + i));
  EXPECT_EQ(pc::key_buffer_count(), 16);
  EXPECT_EQ(m.backend.bells, 1);
  uint16_t word = 0;
  ASSERT_TRUE(pc::bios_key_peek(word));
  EXPECT_EQ(word, 0x1E61);
  EXPECT_EQ(pc::key_buffer_count(), 16);  // peeking takes nothing
  for (uint16_t i = 0; i < 16; ++i) EXPECT_EQ(pc::bios_key_read(), 0x1E61 + i);
  EXPECT_EQ(pc::key_buffer_count(), 0);
}

TEST(KeyBuffer, BufferedKeysComeBeforeTheBackend) {
  pc::TestMachine m;
  // This key is typed first but waits in the backend, so the word pushed after it is still read
  // before it.
  m.type("b");
  pc::key_buffer_push(0x1E61);
  EXPECT_EQ(pc::bios_key_read(), 0x1E61);
  EXPECT_EQ(pc::bios_key_read(), 0x3062);
}

TEST(KeyBuffer, EndOfInputEndsTheProgramWithThree) {
  pc::TestMachine m;
  m.type("a");
  std::vector<uint16_t> got;
  int status = m.run([&] {
    // The loop has no exit of its own: the read that finds no more input ends the program, and run
    // hands back its status. The keys gathered until then survive because got lives outside the
    // lambda.
    for (;;) got.push_back(pc::bios_key_read());
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(got, std::vector<uint16_t>{0x1E61});
  uint16_t word;
  // Peeking at the end of input just answers false, where a read would end the program.
  EXPECT_FALSE(pc::bios_key_peek(word));
}

TEST(DosConsole, ExtendedKeysArriveAsZeroThenScanCode) {
  pc::TestMachine m;
  m.press(up);
  m.type("x");
  m.press(pc::key::f10);
  std::vector<int> bytes;
  // Three keys take five reads: two for the arrow, one for the letter and two for F10.
  for (int i = 0; i < 5; ++i) bytes.push_back(pc::dos_getch());
  EXPECT_EQ(bytes, (std::vector<int>{0, 0x48, 'x', 0, 0x44}));
}

TEST(DosConsole, DirectInputAndKeyReadyAnswerFromThePendingByte) {
  pc::TestMachine m;
  uint8_t ch = 0xAA;
  EXPECT_FALSE(pc::dos_key_ready());  // end of input is never a waiting key
  EXPECT_FALSE(pc::dos_direct_input(ch));
  m.press(up);
  EXPECT_TRUE(pc::dos_key_ready());
  EXPECT_EQ(pc::dos_getch(), 0);
  EXPECT_TRUE(pc::dos_key_ready());  // the scan code is still owed
  // Direct input hands out the owed scan code before it looks for a new key, so the pair begun by
  // dos_getch stays in order.
  ASSERT_TRUE(pc::dos_direct_input(ch));
  EXPECT_EQ(ch, 0x48);
  EXPECT_FALSE(pc::dos_key_ready());
  m.type("q");
  ASSERT_TRUE(pc::dos_direct_input(ch));
  EXPECT_EQ(ch, 'q');
  EXPECT_EQ(pc::key_buffer_count(), 0);
}

TEST(DosConsole, EchoAndCtrlCPerFunction) {
  struct Case {
    const char* name;
    uint8_t (*read)();
    bool echoes, checks;
  };
  const Case cases[] = {
      {"07h", pc::dos_getch, false, false},
      {"08h", pc::dos_getch_checked, false, true},
      {"01h", pc::dos_getch_echo, true, true},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    m.type("k");
    m.press(pc::key::ctrl_c);
    // Both live outside the lambda because a checked read ends the program in the middle of it;
    // second then keeps its 0.
    uint8_t first = 0, second = 0;
    int status = m.run([&] {
      first = c.read();
      second = c.read();
    });
    EXPECT_EQ(first, 'k') << c.name;
    // Position 0 means the log begins with the echoed letter. Without an echo find gives npos,
    // which also compares unequal to 0.
    EXPECT_EQ(m.backend.teletype_log.find('k') == 0, c.echoes) << c.name;
    if (c.checks) {
      EXPECT_EQ(status, 3) << c.name;
      EXPECT_NE(m.backend.teletype_log.find("^C\r\n"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(status, 0) << c.name;
      // An unchecked read passes Ctrl-C on as the plain byte 3.
      EXPECT_EQ(second, 3) << c.name;
    }
  }
}

TEST(DosConsole, LineInput) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    // The limit counts the closing zero: with 4, "abc" fits and d, e and f each ring the bell.
    int max;
    std::string line;
    std::string echo;
  };
  auto keys_of = [](const std::string& text) {
    std::vector<uint16_t> words;
    for (char c : text) words.push_back(pc::key_word_of_char(static_cast<uint8_t>(c)));
    return words;
  };
  // An extended key has no character to stand for it in a string, so its word is put in between
  // two converted pieces.
  std::vector<uint16_t> with_arrow = keys_of("ab");
  with_arrow.push_back(up);
  for (uint16_t w : keys_of("c\r")) with_arrow.push_back(w);
  // A control character takes two columns on the screen, so one backspace there must rub out both:
  // two steps back, two blanks, two steps back. In the Esc case the abandoned text stays on
  // screen, closed with a backslash, and input goes on in a new line.
  const Case cases[] = {
      {"plain", keys_of("hello\r"), 20, "hello", "hello\r\n"},
      {"backspace edits", keys_of("helo\bp\r"), 20, "help", "helo\b \bp\r\n"},
      {"backspace at the start does nothing", keys_of("\b\bok\r"), 20, "ok", "ok\r\n"},
      {"full buffer rings and drops", keys_of("abcdef\r"), 4, "abc", "abc\a\a\a\r\n"},
      {"extended keys are dropped", with_arrow, 20, "abc", "abc\r\n"},
      {"control characters echo as ^ and a letter", keys_of("a\x02\x02\bb\r"), 20,
       "a\x02"
       "b",
       "a^B^B\b\b  \b\bb\r\n"},
      {"Esc starts the line again", keys_of("wrong\x1bok\r"), 20, "ok", "wrong\\\r\nok\r\n"},
  };
  for (const Case& c : cases) {
    pc::TestMachine m;
    for (uint16_t w : c.keys) m.press(w);
    char buf[32];
    // The filler leaves no zero in the buffer, so the comparison below holds only if the read
    // writes its own terminator.
    std::memset(buf, 'Z', sizeof buf);
    int len = pc::dos_read_line(buf, c.max);
    EXPECT_EQ(len, static_cast<int>(c.line.size())) << c.name;
    EXPECT_EQ(std::string(buf), c.line) << c.name;
    EXPECT_EQ(m.backend.teletype_log, c.echo) << c.name;
  }
}

TEST(DosConsole, LineInputEndsOnCtrlC) {
  pc::TestMachine m;
  m.type("ab");
  m.press(pc::key::ctrl_c);
  char buf[16];
  EXPECT_EQ(m.run([&] { pc::dos_read_line(buf, sizeof buf); }), 3);
}

TEST(DosConsole, StandardHandlesAreTheConsole) {
  pc::TestMachine m;
  EXPECT_EQ(pc::dos_write(1, "hi\r\n", 4), 4);
  EXPECT_EQ(m.row_text(0), "hi");
  m.type("yes\r");
  char buf[8] = {};
  // Enter completes a line of five bytes, "yes" with CR LF. This read takes three, and the next
  // gets the two left over without waiting for the eight it asked for.
  EXPECT_EQ(pc::dos_read(0, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "yes");
  EXPECT_EQ(pc::dos_read(0, buf, 8), 2);  // the rest of the line: CR LF
  EXPECT_EQ(std::string(buf, 2), "\r\n");
}

}  // namespace

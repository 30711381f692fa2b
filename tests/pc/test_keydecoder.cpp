// The key decoder against recorded terminal byte sequences, in both ESC modes, and its
// behaviour on cut-off, unknown and hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host/keydecoder.h"

namespace {

using Words = std::vector<uint16_t>;

// Feeds the bytes one call at a time when split is set (as a slow pipe delivers them), then
// flushes as the end of input does.
Words decode(const std::string& bytes, bool alt_prefix, bool split = false) {
  // A fresh decoder per call keeps bytes held from one case out of the next.
  pc::KeyDecoder d;
  d.alt_prefix = alt_prefix;
  Words out;
  // The decoder takes unsigned bytes, and passing the length separately lets a NUL byte through as
  // input, as the Ctrl-@ case needs.
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (split) {
    // Whatever the decoder holds of an unfinished sequence has to survive in d between calls, so a
    // split ESC, [, A must still give the one word 4800.
    for (size_t i = 0; i < bytes.size(); ++i) pc::kd_feed(d, p + i, 1, out);
  } else {
    pc::kd_feed(d, p, bytes.size(), out);
  }
  // Must come after the last byte: an ESC at the end stays pending because more could follow, and
  // only the flush turns it into 011B.
  pc::kd_flush(d, out);
  return out;
}

// Turns words into text so that a failed comparison prints readable codes: {0x1E61, 0x4800}
// becomes "1E61 4800 ". Four digits, a blank and the closing NUL take 6 of the 8 bytes in buf.
std::string hex(const Words& w) {
  std::string s;
  char buf[8];
  for (uint16_t x : w) {
    snprintf(buf, sizeof buf, "%04X ", x);
    s += buf;
  }
  return s;
}

// One input and the words it must give, in order. The high byte of a word is the scan code and the
// low byte the character: "a" is 1E61, scan 1E with character 61, while cursor keys such as 4800
// have character 0.
struct Case {
  const char* name;
  std::string bytes;
  Words words;
};

// Sequences that mean the same in the terminal and headless.
const Case common_cases[] = {
    {"letters and digits", "aZ1", {0x1E61, 0x2C5A, 0x0231}},
    {"punctuation", " !<?~", {0x3920, 0x0221, 0x333C, 0x353F, 0x297E}},
    {"Enter as CR and LF", "\r\n", {0x1C0D, 0x1C0D}},
    {"Tab, Backspace 7F and 08", "\t\x7f\x08", {0x0F09, 0x0E08, 0x0E08}},
    {"Ctrl letters", "\x03\x13\x05\x18", {0x2E03, 0x1F13, 0x1205, 0x2D18}},
    {"Ctrl-@ is NUL with scan 3", std::string(1, '\0'), {0x0300}},
    {"lone Esc at the end", "\x1b", {0x011B}},
    {"Shift-Tab", "\x1b[Z", {0x0F00}},
    {"CSI cursor keys",
     "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F",
     {0x4800, 0x5000, 0x4D00, 0x4B00, 0x4700, 0x4F00}},
    {"SS3 cursor keys",
     "\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF",
     {0x4800, 0x5000, 0x4D00, 0x4B00, 0x4700, 0x4F00}},
    {"editing block ~ forms",
     "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
     {0x4700, 0x5200, 0x5300, 0x4F00, 0x4900, 0x5100, 0x4700, 0x4F00}},
    {"xterm Ctrl modifiers",
     "\x1b[1;5H\x1b[1;5F\x1b[1;5D\x1b[1;5C\x1b[5;5~\x1b[6;5~",
     {0x7700, 0x7500, 0x7300, 0x7400, 0x8400, 0x7600}},
    {"Shift leaves grey keys alone", "\x1b[1;2A\x1b[3;2~", {0x4800, 0x5300}},
    {"Alt modifier on a cursor key", "\x1b[1;3D", {0x9B00}},
    {"rxvt Ctrl forms", "\x1b[7^\x1bOd", {0x7700, 0x7300}},
    {"F1-F4 in SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
    {"F1-F10 in CSI ~ form",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400}},
    {"Linux console F1 and F5", "\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
    {"Shift-F2 and Ctrl-F10", "\x1b[1;2Q\x1b[21;5~", {0x5500, 0x6700}},
    {"keypad Enter in application mode", "\x1bOM", {0x1C0D}},
    {"UTF-8 of CP437 glyphs", "\xc3\xa9\xe2\x94\x80\xc2\xa0", {0x0082, 0x00C4, 0x00FF}},
    {"UTF-8 with no CP437 glyph is dropped",
     "x\xe2\x82\xac"
     "y",
     {0x2D78, 0x1579}},
    {"stray high bytes keep scan 0", "\x82\xff", {0x0082, 0x00FF}},
    {"UTF-8 lead cut off by ASCII",
     "\xe9"
     "a",
     {0x00E9, 0x1E61}},
    {"overlong UTF-8 is stray bytes", "\xe0\x80\x80", {0x00E0, 0x0080, 0x0080}},
    {"unknown CSI finals are dropped",
     "\x1b[99~\x1b[?1h\x1b[E"
     "a",
     {0x1E61}},
    {"ESC O and an unknown letter are three keys", "\x1bOK", {0x011B, 0x184F, 0x254B}},
    {"CSI broken by a control byte", "\x1b[1\r", {0x1C0D}},
    {"cut-off sequence at the end", "\x1b[1;", {0x011B, 0x1A5B, 0x0231, 0x273B}},
};

// Each case runs four times, with both ESC modes and both ways of feeding, against the same
// expected words. An input whose meaning depends on alt_prefix belongs in the next test instead.
TEST(KeyDecoder, RecordedSequencesInBothModes) {
  for (const Case& c : common_cases) {
    for (bool alt : {false, true}) {
      for (bool split : {false, true}) {
        EXPECT_EQ(hex(decode(c.bytes, alt, split)), hex(c.words))
            << c.name << (alt ? " (terminal)" : " (headless)") << (split ? " split" : "");
      }
    }
  }
}

// With alt_prefix set, ESC and a following letter or digit join into one Alt word with character
// 0, so ESC r gives 1300. Without it they stay two keys, 011B and 1372. ESC before Enter gives two
// keys in both modes.
TEST(KeyDecoder, EscBeforeALetterDependsOnTheMode) {
  const Case terminal[] = {
      {"Alt-R", "\x1br", {0x1300}},
      {"Alt-Shift-R is Alt-R", "\x1bR", {0x1300}},
      {"Alt digits",
       "\x1b"
       "1\x1b"
       "0",
       {0x7800, 0x8100}},
      {"Esc Esc", "\x1b\x1b", {0x011B, 0x011B}},
      {"Esc then Enter", "\x1b\r", {0x011B, 0x1C0D}},
      {"Esc then a blank", "\x1b ", {0x011B, 0x3920}},
  };
  for (const Case& c : terminal) EXPECT_EQ(hex(decode(c.bytes, true)), hex(c.words)) << c.name;
  // In the Esc Esc Up case the first two ESC bytes come out as keys of their own and only the
  // third opens the cursor sequence.
  const Case headless[] = {
      {"Esc then E",
       "\x1b"
       "E",
       {0x011B, 0x1245}},
      {"Esc then r", "\x1br", {0x011B, 0x1372}},
      {"Esc Esc Up", "\x1b\x1b\x1b[A", {0x011B, 0x011B, 0x4800}},
      {"Esc then Enter", "\x1b\n", {0x011B, 0x1C0D}},
  };
  for (const Case& c : headless) EXPECT_EQ(hex(decode(c.bytes, false)), hex(c.words)) << c.name;
}

// Calls kd_feed directly, without the flush in decode, to see the state between bytes.
TEST(KeyDecoder, PendingUntilTheSequenceIsComplete) {
  pc::KeyDecoder d;
  Words out;
  const uint8_t esc = 0x1B, bracket = '[', one = '1', tilde = '~';
  pc::kd_feed(d, &esc, 1, out);
  EXPECT_TRUE(pc::kd_pending(d));
  // True only while the ESC is all that is held. Once [ and 1 have followed, the decoder is still
  // pending but this turns false, so a caller can tell a possible Esc key from a sequence under
  // way.
  EXPECT_TRUE(pc::kd_lone_esc(d));
  pc::kd_feed(d, &bracket, 1, out);
  pc::kd_feed(d, &one, 1, out);
  EXPECT_TRUE(pc::kd_pending(d));
  EXPECT_FALSE(pc::kd_lone_esc(d));
  EXPECT_TRUE(out.empty());
  pc::kd_feed(d, &tilde, 1, out);
  EXPECT_FALSE(pc::kd_pending(d));
  EXPECT_EQ(hex(out), hex({0x4700}));
}

TEST(KeyDecoder, HostileInputStaysBoundedAndRecovers) {
  // An endless parameter list, then a key: the sequence is swallowed, the key survives.
  std::string flood = "\x1b[" + std::string(10000, '9') + "~" + "q";
  // The 10003 bytes up to and including the ~ give no word at all, and the q after them decodes as
  // usual to 1071.
  EXPECT_EQ(hex(decode(flood, false)), hex({0x1071}));
  EXPECT_EQ(hex(decode(flood, true, true)), hex({0x1071}));
  // An over-long sequence broken off by a control byte gives that byte.
  EXPECT_EQ(hex(decode("\x1b[" + std::string(100, ';') + "\t", false)), hex({0x0F09}));
  // Every byte value after ESC [ and ESC O: never more keys than bytes, never a hang.
  for (int prefix = 0; prefix < 2; ++prefix) {
    for (int b = 0; b < 256; ++b) {
      // Each input is 7 bytes long: the two of the prefix, b, the three of "1;5" and a last byte.
      // Sequences that break off may come out as separate keys, but at most one per byte.
      std::string s = prefix ? "\x1bO" : "\x1b[";
      s.push_back(static_cast<char>(b));
      s += "1;5";
      // Counting down from 255 lets the closing byte take every value too, each paired with a
      // different b.
      s.push_back(static_cast<char>(255 - b));
      EXPECT_LE(decode(s, true).size(), s.size()) << prefix << " " << b;
    }
  }
}

// Looks up single bytes without decoder state. q and Q share scan 10 and differ in the character,
// control byte 1C has the scan 2B of the backslash key, and B3, which no key types, gets scan 0.
TEST(KeyDecoder, KeyOfByteMatchesTheKeyboard) {
  struct {
    uint8_t byte;
    uint16_t word;
  } cases[] = {{'q', 0x1071},  {'Q', 0x1051},  {'m', 0x326D},  {'@', 0x0340},  {'`', 0x2960},
               {'\\', 0x2B5C}, {0x1B, 0x011B}, {0x1C, 0x2B1C}, {0x1A, 0x2C1A}, {0xB3, 0x00B3}};
  // The cast makes a failure print the byte as a number, since a uint8_t would be streamed as a
  // character.
  for (const auto& c : cases) EXPECT_EQ(pc::kd_key_of_byte(c.byte), c.word) << int(c.byte);
}

}  // namespace

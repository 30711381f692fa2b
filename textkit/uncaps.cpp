// UNCAPS: a copy of a file typed in capitals in capitals and lower case, word by word, with
// the abbreviations of a mailing list kept in capitals; every word is shown on the screen too.
#include "textkit/uncaps.h"

#include <cstring>

#include "lib/screen/video.h"
#include "pc/bytes.h"
#include "textkit/frame.h"
#include "textkit/screen_out.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"

namespace {

constexpr uint8_t ctrl_z = 26;

using pc::ascii_is_digit;
using pc::ascii_is_letter;
uint8_t upper(uint8_t c) { return pc::ascii_upper(c); }
uint8_t lower(uint8_t c) { return pc::ascii_lower(c); }
bool is_alnum(int c) { return ascii_is_letter(c) || ascii_is_digit(c); }
bool is_vowel(uint8_t c) { return std::strchr("AEIOU", upper(c)) != nullptr && c != 0; }

// Two- and three-letter words kept in capitals (the second, or the second and third letter
// upper-cased), by first letter and the letters after it as stored.
struct abbreviation {
  char first;
  const char* rest;
};
constexpr abbreviation two_letter[] = {
    {'S', "e"}, {'S', "w"}, {'N', "e"}, {'N', "w"}, {'U', "s"}, {'G', "m"},
    {'R', "r"}, {'P', "o"}, {'I', "i"}, {'I', "v"},
};
constexpr abbreviation three_letter[] = {
    {'I', "bm"}, {'I', "tt"}, {'I', "te"}, {'I', "ii"}, {'U', "sx"}, {'U', "sa"}, {'U', "sn"},
    {'G', "te"}, {'R', "fd"}, {'R', "ca"}, {'C', "pa"}, {'D', "hl"}, {'D', "ds"}, {'D', "xc"},
    {'A', "po"},
};

template <size_t N>
bool listed(const abbreviation (&table)[N], const uint8_t* w, size_t letters) {
  for (const abbreviation& a : table)
    if (w[0] == a.first && std::memcmp(w + 1, a.rest, letters) == 0) return true;
  return false;
}

}  // namespace

void uncaps_word_rules(uint8_t* w, size_t length) {
  if (length > 3 && w[0] == 'M') {
    if (w[1] == 'c') {
      w[2] = upper(w[2]);
    } else if (w[1] == 'a' && w[2] == 'c' && !is_vowel(w[3]) && w[4] != 'i' && w[4] != 'a') {
      w[3] = upper(w[3]);
    }
    return;
  }
  if (length == 3) {
    if (listed(two_letter, w, 1)) {
      w[1] = upper(w[1]);
    } else if (w[0] == 'O' && w[1] == 'f') {
      w[0] = 'o';
    } else if (w[0] == 'A' && w[1] == 't' && w[2] == ' ') {
      w[0] = 'a';
    } else if (w[0] == 'A' && w[1] == 't' && w[2] == '&') {
      w[1] = 'T';
    }
  } else if (length == 4) {
    if (listed(three_letter, w, 2) || (w[0] == 'A' && w[1] == 't' && w[2] == 't' && w[3] != '.')) {
      w[1] = upper(w[1]);
      w[2] = upper(w[2]);
    } else if (w[0] == 'A' && w[1] == 'n' && w[2] == 'd') {
      w[0] = 'a';
    }
  }
}

namespace {

// The copy works in place in the read block: casing never changes a word's length, so each
// word is cased where it lies and the block is written (to the file and the screen) as it
// stands. A word that runs past the end of the block is moved to its front with the bytes
// after it read on; a word longer than long_part is written a part at a time.
struct uncaps_copy {
  int src, dst;
  uint8_t* buf;
  uint32_t size;
  screen_out& screen;
  static constexpr uint32_t long_part = 4096;

  uint32_t len = 0;      // bytes in buf
  uint32_t written = 0;  // bytes of buf before this one are written already
  bool read_failed = false, write_failed = false;
  bool source_ended = false;  // the last read found the end of the file
  bool at_end = false;        // the end of the file or a Ctrl-Z ends the copy
  bool apostrophe = false;    // the previous word ended with an apostrophe
  uint8_t previous = 0;       // the byte stored before the current one

  // Writes buf[written, upto) to the file and the screen.
  void write_out(uint32_t upto) {
    if (upto == written) return;
    if (!write_failed && !write_block(dst, buf + written, upto - written)) write_failed = true;
    screen.write(buf + written, upto - written);
    written = upto;
  }

  // More bytes after buf[len - 1], keeping buf[keep, len): what was before keep is written
  // and dropped, keep and at move by as much. False at the end of the file or a read error.
  bool read_more(uint32_t& keep, uint32_t& at) {
    if (source_ended) return false;
    write_out(keep);
    std::memmove(buf, buf + keep, len - keep);
    len -= keep;
    at -= keep;
    keep = 0;
    written = 0;
    int32_t n = read_block(src, buf + len, size - len);
    if (n < 0) read_failed = true;
    if (n <= 0) {
      source_ended = true;
      return false;
    }
    len += static_cast<uint32_t>(n);
    return true;
  }

  // The byte after buf[at] without taking it, or -1 at the end of the file.
  int peek(uint32_t& start, uint32_t& at) {
    if (at + 1 >= len && !read_more(start, at)) return -1;
    return buf[at + 1];
  }

  uint8_t stored_form(uint8_t c, bool first, uint32_t& start, uint32_t& at) {
    if (first) {
      bool keep_capital = !apostrophe || ascii_is_letter(peek(start, at));
      apostrophe = false;
      return keep_capital ? upper(c) : lower(c);
    }
    if (ascii_is_digit(previous) && ascii_is_letter(c) && !ascii_is_letter(peek(start, at))) return upper(c);
    return lower(c);
  }

  // The rules on the word at buf[start] of the given length, through a copy that has zeros
  // past the word (and a blank for a word that the end of the file ended).
  void apply_rules(uint32_t start, uint32_t length, bool by_end) {
    uint32_t rule_length = length + (by_end ? 1 : 0);
    // Most words take no rule: only three- and four-byte words and the long M words can.
    if (rule_length != 3 && rule_length != 4 && (rule_length < 4 || buf[start] != 'M')) return;
    uint8_t w[8] = {};
    uint32_t n = length < 5 ? length : 5;
    std::memcpy(w, buf + start, n);
    if (by_end && length < 5) w[length] = ' ';
    uncaps_word_rules(w, rule_length);
    std::memcpy(buf + start, w, n);
  }

  // After a letter: the letters that follow in the block, lower-cased (no rule changes a
  // letter after a letter), up to the size of a part.
  void lower_letters(uint32_t start, uint32_t& at) {
    uint32_t limit = len < start + long_part ? len : start + long_part;
    uint32_t from = at;
    while (at < limit && ascii_is_letter(buf[at])) buf[at++] |= 0x20;
    if (at > from) previous = buf[at - 1];
  }

  // Reads, cases and leaves in place one word from buf[at]; at ends after it.
  void next_word(uint32_t& at) {
    uint32_t start = at;
    bool continued = false;  // parts of this word are written already
    for (;;) {
      if (at - start == long_part) {  // only the rules of long words can apply
        if (!continued) apply_rules(start, long_part + 1, false);
        continued = true;
        write_out(at);
        start = at;
      }
      if (at == len && !read_more(start, at)) {
        at_end = true;
        break;
      }
      uint8_t c = buf[at];
      if (c == ctrl_z) {
        at_end = true;
        break;
      }
      uint8_t s = stored_form(c, at == start && !continued, start, at);
      buf[at++] = s;
      previous = s;
      if (!is_alnum(s)) {
        apostrophe = s == '\'';
        if (!continued) apply_rules(start, at - start, false);
        return;
      }
      if (ascii_is_letter(s)) lower_letters(start, at);
    }
    if (!continued && at > start) apply_rules(start, at - start, true);
  }

  void run() {
    uint32_t at = 0, none = 0;
    read_more(none, at);
    while (!at_end && !write_failed) next_word(at);
    write_out(at);
  }
};

op_result uncaps_body() {
  static screen_out screen;
  screen.len = 0;
  screen.escape_seen = false;
  screen.put('\n');
  uncaps_copy copy{src_fd, out_fd, work_buf, work_buf_size, screen};
  copy.run();
  screen.flush();
  if (copy.read_failed) return op_result::read_error;
  return copy.write_failed ? op_result::write_error : op_result::done;
}

const frame_op uncaps_op = {"Convert all caps to caps & lower", "Convert all caps to caps & lower", &attr_header,
                            uncaps_body, nullptr};

}  // namespace

void op_uncaps() { run_in_frame(uncaps_op); }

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

// The copy's state: the word being read, stored from its first cell; a word longer than the
// area is written out a part at a time and read on as the same word.
struct uncaps_copy {
  in_stream in;
  out_stream out;
  screen_out& screen;
  static constexpr size_t area = 128;
  uint8_t word[area + 8] = {};  // zeros past the word: the rules may look a little beyond it
  size_t length = 0;
  bool continued = false;   // earlier parts of this word were written already
  uint8_t previous = 0;     // the byte stored before the current one
  bool apostrophe = false;  // the previous word ended with an apostrophe
  bool at_end = false;      // the end of the file or a Ctrl-Z was reached

  void emit(size_t count) {
    out.write(word, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) screen.put(word[i]);
  }

  // The next byte of the word as the reading rules store it.
  uint8_t stored_form(uint8_t c, bool first) {
    if (first) {
      if (apostrophe && !ascii_is_letter(in.peek())) c = lower(c);
      else c = upper(c);
      apostrophe = false;
      return c;
    }
    if (ascii_is_digit(previous) && ascii_is_letter(c) && !ascii_is_letter(in.peek())) return upper(c);
    return lower(c);
  }

  // Reads one word and writes it, the rules applied. The end of the file (or a Ctrl-Z)
  // ends the word as a blank would for the rules, but adds nothing to it.
  void next_word() {
    length = 0;
    continued = false;
    for (;;) {
      int c = in.get();
      if (c < 0 || c == ctrl_z) {
        at_end = true;
        finish_word(true);
        return;
      }
      uint8_t s = stored_form(static_cast<uint8_t>(c), length == 0 && !continued);
      previous = s;
      word[length++] = s;
      if (!is_alnum(s)) {
        apostrophe = s == '\'';
        finish_word(false);
        return;
      }
      if (length == area) write_part();
    }
  }

  // A full area: only the rules of long words can apply, and they look at the first five.
  void write_part() {
    if (!continued) uncaps_word_rules(word, area + 1);
    emit(length);
    length = 0;
    continued = true;
  }

  void finish_word(bool by_end) {
    if (!continued && length > 0) {
      size_t rule_length = length;
      if (by_end) {  // looked up as if a blank followed
        word[length] = ' ';
        ++rule_length;
      }
      uncaps_word_rules(word, rule_length);
    }
    emit(length);
    std::memset(word, 0, length + 1);
  }
};

op_result uncaps_body() {
  static screen_out screen;
  screen.len = 0;
  screen.escape_seen = false;
  uncaps_copy copy{{src_fd, work_buf, work_buf_size}, {out_fd, out_buf, out_buf_size}, screen};
  screen.put('\n');
  while (!copy.at_end && !copy.out.failed) copy.next_word();
  screen.flush();
  return copy_result(copy.in, copy.out);
}

const frame_op uncaps_op = {"Convert all caps to caps & lower", "Convert all caps to caps & lower", &attr_header,
                            uncaps_body, nullptr};

}  // namespace

void op_uncaps() { run_in_frame(uncaps_op); }

// INT 10h AH=0Eh, the teletype, and the stand-in display's understanding of the terminal
// sequences that pass through it (ANSI and HP cursor addressing and clears, and the common
// serial terminals' forms), so a profile of any terminal kind still gives a readable screen.
#include <algorithm>

#include "pc/bytes.h"
#include "pc/host/backend.h"
#include "pc/internal/video_state.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr uint8_t esc = 27;
constexpr uint8_t clear_attr = 0x07;  // what a terminal's clear leaves: white on black blanks
// The longest sequence understood is far shorter; past this the bytes were not one.
constexpr int seq_max = 16;

uint8_t seq[seq_max];
int seq_len = 0;

enum class Parse { more, done, failed };

uint8_t& row_of(uint8_t page) { return video.row[page]; }
uint8_t& col_of(uint8_t page) { return video.col[page]; }

uint8_t attr_under_cursor(uint8_t page) {
  int index = row_of(page) * screen_cols + col_of(page);
  return index < page_cells ? video_page(page)[index * 2 + 1] : clear_attr;
}

void scroll_one(uint8_t page, uint8_t attr) {
  uint8_t* cells = video_page(page);
  std::copy(cells + screen_cols * 2, cells + screen_rows * screen_cols * 2, cells);
  video_blank(page, screen_rows - 1, 0, screen_rows - 1, screen_cols - 1, attr);
}

void line_feed(uint8_t page) {
  if (row_of(page) + 1 < screen_rows) {
    ++row_of(page);
    return;
  }
  scroll_one(page, attr_under_cursor(page));
  row_of(page) = screen_rows - 1;
}

void glyph(uint8_t page, uint8_t ch) {
  // A cursor parked off the screen (row 25 or column 80) first comes back onto it.
  if (col_of(page) >= screen_cols) {
    col_of(page) = 0;
    row_of(page) = static_cast<uint8_t>(std::min(row_of(page) + 1, int{screen_rows}));
  }
  if (row_of(page) >= screen_rows) {
    row_of(page) = screen_rows - 1;
    scroll_one(page, attr_under_cursor(page));
  }
  video_page(page)[(row_of(page) * screen_cols + col_of(page)) * 2] = ch;
  if (++col_of(page) == screen_cols) {
    col_of(page) = 0;
    line_feed(page);
  }
}

void plain_byte(uint8_t page, uint8_t ch) {
  switch (ch) {
    case 7: backend().bell(); break;
    case 8:
      if (col_of(page) > 0) --col_of(page);
      break;
    case 10: line_feed(page); break;
    case 13: col_of(page) = 0; break;
    default: glyph(page, ch);
  }
}

// ---- what the sequences do ----

void move_to(uint8_t page, int row, int col) {  // 0-based, clipped to the screen
  row_of(page) = static_cast<uint8_t>(std::clamp(row, 0, screen_rows - 1));
  col_of(page) = static_cast<uint8_t>(std::clamp(col, 0, screen_cols - 1));
}

int cursor_row(uint8_t page) { return std::min<int>(row_of(page), screen_rows - 1); }
int cursor_col(uint8_t page) { return std::min<int>(col_of(page), screen_cols - 1); }

void clear_line_part(uint8_t page, int mode) {  // 0: to the end, 1: to the cursor, 2: all
  int row = cursor_row(page), col = cursor_col(page);
  int left = mode == 0 ? col : 0;
  int right = mode == 1 ? col : screen_cols - 1;
  video_blank(page, row, left, row, right, clear_attr);
}

void clear_screen_part(uint8_t page, int mode) {  // 0: to the end, 1: to the cursor, 2: all
  int row = cursor_row(page);
  if (mode == 0) {
    clear_line_part(page, 0);
    if (row + 1 < screen_rows)
      video_blank(page, row + 1, 0, screen_rows - 1, screen_cols - 1, clear_attr);
  } else if (mode == 1) {
    clear_line_part(page, 1);
    if (row > 0) video_blank(page, 0, 0, row - 1, screen_cols - 1, clear_attr);
  } else {
    video_blank(page, 0, 0, screen_rows - 1, screen_cols - 1, clear_attr);
  }
}

// Numeric parameters of seq[from, seq_len - 1), separated by ';' (empty ones are -1).
int csi_params(int from, int* out, int max) {
  int n = 0, value = -1;
  for (int i = from; i < seq_len - 1; ++i) {
    uint8_t b = seq[i];
    if (ascii_is_digit(b)) {
      value = (value < 0 ? 0 : value) * 10 + (b - '0');
      value = std::min(value, 9999);
    } else if (b == ';') {
      if (n < max) out[n++] = value;
      value = -1;
    }
  }
  if (n < max) out[n++] = value;
  return n;
}

// ESC [ params final: cursor position (H, f), erase display (J) and erase line (K). Like the
// ANSI driver of DOS, ESC [ 2 J also homes the cursor. Other finals (colours and modes) are
// taken and ignored, as the terminal would.
void ansi_act(uint8_t page) {
  int p[2] = {-1, -1};
  bool private_marker = seq[2] == '?';
  csi_params(private_marker ? 3 : 2, p, 2);
  if (private_marker) return;
  int part = std::max(p[0], 0);  // of J and K: 0 to the end, 1 to the cursor, 2 all
  switch (seq[seq_len - 1]) {
    case 'H':
    case 'f': move_to(page, std::max(p[0], 1) - 1, std::max(p[1], 1) - 1); break;
    case 'J':
      if (part <= 2) clear_screen_part(page, part);
      if (part == 2) move_to(page, 0, 0);
      break;
    case 'K':
      if (part <= 2) clear_line_part(page, part);
      break;
    default: break;
  }
}

// ESC & a <n> c|C <n> r|R|y|Y: column and row, 1-based as the console layer sends them; a
// lower-case letter continues the sequence, an upper-case one ends it.
void hp_act(uint8_t page) {
  int row = cursor_row(page), col = cursor_col(page), value = 0;
  for (int i = 3; i < seq_len; ++i) {
    uint8_t b = seq[i];
    if (ascii_is_digit(b)) {
      value = std::min(value * 10 + (b - '0'), 9999);
      continue;
    }
    uint8_t letter = ascii_lower(b);
    if (letter == 'c') col = value - 1;
    if (letter == 'r' || letter == 'y') row = value - 1;
    value = 0;
  }
  move_to(page, row, col);
}

Parse parse_ansi(uint8_t page) {
  uint8_t b = seq[seq_len - 1];
  if (seq_len == 3 && b == '?') return Parse::more;
  if ((b >= '0' && b <= '9') || b == ';') return Parse::more;
  if (b >= 0x40 && b <= 0x7E) {
    ansi_act(page);
    return Parse::done;
  }
  return Parse::failed;
}

Parse parse_hp(uint8_t page) {
  uint8_t b = seq[seq_len - 1];
  if (seq_len == 3) return b == 'a' ? Parse::more : Parse::failed;
  if (ascii_is_digit(b)) return Parse::more;
  if (b == 'c' || b == 'r' || b == 'y') return Parse::more;
  if (b == 'C' || b == 'R' || b == 'Y') {
    hp_act(page);
    return Parse::done;
  }
  return Parse::failed;
}

// ESC = row+32 col+32 (ADM, TeleVideo, Wyse) and ESC Y row+32 col+32 (VT52): the addressing
// of the serial terminals that custom profiles describe.
Parse parse_row_col(uint8_t page) {
  if (seq[seq_len - 1] < 32) return Parse::failed;
  if (seq_len < 4) return Parse::more;
  move_to(page, seq[2] - 32, seq[3] - 32);
  return Parse::done;
}

Parse parse_escape(uint8_t page) {
  if (seq_len == 1) return Parse::more;
  switch (seq[1]) {
    case '[': return seq_len == 2 ? Parse::more : parse_ansi(page);
    case '&': return seq_len == 2 ? Parse::more : parse_hp(page);
    case '=':
    case 'Y': return seq_len == 2 ? Parse::more : parse_row_col(page);
    case 'H': move_to(page, 0, 0); return Parse::done;  // HP and VT52 agree on H, J and K
    case 'J': clear_screen_part(page, 0); return Parse::done;
    case 'K':
    case 'T': clear_line_part(page, 0); return Parse::done;  // T: the TeleVideo form
    case '*':
    case '+':  // clear and home, TeleVideo and Wyse
      clear_screen_part(page, 2);
      move_to(page, 0, 0);
      return Parse::done;
    default: return Parse::failed;
  }
}

void draw_pending(uint8_t page, int count) {
  for (int i = 0; i < count; ++i) glyph(page, seq[i]);
}

// Feeds one byte to a sequence in progress. A byte that cannot continue it shows the bytes so
// far as glyphs and is then taken as if no sequence had begun; a sequence that grows past
// seq_max is shown whole.
void sequence_byte(uint8_t page, uint8_t ch) {
  seq[seq_len++] = ch;
  Parse result = parse_escape(page);
  if (result == Parse::done) {
    seq_len = 0;
  } else if (result == Parse::failed) {
    draw_pending(page, seq_len - 1);
    seq_len = 0;
    if (ch == esc) {
      seq[seq_len++] = ch;
    } else {
      plain_byte(page, ch);
    }
  } else if (seq_len == seq_max) {
    draw_pending(page, seq_len);
    seq_len = 0;
  }
}

// Stores the glyphs at the start of text that fit in the cursor's row short of its last
// column, moving the cursor past them, and gives how many there were: the bulk of all
// teletype output, at a few instructions a byte.
size_t glyph_run(uint8_t page, uint8_t* cells, const uint8_t* text, size_t count) {
  uint8_t row = row_of(page), col = col_of(page);
  if (seq_len > 0 || row >= screen_rows) return 0;
  uint8_t* row_cells = cells + row * screen_cols * 2;
  size_t n = 0;
  for (; n < count && text[n] >= 32 && col + 1 < screen_cols; ++n, ++col)
    row_cells[col * 2] = text[n];
  col_of(page) = col;
  return n;
}

// Any other byte: a terminal sequence in progress, its start, or a plain byte.
void teletype_byte(uint8_t page, uint8_t ch) {
  if (seq_len > 0) {
    sequence_byte(page, ch);
  } else if (ch == esc) {
    seq[seq_len++] = ch;
  } else {
    plain_byte(page, ch);
  }
}

}  // namespace

void teletype_reset() { seq_len = 0; }

void bios_teletype_text(uint8_t page, const uint8_t* text, size_t count) {
  backend().teletype_text(text, count);
  if (page >= max_pages || count == 0) return;
  page = video_page_index(page);
  uint8_t* cells = video_page(page);
  for (size_t i = 0; i < count; ++i) {
    i += glyph_run(page, cells, text + i, count - i);
    if (i < count) teletype_byte(page, text[i]);
  }
  video_changed();
}

// One byte goes the whole way, without the run's short path: the reference the runs keep to.
void bios_teletype(uint8_t page, uint8_t ch) {
  backend().teletype_text(&ch, 1);
  if (page >= max_pages) return;
  teletype_byte(video_page_index(page), ch);
  video_changed();
}

}  // namespace pc

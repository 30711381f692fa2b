// The line editor: edits a text in place in the caller's buffer at the cursor, one small step
// per key, and its wrappers for input lines and form fields.
#include "lib/screen/field.h"

#include <cstring>

#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "lib/screen/video.h"

fld_state fld;
int fld_changed;
int fld_insert;
int fld_replace;
int fld_entered;

namespace {

constexpr int bs = 8;
constexpr int go_on = -2;  // an edit step that does not end the edit
constexpr int recall_key = '\'';

// One edit: the caller's buffer, its width and the cursor cell.
struct Edit {
  char* buf;
  int width;
  int pos;
};

void back(int count) {
  for (int i = 0; i < count; ++i) con_putc(bs);
}

size_t text_length(const Edit& e) { return strnlen(e.buf, static_cast<size_t>(e.width)); }

bool is_exit_key(int key) {
  switch (key) {
    case keyv::up:
    case keyv::tab:
    case keyv::pgup:
    case keyv::home:
    case keyv::down:
    case keyv::esc:
    case keyv::end:
    case keyv::pgdn:
    case '"': return true;
    default: return false;
  }
}

// Removes the character under the cursor: the rest of the text and its terminator move one
// cell left (no further than the byte at width) and are drawn again.
void delete_at_cursor(Edit& e) {
  if (e.buf[e.pos] == '\0') {
    con_putc(' ');
    back(1);
    return;
  }
  int i = e.pos;
  while (i < e.width && e.buf[i] != '\0') {
    e.buf[i] = e.buf[i + 1];
    ++i;
  }
  for (int j = e.pos; j < i; ++j) con_putc(static_cast<uint8_t>(e.buf[j]));
  con_putc(' ');
  back(i - e.pos + 1);
  fld_changed = 1;
}

// Moves the text from the cursor one cell right for an inserted key. In a full field the last
// character falls off the end: nothing is written past the buffer.
void open_gap(Edit& e) {
  int len = static_cast<int>(text_length(e));
  if (len <= e.pos) return;
  int end = len < e.width ? len + 1 : e.width;  // the new end of the text
  std::memmove(e.buf + e.pos + 1, e.buf + e.pos, static_cast<size_t>(end - 1 - e.pos));
  e.buf[end] = '\0';
  for (int j = e.pos; j < end; ++j) con_putc(static_cast<uint8_t>(e.buf[j]));
  con_putc(' ');
  back(end - e.pos + 1);
}

// Right from the end of the text makes the text reach the cursor with blanks, so that what is
// typed there belongs to it.
void extend_to_cursor(Edit& e) {
  size_t len = text_length(e);
  if (len > static_cast<size_t>(e.pos)) return;
  std::memset(e.buf + len, ' ', static_cast<size_t>(e.pos) - len + 1);
  e.buf[e.pos + 1] = '\0';
  fld_changed = 1;
}

void toggle_insert() {
  fld_insert = !fld_insert;
  if (vid.colour_screen) {
    vid_cursor_type(3, fld_insert ? 0 : 6, 7);
  } else {
    vid_cursor_type(3, fld_insert ? 0 : 11, 12);
  }
}

void store_key(Edit& e, int key) {
  if (fld_replace && e.pos == 0 && !fld_entered)
    std::memset(e.buf, 0, static_cast<size_t>(e.width) + 1);
  if (fld_insert) open_gap(e);
  con_putc(key);
  e.buf[e.pos++] = static_cast<char>(key);
  fld_changed = 1;
}

// The keys that act only in the first cell: the recall key and the exit keys. Returns the
// edit's result, or go_on when the key is not one of them.
int first_cell_key(Edit& e, int key) {
  if (key == recall_key) {
    fld_show(e.buf, e.width);
    fld_changed = 1;
    fld_entered = 1;
    return static_cast<int>(text_length(e));
  }
  if (is_exit_key(key)) return -1;
  return go_on;
}

// The editing keys, one step each. Each returns the edit's result, or go_on.
int on_enter(Edit& e) { return e.pos; }

int on_right(Edit& e) {
  con_putc(static_cast<uint8_t>(e.buf[e.pos]));
  if (++e.pos >= e.width) return e.width;
  extend_to_cursor(e);
  return go_on;
}

int on_del(Edit& e) {
  delete_at_cursor(e);
  return go_on;
}

int on_backspace(Edit& e) {
  if (e.pos == 0) return -1;
  con_putc(bs);
  --e.pos;
  delete_at_cursor(e);
  return go_on;
}

// Ctrl-K: everything from the cursor on is dropped.
int on_ctrl_k(Edit& e) {
  fld_changed = 1;
  std::memset(e.buf + e.pos, 0, static_cast<size_t>(e.width - e.pos));
  fld_show("", e.width - e.pos);
  back(e.width - e.pos);
  return go_on;
}

int on_ins(Edit&) {
  toggle_insert();
  return go_on;
}

int on_left(Edit& e) {
  if (--e.pos < 0) return -1;
  con_putc(bs);
  return go_on;
}

// Ctrl-Y: the field emptied. The blanks start at the first cell, so the screen shows the
// emptied field and no cell beyond it is touched.
int on_ctrl_y(Edit& e) {
  fld_changed = 1;
  std::memset(e.buf, 0, static_cast<size_t>(e.width));
  back(e.pos);
  fld_show("", e.width);
  return 0;
}

struct KeyStep {
  int key;
  int (*step)(Edit&);
};
constexpr KeyStep key_steps[] = {
    {'\r', on_enter},    {keyv::enter, on_enter},         {keyv::right, on_right},
    {keyv::del, on_del}, {keyv::backspace, on_backspace}, {keyv::ctrl_k, on_ctrl_k},
    {keyv::ins, on_ins}, {keyv::left, on_left},           {keyv::ctrl_y, on_ctrl_y},
};

// One key of the edit: an editing key's step; else, in the first cell, the recall and exit
// keys; else a character (32-255) is stored. Returns the edit's result, or go_on.
int edit_key(Edit& e, int key) {
  for (const KeyStep& k : key_steps) {
    if (k.key == key) return k.step(e);
  }
  if (e.pos == 0) {
    int result = first_cell_key(e, key);
    if (result != go_on) return result;
  }
  if (key >= 32 && key <= 255) store_key(e, key);
  return go_on;
}

// Cuts the text at the editor's result (what followed the cursor is dropped).
void cut_at(char* buf, int width, int result) {
  if (result >= 0 && result <= width) buf[result] = '\0';
}

}  // namespace

int fld_edit(char* buf, int width) {
  Edit e{buf, width, 0};
  fld_changed = 0;
  fld_insert = 0;
  while (e.pos < e.width) {
    fld.last_key = kbd_getkey();
    int result = edit_key(e, fld.last_key);
    if (result != go_on) return result;
  }
  return e.width > 0 ? e.width : 0;
}

int fld_line(char* buf, int width) {
  int saved = fld_replace;
  fld_replace = 1;
  int result = fld_edit(buf, width);
  cut_at(buf, width, result);
  fld_replace = saved;
  return result;
}

int fld_line_marked(char* buf, int width) {
  fld_show("", width);
  con_putc('|');
  back(width + 1);
  fld_replace = 1;
  int result = fld_edit(buf, width);
  cut_at(buf, width, result);
  return result;
}

int fld_text(char* buf, int width) {
  int result = fld_edit(buf, width);
  size_t len = strnlen(buf, static_cast<size_t>(width > 0 ? width : 0) + 1);
  while (len > 0 && buf[len - 1] == ' ') buf[--len] = '\0';
  return result;
}

void fld_show(const char* text, int count) {
  int i = 0;
  for (; i < count && text[i] != '\0'; ++i) con_putc(static_cast<uint8_t>(text[i]));
  for (; i < count; ++i) con_putc(' ');
}

void fld_reset() {
  fld = {};
  fld_changed = 0;
  fld_insert = 0;
  fld_replace = 0;
  fld_entered = 0;
}

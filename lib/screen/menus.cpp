// The vertical menu: a framed list of choices in a window, one highlighted; the arrow keys
// (and U and the space bar) move the highlight with wrap, Enter picks, Esc cancels and a
// letter goes back to the caller as a hot key.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lib/io/keyboard.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/video.h"
#include "pc/bytes.h"
#include "pc/keys.h"

namespace {

constexpr uint8_t choice_attr = 0x70;
constexpr int menu_save_level = 1;

enum class MenuKey { pick, previous, next, cancel, letter, ignore };

int choice_count(const list_desc& list) {
  int n = 0;
  if (list.choices == nullptr) return 0;
  while (list.choices[n] != nullptr && list.choices[n][0] != '\0') ++n;
  return n;
}

// Choice i in exactly width cells: " %-44s ", padded further or cut to the width.
void show_choice(const list_desc& list, int i, uint8_t attr) {
  int row = list.row + 1 + i;
  int col = list.col + 1;
  if (row < 0 || row > 24 || col < 0 || col > 79) return;  // written there it would scroll
  char text[96];
  std::snprintf(text, sizeof text, " %-44s ", list.choices[i]);
  int width = std::min<int>(list.width, 80 - col);
  if (width < 0) width = 0;
  int len = static_cast<int>(std::strlen(text));
  if (len < width) std::memset(text + len, ' ', width - len);
  text[width] = '\0';
  vid_puts_at(col + 1, row + 1, text, attr);
}

MenuKey classify(uint16_t word) {
  switch (word >> 8) {
    case pc::scan::enter: return MenuKey::pick;
    case pc::scan::up:
    case pc::scan::left:
    case pc::scan_of('u'): return MenuKey::previous;
    case pc::scan::down:
    case pc::scan::right:
    case pc::scan::space: return MenuKey::next;
    case pc::scan::esc: return MenuKey::cancel;
    default: break;
  }
  char c = static_cast<char>(word & 0xFF);
  if (pc::ascii_is_letter(c)) return MenuKey::letter;
  return MenuKey::ignore;
}

uint16_t next_menu_key(MenuKey& kind) {
  uint16_t word = 0;
  do {
    word = kbd_getword();
    kind = classify(word);
  } while (kind == MenuKey::ignore);
  return word;
}

// The highlight one choice up (step -1) or down (1), with wrap; the old choice is shown in its
// resting look again.
int move_highlight(const list_desc& list, int cur, int n, int step) {
  if (n == 0) return cur;
  show_choice(list, cur, choice_attr);
  return (cur + n + step) % n;
}

// Only letters get here (classify), so folding a-z is all a hot key needs.
int16_t hot_key(uint16_t word) { return pc::ascii_upper(static_cast<int16_t>(word & 0xFF)); }

}  // namespace

int list_select(const list_desc& list) {
  vid_cursor_off();
  vid_fill(list.col + 1, list.row + 1, list.width, list.height,
           static_cast<uint8_t>(list.fill_attr & 0xFF));
  vid_box(list.col, list.row, list.width + 2, list.height + 2,
          static_cast<uint8_t>(list.frame_attr & 0xFF));
  int n = choice_count(list);
  for (int i = 0; i < n; ++i) show_choice(list, i, choice_attr);
  int cur = 0;
  int16_t result = 0;
  while (result == 0) {
    if (n > 0) show_choice(list, cur, vid.attr_screen);
    MenuKey kind;
    uint16_t word = next_menu_key(kind);
    switch (kind) {
      case MenuKey::pick:
        if (n > 0) result = static_cast<int16_t>(cur + 1);
        break;
      case MenuKey::previous: cur = move_highlight(list, cur, n, -1); break;
      case MenuKey::next: cur = move_highlight(list, cur, n, 1); break;
      case MenuKey::cancel: result = -1; break;
      case MenuKey::letter: result = hot_key(word); break;
      case MenuKey::ignore: break;
    }
  }
  return result;
}

int menu_pick(const win_desc& window, const list_desc& list) {
  scr_save(menu_save_level);
  win_draw(window);
  int menu_result = list_select(list);
  scr_restore(menu_save_level);
  return menu_result;
}

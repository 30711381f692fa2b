// fileutil's start-up, its one-line menu and the table that ties menu keys and command-line
// letters to the chores.
#include <cstdio>
#include <cstring>

#include "fileutil/fileutil.h"
#include "fileutil/windows/windows.h"
#include "lib/dialogue/profile_start.h"
#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "pc/bytes.h"
#include "pc/machine.h"

fileutil_state fu;

namespace {

// The menu keys and the command-line letters differ: E erases but D is the erase letter.
struct Chore {
  char menu_key;
  char letter;
  void (*run)();
};
constexpr Chore chores[] = {
    {'D', 'F', fu_dir},  {'C', 'C', fu_copy}, {'E', 'D', fu_erase},   {'R', 'R', fu_rename},
    {'V', 'V', fu_view}, {'L', 'P', fu_list}, {'P', 'X', fu_program}, {'T', 'T', fu_testlp},
};

void screen_setup() {
  wn_retrace(0);
  (void)kbd_give_memory_to_dos();
  // The screen saves copy video memory directly, as the windows themselves do.
  vid.direct_video = 1;
  wn_border(218, 191, 196, 179, 192, 217, 196);
  std::snprintf(kbd.help_name, sizeof kbd.help_name, "%s", "FILEUTIL");
  std::snprintf(kbd.help_topic, sizeof kbd.help_topic, "%s", "MENU");
}

void show_menu() {
  con_puts_at(1, 6, "Tessaly DOS FILE UTILITIES vsn 3.0");
  // Each line is cleared as it is written, so nothing of an earlier answer stays behind; the
  // tab before the notice is the eight columns DOS's console output makes of it.
  con_puts_at(1, 7, "        Press the capital letter of a chore, or Esc to leave");
  con_clreol(1, 8);
  con_puts_at(1, 9, "Select option ");
  con_puts("(Dir/Copy/Erase/Rename/View/List/Testlp/Program/Esc to exit) - ");
}

// The command letter of a menu key, or 0.
char letter_of_key(int key) {
  for (const Chore& c : chores) {
    if (c.menu_key == key) return c.letter;
  }
  return 0;
}

// The menu key read (F1 opens help), upper-cased; left in fld.last_key too, as every key reader of
// the suite leaves it.
int read_menu_key() {
  fld.last_key = pc::ascii_upper(kbd_getkey());
  return fld.last_key;
}

// Until Enter or Esc: one chore per menu key; any other key shows its code.
void menu_loop() {
  for (;;) {
    show_menu();
    const int key = read_menu_key();
    if (key == '\r' || key == keyv::enter || key == keyv::esc) return;
    const char letter = letter_of_key(key);
    if (letter) {
      fu_chore(letter);
      continue;
    }
    con_printf(" %x ", static_cast<unsigned>(key));
    (void)kbd_getword();
    con_putc(7);
  }
}

}  // namespace

bool fu_chore(int letter) {
  for (const Chore& c : chores) {
    if (c.letter == letter) {
      c.run();
      return true;
    }
  }
  return false;
}

int fu_main(int argc, char** argv) {
  prof_load();
  vid_cursor_on();
  screen_setup();
  if (argc > 1) {
    // An empty argument names no chore either: the program just ends.
    if (argv[1]) fu_chore(pc::ascii_upper(static_cast<unsigned char>(argv[1][0])));
    if (fu.failure[0] == '\0') return 0;
    pc::note_failure(fu.failure);  // the chore failed: so does the run, saying why
    return 1;
  }
  menu_loop();
  return 0;
}

void fu_reset() {
  fu = {};
  wn_reset();
}

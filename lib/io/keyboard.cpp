// The two key readers (DOS with cursor keys folded onto control codes, BIOS key words) and the
// help program that F1 starts from either of them.
#include "lib/io/keyboard.h"

#include <cstring>

#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/keys.h"

kbd_state kbd;

namespace {

constexpr int ctrl_c = 3;

// The value of an extended key's scan code: the cursor and editing block folded onto the
// control codes the editor knows, every other scan code as it is.
int fold_scan(uint8_t scan) {
  switch (scan) {
    case pc::scan::home: return keyv::home;
    case pc::scan::up: return keyv::up;
    case pc::scan::pgup: return keyv::pgup;
    case pc::scan::left: return keyv::left;
    case pc::scan::right: return keyv::right;
    case pc::scan::end: return keyv::end;
    case pc::scan::down: return keyv::down;
    case pc::scan::pgdn: return keyv::pgdn;
    case pc::scan::ins: return keyv::ins;
    case pc::scan::del: return keyv::del;
    default: return -1;
  }
}

// Appends text (at most 63 characters of it) to out at *used, within out's size.
void append(char* out, size_t size, size_t& used, const char* text, size_t limit) {
  size_t n = strnlen(text, limit);
  if (n > size - 1 - used) n = size - 1 - used;
  std::memcpy(out + used, text, n);
  used += n;
  out[used] = '\0';
}

}  // namespace

int kbd_getkey() {
  for (;;) {
    int k = pc::dos_getch();
    if (k == 0) {
      uint8_t scan;
      // A NUL with nothing behind it reads as Left. A key word without character or scan
      // code (Ctrl-Break's) is a 0 followed by a 0: an extended key of scan code 0, value 0.
      if (!pc::dos_key_ready() || !pc::dos_direct_input(scan)) return keyv::left;
      if (scan == pc::scan::f1) {
        help_run();
        continue;
      }
      int folded = fold_scan(scan);
      if (folded >= 0) return folded;
      k = scan;
    }
    if (k == ctrl_c) pc::dos_terminate(3);
    return k == '\r' ? keyv::enter : k;
  }
}

int kbd_hit() { return pc::dos_key_ready() ? 1 : 0; }

uint16_t kbd_getword() {
  uint16_t word = pc::bios_key_read();
  while (word == pc::key::f1) {
    help_run();
    word = pc::bios_key_read();
  }
  return word;
}

int kbd_give_memory_to_dos() {
  return pc::dos_resize(pc::dos_program_segment(), program_paragraphs) == 0 ? 0 : -1;
}

int help_run() {
  char command[sizeof kbd.help_name + sizeof kbd.help_topic];
  size_t used = 0;
  command[0] = '\0';
  append(command, sizeof command, used, kbd.help_name, sizeof kbd.help_name - 1);
  append(command, sizeof command, used, " ", 1);
  append(command, sizeof command, used, kbd.help_topic, sizeof kbd.help_topic - 1);
  if (kbd_give_memory_to_dos() != 0) return -1;
  if (pc::dos_exec("HELP.EXE", command) != 0) return -1;
  return pc::dos_return_code();
}

void kbd_reset() { kbd = {}; }

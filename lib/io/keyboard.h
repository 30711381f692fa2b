// Keyboard input: the DOS key reader that folds cursor keys onto control codes, the BIOS key-word
// reader, and the help program started on F1 with the program's help context; and the give-back
// of memory to DOS that the help program, any other child and the screen saves need.
#pragma once
#include "lib/io/io_layer.h"

#include <cstdint>

// Key values of kbd_getkey for the folded keys.
namespace keyv {
constexpr int ctrl_d = 4, right = 4, up = 5, del = 7, backspace = 8, tab = 9, enter = 10,
              ctrl_k = 11, ins = 15, pgup = 18, left = 19, home = 23, down = 24, ctrl_y = 25,
              esc = 27, end = 28, pgdn = 29;
}  // namespace keyv

// The keyboard's state: one instance, kbd, set back by kbd_reset.
struct kbd_state {
  // The help context: "name topic" is the help program's command line. Empty at start; setup
  // sets "SETUP" and "SETSYS".
  char help_name[64];
  char help_topic[64];
};
extern kbd_state kbd;

// Waits for a key through DOS and returns its value: Enter 10, cursor keys folded (Up 5, Down 24,
// Left 19, Right 4, Home 23, End 28, PgUp 18, PgDn 29, Ins 15, Del 7), other extended keys their
// scan code, a lone NUL 19, anything else its character. F1 runs help and reads on; Ctrl-C ends
// the program with status 3.
int kbd_getkey();
// Nonzero when a key is waiting; takes nothing.
int kbd_hit();
// Waits for a BIOS key word (scan code high, character low); F1 runs help and reads on.
uint16_t kbd_getword();
// Gives memory back to DOS and starts HELP.EXE with "kbd.help_name kbd.help_topic". Returns the
// help program's return code, or -1 when memory could not be released or the start failed.
int help_run();

// The program's own memory block in paragraphs: code, data, heap and stack (64 KB).
constexpr uint16_t program_paragraphs = 0x1000;
// Gives back to DOS all conventional memory beyond the program's own block, so that a child
// program or a screen save finds room. Returns 0, or -1 when DOS refused the resize.
int kbd_give_memory_to_dos();

// Back to start values for tests: empty help context.
void kbd_reset();

// fileutil: the file chores menu. A one-line menu (or one chore named on the command line)
// runs directory, copy, erase, rename, view, print, test page and run-a-program chores; most
// have COMMAND.COM carry out a command line built from names asked for in a pop-up window.
#pragma once
#include <cstdint>

struct wn_window;

// ---- state ----
constexpr int fu_command_size = 135;  // the text after COMMAND.COM's name, "/c" first
constexpr int fu_name_size = 64;
constexpr int fu_entry_width = 32;      // every entry field
constexpr uint8_t fu_normal = 0x70;     // window interiors and unselected buttons
constexpr uint8_t fu_highlight = 0x17;  // borders, the selected button, the OK of messages

// Everything the program keeps between chores and calls: one instance, fu, reset by fu = {}.
// The window library keeps its own (wn, fileutil/windows/windows.h).
struct fileutil_state {
  char command[fu_command_size];  // the command line of the last chore built
  char name1[fu_name_size];       // the chore window's first and second names
  char name2[fu_name_size];
  char drive[fu_name_size];    // the directory chore's entry
  char program[fu_name_size];  // the run chore's entry
  int save_screen;             // fu_run saves, clears and restores the screen around the command
  wn_window* dialog;           // the chore window now open, or null
  // What the first chore that failed since the start said, empty while none has: its command
  // failed to start or ended non-zero, its file would not open, or it said why it could not
  // go on (fu_error_line). A chore named on the command line that fails ends the run with it.
  char failure[fu_command_size + 32];
};
extern fileutil_state fu;

// Notes that the chore failed and why ("Can't find NOTES.TXT"), unless an earlier failure is
// noted; the text is kept without its closing blanks and full stop.
void fu_chore_failed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The program's main routine: start-up, then the menu loop, or with an argument the one
// chore its first letter names. Returns 0.
int fu_main(int argc, char** argv);
// Runs the chore of a command letter (F C D R V P X T); false for any other letter.
bool fu_chore(int letter);

// ---- the chores ----
void fu_dir();
void fu_copy();
void fu_erase();
void fu_rename();
void fu_view();
void fu_list();
void fu_testlp();
void fu_program();

// ---- dialogs ----
// Opens the 50 x 10 chore window with the title and the sample line; empties both names.
// false (after "Not enough memory. ") when the window cannot be had.
bool fu_name_window(const char* title);
// Opens the bare 50 x 10 chore window with its cursor synchronised, or says "Not enough
// memory. " and gives false.
bool fu_open_dialog();
// One file-name entry at an interior row of the chore window; a name with a blank is refused
// and asked again. The buffer, or null when the entry was left from its first cell.
char* fu_ask_name(int row, const char* prompt, char* buffer);
// A message window with an OK button, closed by any key.
void fu_message(const char* text);
// The OK / CANCEL choice at an interior cell of the chore window: 1 OK, 0 CANCEL.
int fu_buttons(int row, int col);
// The OK / CANCEL step alone: synchronisation off, the buttons, the window closed. 1 OK.
int fu_close_with_buttons();
// The message on line 24 with the bell and "Hit any key to continue "; gives -1.
int fu_error_line(const char* text);
// Saves the whole screen (level 0) or says "Not enough memory. " and gives false.
bool fu_save();
// Parks the cursor and puts the screen saved by fu_save back.
void fu_restore();

// ---- running a chore's command ----
// OK / CANCEL in the chore window, which it closes; on OK runs the command line through
// COMMAND.COM, save_screen telling fu_run to keep the screen around it.
void fu_confirm(const char* command, int save_screen);
// Starts program with the command line and reports a failed start on the screen.
void fu_run(const char* program, const char* command);

// Back to start values for tests: fu and the window library's state.
void fu_reset();

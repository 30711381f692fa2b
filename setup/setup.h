// The settings editor: edits the loaded profile with one-letter commands on one text screen
// and, on leaving, writes PROFILE1.DAT back when asked to. Pieces shared by its files and tests.
#pragma once

// The program's main routine: loads the profile (a missing one ends the program with 1), shows
// the setup screen, runs the command loop, and returns 0 after the update question.
int setup_main(int argc, char** argv);

// ---- the setup screen (screen.cpp) ----
constexpr int setup_value_col = 31;  // where the value of a printer line starts
void setup_draw_screen();            // every line of the screen, from the profile
void setup_show_date();              // row 5 (the date text also goes to prof.sys_date_text)
void setup_show_drive();             // row 7
void setup_show_video();             // rows 18 and 19

// ---- prompts and answers (answers.cpp) ----
// Writes text on row 23 (cleared first) through con_bottom_line.
void setup_prompt(const char* text);
// setup_prompt, then one key read with echo through DOS, upper-cased (a-z only). An extended
// key answers 0 and its scan code is dropped, so it never counts as a second key.
int setup_answer(const char* prompt);
bool setup_is_letter(int key);  // A-Z after upper-casing
// Asks for a number on row 23 until one within lowest..highest is typed, writes it at the value
// column of row, and returns it.
int setup_number_entry(const char* prompt, int row, int lowest, int highest);

// ---- commands ----
void setup_main_loop();     // commands.cpp: until E or Esc (and the update question)
void setup_printer_menu();  // printer_menu.cpp: the printer-format loop, until E

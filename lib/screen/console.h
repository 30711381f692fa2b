// Console output by terminal kind: every byte through the BIOS teletype, cursor addressing for
// the IBM screen, HP, ANSI and custom terminals, line drawing, and the screen and line clears.
#pragma once
#include "lib/screen/screen_layer.h"

// Writes one byte through the teletype; a line feed goes out as CR LF. Works before the profile.
void con_putc(int c);
// The text output of every byte of a NUL-terminated text (see con_set_text_output).
void con_puts(const char* text);
// Formats into a 256-byte buffer (longer output is cut) and hands it to con_puts; returns the
// number of characters written.
int con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Moves the cursor to a 1-based column and row, by the profile's terminal kind.
void con_locate(int col, int row);
// Writes c count times; on the IBM screen '=' and '-' become the line character 196.
void con_repeat(int c, int count);

// The two builds of the clears. The programs with the window layer (twinsift, textkit) choose
// the window form once at start: clears go through the BIOS window service in vid.attr_screen, and
// a missing profile is reported with the message box. The others (fileutil, setup) keep the
// terminal form, the default: clears by terminal kind.
enum class ClearForm { terminal, window };
void con_use_clear_form(ClearForm form);
ClearForm con_clear_form();

// Clears the screen; the cursor ends at column 1, row 1.
void con_clear();
// Clears from (col, row), 1-based, to the end of that line; the cursor ends at (col, row).
void con_clreol(int col, int row);
// Clears row 23 from column 1 and writes text there; a text longer than 79 characters is cut
// in place (a NUL stored at its 80th character).
void con_bottom_line(char* text);
// con_clreol at (col, row), then con_puts of the text.
void con_puts_at(int col, int row, const char* text);

// The character routine behind con_puts, con_repeat and con_printf (con_putc by default);
// textkit routes them through its own so that VIEW can print. nullptr restores con_putc.
void con_set_text_output(void (*out)(int c));

// Back to start values for tests: terminal form, text output through con_putc.
void con_reset();

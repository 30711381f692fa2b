// The line editor that edits a text in place in the caller's buffer at the cursor, its wrappers
// for input lines and form fields, and the editor state shared with the callers.
#pragma once
#include "lib/screen/screen_layer.h"

// The editor's state shared with the callers: fld (one instance) and the flags below, all
// set back by fld_reset.
struct fld_state {
  // The last key read by the editor, a prompt or a form; after fld_edit returns -1 it is the
  // key that left the field.
  int last_key;
};
extern fld_state fld;
extern int fld_changed;  // the text changed during the current edit
extern int fld_insert;   // insert mode (1) or overwrite (0); 0 when an edit starts
extern int fld_replace;  // the first key typed in the first cell of a field not entered empties it
extern int fld_entered;  // the field has been entered before (forms set it; the recall key too)

// Edits buf (at least width + 1 bytes, NUL after the text) at the cursor. Returns the cursor
// position on Enter, width when the field is typed or moved off at its end, the text length
// after the recall key ('), 0 after Ctrl-Y, and -1 when left from the first cell (an exit key,
// Backspace or Left there; fld.last_key tells which).
int fld_edit(char* buf, int width);
// Input line: fld_edit with replace-on-type on, the text cut at the result unless it is -1.
int fld_line(char* buf, int width);
// fileutil's input line: draws width blanks and an end mark "|" first, leaves fld_replace set,
// then as fld_line.
int fld_line_marked(char* buf, int width);
// Form field: fld_edit, then trailing blanks removed whatever the result.
int fld_text(char* buf, int width);
// Writes count cells: the text up to its NUL, then blanks.
void fld_show(const char* text, int count);

// Back to start values for tests: every flag 0, fld.last_key 0.
void fld_reset();

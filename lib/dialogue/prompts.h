// The small prompts beside the field editor: the y/n question on the message bar, "Hit any key
// to continue ", setup's option prompt, the report of a failed transfer and the last message
// before a fatal end; and the hand-over of the report and the page-end pause to the I/O layer.
#pragma once
#include "lib/dialogue/dialogue_layer.h"

#include <string>

#include "lib/io/failure_notes.h"

// Shows "question (y/n) - " on the message bar and reads a key with echo through DOS. Returns 1
// for y or Y, -1 for Esc, 0 for any other key; fld.last_key holds the key upper-cased.
int ask_yes_no(const char* question);
// Writes "Hit any key to continue " at the cursor and reads a key (kbd_getkey). Returns -1 for
// Esc, else the key value; fld.last_key holds it.
int ask_any_key();
// Clears line 23, writes "Select Option (choices) - " and returns the next key upper-cased
// (a-z only); no echo, fld.last_key untouched.
int ask_option(const char* choices);
// Reports a failed transfer of a file: "\n\n", the bell and text (e.g. "Disk write error. ")
// at the cursor, then ask_any_key; the program goes on. The run is noted as failed (it ends
// with status 1 and "FILE: TEXT" on standard error, once for each file and text).
void report_disk_error(const char* text, const std::string& file);
// Writes the message at column 1 of line 24, a blank, runs ask_any_key, and ends the program
// with status 1; the message is noted for standard error (pc::note_failure).
[[noreturn]] void fatal_message(const char* message);

// Hands the I/O layer these prompts for what it must tell in the middle of a run
// (lib/io/operator.h): a failed transfer is reported with report_disk_error, the printer's
// page-end pause writes "\nEnd of page pause. " and waits for any key (Esc included, it only
// goes on printing). prof_load and suite_reset call it.
void use_prompts_for_io();

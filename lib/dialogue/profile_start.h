// The start of every program of the suite: the profile loaded (a missing one ends the program
// with its message), and the dialogue handed to the files and the printer for what they must
// tell during the run; and setup's save of the profile with its message.
#pragma once
#include "lib/dialogue/dialogue_layer.h"

// Loads PROFILE1.DAT as prof_read does, starts the printer's page count (prn.line_no 1) and
// hands the I/O layer the prompts (use_prompts_for_io). When neither file opens, or the read fails,
// it shows "Can't open PROFILE1.DAT" and ends the program: in the window form of the console with
// the message box, else through fatal_message; status 1, with the host's reason (when it gave one)
// and the text noted for standard error.
void prof_load();

// Writes prof.profile back as prof_write does. Returns 0, or -1 when it failed; then "Can't write
// PROFILE1.DAT" is shown on line 24 and a key is awaited, and the run fails with the host's
// reason on standard error.
int prof_save();

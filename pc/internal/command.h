// The stand-in COMMAND.COM: "\command.com" on any mapped drive runs this interpreter inside the
// process. "/c LINE" carries out one command line: DIR, COPY, DEL/ERASE and REN/RENAME are
// built in and take their arguments as names (never redirected, piped or given to a shell);
// any other command line goes to the host shell through the backend.
#pragma once
#include "pc/internal/inside_pc.h"

namespace pc {

// True when a DOS program path names the interpreter: an optional drive letter, one separator
// ('\' or '/') and "command.com" in any case. The drive is not checked here.
bool command_names_interpreter(const char* program);

// Runs the interpreter with a command tail such as "/cdir/w/p" or " /c copy A B:". Returns the
// exit code the DOS exec reports, or -err_invalid_drive when the program path's drive is not
// mapped. A tail without "/c" does nothing (there is no interactive interpreter).
int command_run(const char* program, const char* tail);
// Whether the last command_run handed its line to a host shell that waited for a key itself.
bool command_took_key();

}  // namespace pc

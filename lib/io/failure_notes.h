// The notes of a failed run for standard error: what failed on which file, and the host's
// reason for it. The screen keeps the program's own message; these say why, and make the run
// end with status 1.
#pragma once
#include "lib/io/io_layer.h"

#include <string>

// Notes the run as failed with "FILE: TEXT" (text without its closing blanks and full stop;
// TEXT alone for an empty name), once for each file and text: the program ends with status 1 and
// the line on standard error.
void note_file_failure(const char* text, const std::string& file);
// Notes "FILE: REASON" for standard error (once), when the host gave a reason for the last
// failed call on that file (Permission denied, Input/output error, is a FIFO ...): the
// screen keeps the program's own message, standard error says why.
void note_host_reason(const char* file);

// --help and --version, answered the same way by every program before the machine starts.
#pragma once
#include "pc/internal/inside_pc.h"

#include "pc/machine.h"

namespace pc {

// When argv[1] is --help or --version, writes the usage text or the version line to standard
// output and gives true with the status (0, or 1 after a message on standard error when
// standard output cannot take it). False for any other command line.
bool about_answer(int argc, char** argv, const ProgramInfo& program, int& status);

}  // namespace pc

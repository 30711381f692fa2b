// fileutil: the file chores menu, started on the stand-in PC.
#include "fileutil/fileutil.h"
#include "pc/machine.h"

namespace {

// Hands pc::run the program's name, help text and main routine, and returns its result as the exit
// status. The help lists two sets of letters, which must agree with the chores table in menu.cpp:
// D at the menu lists a directory, but D as an argument erases.
const char usage[] =
    "Usage: fileutil [LETTER]\n"
    "Runs everyday file chores from a one-line menu: D directory, C copy, E erase,\n"
    "R rename, V view a text file, L print (list) it, T print TESTPAGE, P run a\n"
    "program; Enter or Esc ends it. Copy, erase, rename, directory and run are\n"
    "carried out by the stand-in COMMAND.COM. PROFILE1.DAT must be in the current\n"
    "folder or at the root.\n"
    "\n"
    "With an argument its first letter runs one chore and the program ends:\n"
    "F directory, C copy, D erase, R rename, V view, P print, T test page, X run.\n"
    "When standard input is not a terminal, keys are read from it and the last\n"
    "screen is printed at the end (status 3: the input ran out at a key wait).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

const pc::ProgramInfo program = {"fileutil", usage, fu_main};

}  // namespace

int main(int argc, char** argv) { return pc::run(argc, argv, program); }

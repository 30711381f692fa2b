// The twinsift executable: the duplicate finder run on the stand-in PC.
#include "pc/machine.h"
#include "twinsift/twinsift.h"

namespace {

// Bundles the program's name, help text and entry routine into one record and hands it to pc::run,
// whose result becomes the exit status.
const char usage[] =
    "Usage: twinsift [WORD]\n"
    "Finds duplicate entries in the current mail list (the one TSMAIL.DAT selects\n"
    "in the current folder), lists them on the screen, the printer or in\n"
    "DUPELIST.TXT, and on request deletes them. PROFILE1.DAT must be in the current\n"
    "folder or at the root.\n"
    "\n"
    "Any WORD starts it without the banner. In the menus: arrows and Enter, or a\n"
    "letter; Esc goes back; Q or Esc in the first menu ends it; F1 shows help.\n"
    "When standard input is not a terminal, keys are read from it and the last\n"
    "screen is printed at the end (status 3: the input ran out at a key wait).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Initialized by position, so the order must follow pc::ProgramInfo's members. twinsift_main is
// only named here, not called.
const pc::ProgramInfo program = {"twinsift", usage, twinsift_main};

}  // namespace

// The arguments go on unchanged, since twinsift_main's contract takes any argument as a request to
// skip the banner.
int main(int argc, char** argv) { return pc::run(argc, argv, program); }

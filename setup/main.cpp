// setup: the suite's settings editor, started on the stand-in PC.
#include "pc/machine.h"
#include "setup/setup.h"

namespace {

// Hands the whole run to pc::run, giving it a name, this help text and setup_main as the routine
// to start; the exit status is whatever pc::run returns.
const char usage[] =
    "Usage: setup  (installed as tessaly-setup)\n"
    "Edits the suite's settings in PROFILE1.DAT (the current folder's, else the\n"
    "root's): the system date, the video monitor and contrast, the data drive and\n"
    "the printer page format.\n"
    "\n"
    "Keys: S date, V video, D data drive, P printer, E or Esc to end (then Y writes\n"
    "the profile back, any other key leaves it as it was); F1 shows help.\n"
    "When standard input is not a terminal, keys are read from it and the last\n"
    "screen is printed at the end (status 3: the input ran out at a key wait).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Filled by position, so the name, the help text and the main routine must stay in this order.
const pc::ProgramInfo program = {"setup", usage, setup_main};

}  // namespace

int main(int argc, char** argv) { return pc::run(argc, argv, program); }

// The textkit executable: the text file utility run on the stand-in PC.
#include "pc/machine.h"
#include "textkit/textkit.h"

namespace {

const char usage[] =
    "Usage: textkit\n"
    "Works on ASCII text files from a menu: TEST counts lines, words and\n"
    "characters; VIEW shows a file on the screen or prints it; CLEAN removes\n"
    "non-ASCII characters and repairs line ends; UNCAPS and ALLCAPS change case;\n"
    "SPLIT cuts a file into numbered pieces, RECOMBINE joins files, BLOCK strips\n"
    "the front of a file.\n"
    "PROFILE1.DAT must be in the current folder or at the root.\n"
    "\n"
    "Keys: an operation's number or letter, or the arrows and Enter; Esc ends the\n"
    "program; F1 shows help.\n"
    "When standard input is not a terminal, keys are read from it and the last\n"
    "screen is printed at the end (status 3: the input ran out at a key wait).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

const pc::ProgramInfo program = {"textkit", usage, textkit_main};

}  // namespace

int main(int argc, char** argv) { return pc::run(argc, argv, program); }

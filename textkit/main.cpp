// The textkit executable: the text file utility run on the stand-in PC.
#include "pc/machine.h"
#include "textkit/textkit.h"

namespace {

const char usage[] =
    "Usage: textkit\n"
    "Works on plain text files from one menu: TEST counts lines, words and\n"
    "characters; VIEW shows a file raw or prints it; CLEAN makes it plain ASCII\n"
    "with CR LF line ends; UNCAPS and ALLCAPS change its case; SPLIT cuts it into\n"
    "numbered files, RECOMBINE joins files, BLOCK strips a block off its front.\n"
    "The source file is never changed; the output gets a name of its own.\n"
    "PROFILE1.DAT must be in the current folder or at the root.\n"
    "\n"
    "In the menu: arrows and Enter, or the letters L V C A S R B; Esc ends it;\n"
    "F1 shows help. When standard input is not a terminal, keys are read from it\n"
    "and the last screen is printed at the end (status 3: the input ran out at a\n"
    "key wait).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

const pc::ProgramInfo program = {"textkit", usage, textkit_main};

}  // namespace

int main(int argc, char** argv) { return pc::run(argc, argv, program); }

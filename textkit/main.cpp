// The textkit executable: the text file utility run on the stand-in PC.
#include "pc/machine.h"
#include "textkit/textkit.h"

int main(int argc, char** argv) { return pc::run(argc, argv, textkit_main); }

// setup: the suite's settings editor, started on the stand-in PC.
#include "pc/machine.h"
#include "setup/setup.h"

int main(int argc, char** argv) { return pc::run(argc, argv, setup_main); }

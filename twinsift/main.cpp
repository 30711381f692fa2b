// The twinsift executable: the duplicate finder run on the stand-in PC.
#include "pc/machine.h"
#include "twinsift/twinsift.h"

int main(int argc, char** argv) { return pc::run(argc, argv, twinsift_main); }

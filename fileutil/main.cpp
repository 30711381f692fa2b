// fileutil: the file chores menu, started on the stand-in PC.
#include "fileutil/fileutil.h"
#include "pc/machine.h"

int main(int argc, char** argv) { return pc::run(argc, argv, fu_main); }

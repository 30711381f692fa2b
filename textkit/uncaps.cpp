// UNCAPS: a copy of a file typed in capitals in capitals and lower case.
#include "textkit/textkit.h"

void op_uncaps() {}

// Operations of the main menu that are not here yet: they return to the menu at once.
#include "textkit/textkit.h"

void op_split() {}
void op_recombine() {}
void op_block() {}

// The dialogue state of the forms; it keeps its values from one dialogue to the next.
#include "lib/screen/dialogs.h"

forms_state forms;

void menu_reset() { forms = {}; }

// The dialogue state of the forms; it keeps its values from one dialogue to the next.
#include "lib/screen/dialogs.h"

int form_cur = 0;
char choice_flags[choice_flag_count] = {};

void menu_reset() {
  form_cur = 0;
  for (char& flag : choice_flags) flag = 0;
}

// The dialogue state shared by the vertical menus and the forms; it keeps its values from one
// dialogue to the next.
#include "lib/screen/dialogs.h"

int16_t menu_result = 0;
int form_cur = 0;
char choice_flags[choice_flag_count] = {};

void menu_reset() {
  menu_result = 0;
  form_cur = 0;
  for (char& flag : choice_flags) flag = 0;
}

// textkit's start and main menu: the eight operations, chosen by number (Enter on the
// highlighted line) or by letter; Esc ends the program.
#include "lib/dialogue/profile_start.h"
#include "lib/screen/console.h"
#include "lib/screen/dialog_tables.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "textkit/frame.h"
#include "textkit/tables.h"
#include "textkit/textkit.h"

namespace {

constexpr dialog_lines main_lines =
    dialog_lines_of("ASCII text file manipulation ", "Select Option ", 14, 3,
                    "ESC-Cancel        F1-Help        " ENTER_SYMBOL " Select");
constexpr win_desc main_window = dialog_window(6, 15, 50, 16, main_lines);
const char* const main_choices[] = {
    "TEST      Analyze file and count words",
    "VIEW      Display file on screen or printer",
    "CLEAN     Remove non ASCII and fix CRLF",
    "UNCAPS    Convert file to upper/lower",
    "ALLCAPS   Convert file to all caps",
    "SPLIT     Break file in smaller blocks",
    "RECOMBINE Combine text files",
    "BLOCK     Strip chunk from front of file",
    "",
};
constexpr list_desc main_list = menu_list(10, 18, 42, main_choices);

// The operation a menu result selects, or nullptr (Esc and unknown letters). U is not among
// the letters: the menu takes it as Up.
void (*operation_of(int result))() {
  switch (result) {
    case 1:
    case 'L': return op_test;
    case 2:
    case 'V': return op_view;
    case 3:
    case 'C': return op_clean;
    case 4: return op_uncaps;
    case 5:
    case 'A': return op_allcaps;
    case 6:
    case 'S': return op_split;
    case 7:
    case 'R': return op_recombine;
    case 8:
    case 'B': return op_block;
    default: return nullptr;
  }
}

}  // namespace

void textkit_reset() {
  frame_reset();
  textkit_state_reset();
}

int textkit_main(int, char**) {
  con_use_clear_form(ClearForm::window);
  prof_load();
  vid_setup();
  for (;;) {
    int menu_result = menu_pick(main_window, main_list);
    if (menu_result == -1) return 0;
    if (auto op = operation_of(menu_result)) op();
  }
}

// The duplicate finder's main flow: start-up, the main, level, action and display menus with
// their tables, the printer check, the choice of the output, one pass and the end.
#include <cstdio>
#include <cstring>

#include "lib/dialogue/mail_opening.h"
#include "lib/dialogue/printer_check.h"
#include "lib/dialogue/profile_start.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/maillist.h"
#include "lib/screen/console.h"
#include "lib/screen/dialog_tables.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "twinsift/deleting.h"
#include "twinsift/dup.h"
#include "twinsift/journal.h"
#include "twinsift/listing.h"
#include "twinsift/passes.h"
#include "twinsift/state.h"
#include "twinsift/twinsift.h"

namespace {

constexpr char menu_keys[] = "ESC-Cancel      " ENTER_SYMBOL " Select";

constexpr dialog_lines main_lines =
    dialog_lines_of("Eliminate dupes by", "Select Option ", 10, 3, menu_keys);
constexpr win_desc main_window = dialog_window(6, 25, 26, 12, main_lines);
const char* const main_choices[] = {"Zip code key", "Address Field", "Lastname Field",
                                    "Company Name", ""};
constexpr list_desc main_list = menu_list(10, 28, 18, main_choices);

constexpr dialog_lines level_lines =
    dialog_lines_of("Duplicate checking level", "Select Option ", 9, 4, menu_keys);
constexpr win_desc level_window = dialog_window(6, 23, 34, 11, level_lines);
const char* const level_choices[] = {"1 Field  - Near dupes", "2 Fields - Close dupes",
                                     "3 Fields - Exact dupes", ""};
constexpr list_desc level_list = menu_list(10, 27, 24, level_choices);

constexpr dialog_lines action_lines =
    dialog_lines_of("What shall I do with duplicates ?", "Select Option", 11, 4,
                    "ESC-Cancel  Arrows-Move  " ENTER_SYMBOL " Select");
constexpr win_desc action_window = dialog_window(6, 15, 48, 13, action_lines);
form_field action_fields[] = {
    {25, 14, 0, 0x1F, "  List ", field_button, 9, 0, 0x1F, &forms.choice_flags[0]},
    {39, 14, 0, 0x1F, " Auto Delete ", field_button, 14, 0, 0x1F, &forms.choice_flags[1]},
};
form_desc action_form = button_form(action_fields);

constexpr dialog_lines display_lines =
    dialog_lines_of("Display duplicates where ?", "Select Display Option", 11, 4,
                    "ESC-Cancel    Arrows-Move    " ENTER_SYMBOL " Select");
constexpr win_desc display_window = dialog_window(6, 15, 48, 13, display_lines);
form_field display_fields[] = {
    {23, 14, 0, 0x1F, "Printer ", field_button, 9, 0, 0x1F, &forms.choice_flags[0]},
    {35, 14, 0, 0x1F, "Screen  ", field_button, 9, 0, 0x1F, &forms.choice_flags[1]},
    {47, 14, 0, 0x1F, "Disk File ", field_button, 9, 0, 0x1F, &forms.choice_flags[2]},
};
form_desc display_form = button_form(display_fields);
enum display_choice { show_printer = 0, show_screen = 1, show_disk = 2 };

void bell() { con_putc(7); }

// The main menu until it names a field (true) or the user quits (false). A letter that names
// no choice rings the bell and shows the menu again.
bool choose_field(dup_options& options) {
  for (;;) {
    switch (menu_pick(main_window, main_list)) {
      case 1:
      case 'Z': options.dup_field = dup_zip_key; return true;
      case 2:
      case 'A': options.dup_field = dup_address; return true;
      case 3:
      case 'L': options.dup_field = dup_lastname; return true;
      case 4:
      case 'C': options.dup_field = dup_company; return true;
      case 'Q':
      case -1: return false;
      default: bell();
    }
  }
}

// The level menu until a level is chosen (true) or Esc (false); letters ring the bell.
bool choose_level(dup_options& options) {
  for (;;) {
    int menu_result = menu_pick(level_window, level_list);
    if (menu_result >= 1 && menu_result <= 3) {
      options.dup_level = menu_result;
      return true;
    }
    if (menu_result == -1) return false;
    bell();
  }
}

bool choose_action(dup_options& options) {
  int r = form_dialog(action_window, action_form);
  if (r < 0) return false;
  options.auto_delete = r == 1;
  return true;
}

// The display form with the outputs off; Printer checks the printer, Disk File creates
// DUPELIST.TXT. False sends the user back to the main menu.
bool choose_display(list_state& list) {
  list.printer = false;
  list.disk = false;
  int r = form_dialog(display_window, display_form);
  if (r < 0) return false;
  if (r == show_printer) {
    list.printer = true;
    if (prn_status() != 0) {
      list.printer = false;
      return false;
    }
  } else if (r == show_disk) {
    if (int error = list_disk_open(); error != 0) {
      // Refused also when it is the mail or key file under another name, or no plain file,
      // or another pass in this folder holds it.
      pc::note_failure(error == -pc::err_access_denied
                           ? "DUPELIST.TXT: cannot be created (in use, or not a plain file)"
                           : "DUPELIST.TXT: cannot be created");
      fatal_message("Can't create file");
    }
    msg_bar("Duplicate names in file: DUPELIST.TXT  ");
    ask_any_key();
  }
  return true;
}

// The zip-key pass needs a KY key file whose name ends in KYZ.
bool kyz_selected() {
  if (mail_ctx.key_kind != key_ky) return false;
  size_t n = strnlen(mail_ctx.sel_name, sizeof mail_ctx.sel_name);
  if (n < 3) return false;
  const char* ext = mail_ctx.sel_name + n - 3;
  return pc::ascii_upper(ext[0]) == 'K' && pc::ascii_upper(ext[1]) == 'Y' &&
         pc::ascii_upper(ext[2]) == 'Z';
}

void show_file_bar() {
  char text[96];
  snprintf(text, sizeof text, "File: %s  %u records", mail_ctx.mail_name,
           static_cast<unsigned>(static_cast<uint16_t>(mail_ctx.mail_file.record_count - 1)));
  msg_bar(text);
}

}  // namespace

int twinsift_start(bool show_banner) {
  con_use_clear_form(ClearForm::window);
  prof_load();
  vid_setup();
  sel_load();
  if (show_banner) {
    con_clear();
    con_puts("\n\nTessaly MAIL / TWINSIFT version 4.0b");
    con_puts("\nFinds duplicate names and addresses in the current mail list\n");
  }
  if (mail_open() < 0) return -1;
  journal_claim();
  return 0;
}

void twinsift_pass() {
  mail_ctx.next_record = 1;
  mail_ctx.next_entry = 1;
  ts.pass.not_deleted = 0;
  ts.pass.in_group = false;
  ts.listing.screen_lines = 0;
  ts.batch = {};  // deletions go on again
  ts.listing.before_page_wait = dup_flush;
  if (ts.options.dup_field == dup_zip_key)
    dup_key_pass();
  else
    dup_field_pass();
}

int twinsift_main(int argc, char** argv) {
  (void)argv;  // any argument only suppresses the banner
  if (twinsift_start(argc <= 1) != 0) return 1;
  show_file_bar();
  for (;;) {
    if (!choose_field(ts.options)) {
      mail_close();
      return 0;
    }
    if (ts.options.dup_field == dup_zip_key && !kyz_selected()) {
      msg_box_cancel("Must be KYZ file for key dupe");
      return 0;
    }
    if (ts.options.dup_field != dup_zip_key && !choose_level(ts.options)) continue;
    if (!choose_action(ts.options)) continue;
    if (!choose_display(ts.listing)) continue;
    break;
  }
  twinsift_pass();
  msg_bar("Done. ");
  ask_any_key();
  return 0;
}

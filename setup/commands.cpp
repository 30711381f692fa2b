// setup's start and its main command loop: the system date, the video monitor, the data drive,
// the printer format, and the update question that ends the program.
#include <cstdio>

#include "lib/dialogue/profile_start.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/dates.h"
#include "lib/io/keyboard.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "setup/setup.h"

namespace {

constexpr int date_width = 10;

// Each command answers true when the program is to end.
bool command_date() {
  setup_prompt("Enter new date: ");
  char text[date_width + 1] = {};  // the editor relies on NULs behind the text
  if (fld_line(text, date_width) <= 0) return false;
  uint16_t day = dt_parse(text);
  // A rejected date keeps the date there was: stored, the error value would stamp 2079 on
  // every record file the suite writes.
  if (day == 0xFFFF) {
    con_putc(7);
    return false;
  }
  prof.profile.system_date = day;
  setup_show_date();
  return false;
}

// One of two letters is stored, another letter keeps the old value, anything else clears it.
char choose(int key, char first, char second, char old) {
  if (key == first || key == second) return static_cast<char>(key);
  return setup_is_letter(key) ? old : 0;
}

bool command_video() {
  int key = setup_answer("Monitor Type (Color/Monochrome): ");
  prof.profile.monitor_type = choose(key, 'C', 'M', prof.profile.monitor_type);
  if (prof.profile.monitor_type == 'C') {
    key = setup_answer("Contrast (Normal/High): ");
    prof.profile.contrast = choose(key, 'H', 'N', prof.profile.contrast);
  } else {
    prof.profile.contrast = 0;
  }
  setup_show_video();
  return false;
}

bool command_drive() {
  int key = setup_answer("Enter new data drive: ");
  if (setup_is_letter(key)) {
    prof.profile.data_drive = static_cast<char>(key);
    setup_show_drive();
  }
  return false;
}

bool command_printer() {
  setup_printer_menu();
  return false;
}

// The question comes whether or not anything changed; only "Y" writes (prof_save reports a
// failed write itself).
bool command_exit() {
  if (setup_answer("Update profile (y/n) - ") == 'Y') prof_save();
  return true;
}

struct Command {
  int key;
  bool (*run)();
};

const Command commands[] = {
    {'S', command_date},    {'V', command_video}, {'D', command_drive},
    {'P', command_printer}, {'E', command_exit},  {keyv::esc, command_exit},
};

const Command* find_command(int key) {
  for (const Command& c : commands)
    if (c.key == key) return &c;
  return nullptr;
}

}  // namespace

void setup_main_loop() {
  for (;;) {
    const Command* command = find_command(ask_option("Sysdate/Video/Datadrive/Printer/Exit"));
    if (!command) {
      con_putc(7);
      con_putc('\n');
      continue;
    }
    if (command->run()) return;
  }
}

int setup_main(int, char**) {
  con_use_clear_form(ClearForm::terminal);
  prof_load();
  con_clear();
  std::snprintf(kbd.help_name, sizeof kbd.help_name, "%s", "SETUP");
  std::snprintf(kbd.help_topic, sizeof kbd.help_topic, "%s", "SETSYS");
  setup_draw_screen();
  setup_main_loop();
  return 0;
}

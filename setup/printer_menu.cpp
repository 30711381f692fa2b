// The printer-format loop of setup: the lineprinter switch, the four page numbers, and the line
// and page endings. Each change is written at the value column of its row on the setup screen.
#include <cstdint>

#include "lib/dialogue/prompts.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "setup/setup.h"

namespace {

void write_value(int row, const char* text) {
  con_locate(setup_value_col, row);
  con_puts(text);
}

void command_format() {
  prof.profile.lineprinter = prof.profile.lineprinter ? 0 : 1;
  write_value(10, prof.profile.lineprinter ? "ON " : "OFF");
}

void command_width() {
  prof.profile.printer_width =
      static_cast<uint8_t>(setup_number_entry("Printer width (chars): ", 11, 1, 255));
}
void command_margin() {
  prof.profile.margin =
      static_cast<uint8_t>(setup_number_entry("Left Margin (chars): ", 12, 0, 255));
}
void command_depth() {
  prof.profile.page_depth =
      static_cast<uint8_t>(setup_number_entry("Page depth (lines): ", 13, 0, 255));
}
void command_gap() {
  prof.profile.page_gap =
      static_cast<uint8_t>(setup_number_entry("Page gap (lines): ", 14, 0, 255));
}

// A key-to-setting table whose last entry takes every key not listed before it.
struct Ending {
  int key;
  char stored;
  const char* shown;
};

char choose_ending(const char* prompt, int row, const Ending* endings, int count) {
  int key = setup_answer(prompt);
  int i = 0;
  while (i < count - 1 && endings[i].key != key) ++i;
  write_value(row, endings[i].shown);
  return endings[i].stored;
}

const Ending line_endings[] = {{'C', 'C', "CR  "}, {'L', 'L', "LF  "}, {0, 'B', "CRLF"}};
const Ending page_endings[] = {{'P', 'P', "PAUSE"}, {'F', 'F', "FF    "}, {0, 'S', "Skip   "}};

void command_line_end() {
  prof.profile.line_end = choose_ending("Line ending format (CR/LF/Both): ", 15, line_endings, 3);
}
void command_page_end() {
  prof.profile.page_end =
      choose_ending("Page ending format (Formfeed/Skip/Pause): ", 16, page_endings, 3);
}

struct Command {
  int key;
  void (*run)();
};

const Command commands[] = {
    {'F', command_format}, {'W', command_width},    {'M', command_margin},   {'D', command_depth},
    {'G', command_gap},    {'L', command_line_end}, {'P', command_page_end},
};

}  // namespace

void setup_printer_menu() {
  for (;;) {
    int key = ask_option("Format/Width/Margin/Depth/Gap/Linend/Pagend/Exit");
    if (key == 'E') return;
    for (const Command& c : commands)
      if (c.key == key) c.run();
  }
}

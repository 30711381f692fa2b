// The prompts of setup's commands on row 23 and the two ways their answers are read: one key
// echoed by DOS, or a number typed as a line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lib/screen/console.h"
#include "pc/bytes.h"
#include "pc/dos.h"
#include "setup/setup.h"

namespace {

// The number at the start of a typed line, as a string-to-integer conversion reads it (leading
// blanks skipped, reading stops at the first non-digit; nothing readable gives 0). Values too
// large for a long saturate, so they land outside every range instead of wrapping into one.
long leading_number(const char* text) { return std::strtol(text, nullptr, 10); }

}  // namespace

void setup_prompt(const char* text) {
  char line[80];  // con_bottom_line may shorten what it is given, so it gets a copy
  std::snprintf(line, sizeof line, "%s", text);
  con_bottom_line(line);
}

int setup_answer(const char* prompt) {
  setup_prompt(prompt);
  uint8_t key = pc::dos_getch_echo();
  if (key == 0) {
    uint8_t scan;
    pc::dos_direct_input(scan);
  }
  return pc::ascii_upper(key);
}

bool setup_is_letter(int key) { return pc::ascii_is_upper(key); }

int setup_number_entry(const char* prompt, int row, int lowest, int highest) {
  for (;;) {
    setup_prompt(prompt);
    char line[128];
    pc::dos_read_line(line, sizeof line);
    long value = leading_number(line);
    if (value >= lowest && value <= highest) {
      con_locate(setup_value_col, row);
      con_printf("%ld          ", value);
      return static_cast<int>(value);
    }
    // The echoed Enter left the cursor on the line below the prompt.
    con_printf("Value should be between %d and %d", lowest, highest);
  }
}

// Builders for the tables of the programs' dialogue windows: the four fixed lines every one of
// them shows (title, rule, prompt, key help), the window and the menu list in the dialogue
// colours, and forms whose field count is their table's length.
#pragma once
#include "lib/screen/screen_layer.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "lib/screen/dialogs.h"
#include "lib/screen/windows.h"

// The Enter symbol of the key help lines: a left arrow head on a line ending in a corner.
#define ENTER_SYMBOL "\x11\xC4\xC4\xD9"

constexpr int16_t dialog_attr = 0x70;  // the window, its title and its list
constexpr int16_t rule_attr = 0x7F;    // the rule under the title
constexpr int16_t prompt_attr = 0x7C;  // the prompt and the key help

// A dialogue window's lines: the four and the empty line that ends them.
using dialog_lines = std::array<win_line, 5>;

// The title on row 1 and the rule under it, the prompt on row 3 (all from column 4), and the
// key help on keys_row from keys_col.
constexpr dialog_lines dialog_lines_of(const char* title, const char* prompt, int16_t keys_row,
                                       int16_t keys_col, const char* keys) {
  return {{{1, 4, title, dialog_attr, dialog_attr},
           {2, 4, "-", rule_attr, rule_attr},
           {3, 4, prompt, prompt_attr, prompt_attr},
           {keys_row, keys_col, keys, prompt_attr, prompt_attr},
           {0, 0, "", 0, 0}}};
}

// The window at row, col (0-based) of width x height cells showing lines.
constexpr win_desc dialog_window(int16_t row, int16_t col, int16_t width, int16_t height,
                                 const dialog_lines& lines) {
  return {0, row, col, width, height, dialog_attr, dialog_attr, lines.data()};
}

// A menu's list framed at row, col, width cells wide, one row for each choice before the
// empty text that ends them.
template <size_t N>
constexpr list_desc menu_list(int16_t row, int16_t col, int16_t width,
                              const char* const (&choices)[N]) {
  static_assert(N >= 2, "a menu has a choice and the empty text that ends the choices");
  return {0, row, col, width, static_cast<int16_t>(N - 1), dialog_attr, dialog_attr, choices};
}

// A form over every field of its table, its panel framed at row, col around width x height.
template <size_t N>
constexpr form_desc form_of(form_field (&fields)[N], uint8_t row, uint8_t col, uint8_t width,
                            uint8_t height) {
  return {0, static_cast<int16_t>(N), row, col, width, height, fields};
}

// The panel of a row of buttons on screen row 14: the choice forms of the programs.
template <size_t N>
constexpr form_desc button_form(form_field (&fields)[N]) {
  return form_of(fields, 11, 19, 38, 3);
}

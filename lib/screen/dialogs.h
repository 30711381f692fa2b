// The two table-driven dialogues: the vertical menu (a framed list of choices in a window,
// picked with the arrows, Enter or a hot letter) and the form (a framed panel of buttons and
// input fields visited one after the other), with the dialogue state they share.
#pragma once
#include "lib/screen/screen_layer.h"

#include <cstdint>

#include "lib/screen/windows.h"

// A vertical menu's list: frame at row, col (0-based) around width x height inner cells; one
// choice per inner row, the choices ended by an empty text (or nullptr).
struct list_desc {
  int16_t reserved;  // 0
  int16_t row;
  int16_t col;
  int16_t width;       // every choice is shown in exactly this many cells
  int16_t height;      // the number of choices
  int16_t frame_attr;  // low byte
  int16_t fill_attr;   // low byte: the empty list area
  const char* const* choices;
};

// Field types.
constexpr char field_button = '1';  // one of several buttons; value is a flag byte
constexpr char field_text = 'A';    // text input; value is a buffer of len + 1 bytes

// One field of a form. fcol and frow are 1-based screen positions of the label.
struct form_field {
  uint8_t fcol;
  uint8_t frow;
  uint8_t label_width;  // cells from the label's first cell to the edit area (0 for buttons)
  uint8_t label_attr;   // on a colour screen (monochrome: 7)
  const char* label;    // a button's text
  char type;            // field_button or field_text
  uint8_t len;          // width of the value in cells
  uint8_t entered;      // 1 once the field has been visited
  uint8_t attr;         // the value area's resting attribute on a colour screen (monochrome: 7)
  char* value;          // button: a flag byte (0 or 1); text: len + 1 bytes
};

// A form: the panel's frame at row, col (0-based) around width x height, and count fields in
// visiting order.
struct form_desc {
  int16_t reserved;  // 0
  int16_t count;
  uint8_t row;
  uint8_t col;
  uint8_t width;
  uint8_t height;
  form_field* fields;
};

// ---- the form runner's state, kept between dialogues: one instance, forms ----
constexpr int choice_flag_count = 8;
struct forms_state {
  int form_cur;  // index of the current form field
  // Flag bytes the choice forms' buttons point at; form_run starts on the first index set.
  char choice_flags[choice_flag_count];
};
extern forms_state forms;

// Vertical menu in a window over the screen (save level 1); the screen is restored afterwards.
// Returns the choice as list_select does.
int menu_pick(const win_desc& window, const list_desc& list);
// The list part of menu_pick: draws the list and reads key words until Enter (the choice's
// number from 1), Esc (-1) or a letter (its upper-case code; U is taken as Up), and returns
// that result.
int list_select(const list_desc& list);

// Form in a window over the screen (save level 2); the screen is restored afterwards. Returns
// the index of the button chosen with Enter, 1 when Enter completes the last input field, 0 for
// Y and 1 for N, or -1 (Esc, or the double quote away from the first field).
int form_dialog(const win_desc& window, form_desc& form);
// Draws every field in its resting look.
void form_draw(form_desc& form);
// Visits the fields until the form ends; the result as form_dialog's.
int form_run(form_desc& form);
// Draws one field: its label, then its value area in attr.
void field_show(const form_field& field, uint8_t attr);
// Lets the user work on one field. Returns 1 changed, 0 unchanged, -1 left by a key (fld.last_key).
int field_edit(form_field& field);
// Key handling of a button: 0 for Right (next field), -1 for the keys the runner acts on
// (the space bar toggles the button's flag first). Other keys sound the bell.
int field_choice_key(form_field& field);

// Back to start values for tests: forms.form_cur 0, every choice flag 0.
void menu_reset();

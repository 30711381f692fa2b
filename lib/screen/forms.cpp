// The form: a framed panel of buttons and input fields in a window, visited one after the
// other. Buttons take their keys here; input fields go through the field editor.
#include <cstring>

#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "pc/bytes.h"

namespace {

constexpr uint8_t current_attr = 0x70;
constexpr uint8_t panel_frame_attr = 0x70;
constexpr uint8_t mono_attr = 7;
constexpr int form_save_level = 2;
constexpr int show_buffer = 64;   // the text shown in a field
constexpr int edit_buffer = 135;  // the text an input field is edited in

uint8_t resting_attr(const form_field& field) { return vid.colour_screen ? field.attr : mono_attr; }

bool is_button(const form_field& field) { return field.type != field_text; }

// The field to start on: a choice form starts on the first button whose flag is set.
int start_field(const form_desc& form) {
  if (!is_button(form.fields[0])) return 0;
  for (int k = 0; k < form.count && k < choice_flag_count; ++k) {
    if (forms.choice_flags[k]) return k;
  }
  return 0;
}

int edit_text(form_field& field) {
  char work[edit_buffer] = {};
  int len = field.len < edit_buffer - 1 ? field.len : edit_buffer - 1;
  if (field.value != nullptr) std::strncpy(work, field.value, len);
  int r = fld_text(work, len);
  // What was typed is kept also when a key other than Esc leaves the field from its first
  // cell (Up, Home, Left ...): moving between fields must not lose the text. The keys that
  // cancel the form drop it: Esc, and the double quote away from the first field.
  bool cancelled =
      r == -1 && (fld.last_key == keyv::esc || (fld.last_key == '"' && forms.form_cur != 0));
  if (fld_changed && !cancelled && field.value != nullptr) {
    std::memcpy(field.value, work, std::strlen(work) + 1);
  }
  if (r == -1) return -1;
  field.entered = 1;
  return fld_changed ? 1 : 0;
}

enum class Step { stay, next, previous, first, last, redraw };

// What the runner does with the key that left a field; false with result set when the form
// ends.
bool act_on_key(form_desc& form, int& result, Step& step) {
  const form_field& field = form.fields[forms.form_cur];
  step = Step::stay;
  switch (fld.last_key) {
    case 'Y': result = 0; return false;
    case 'N': result = 1; return false;
    case keyv::enter:
    case '\r':
      if (is_button(field)) {
        result = forms.form_cur;
        return false;
      }
      return true;
    case ' ': return true;
    case '"':
      if (forms.form_cur != 0) {
        result = -1;
        return false;
      }
      step = Step::redraw;
      return true;
    case keyv::esc: result = -1; return false;
    case keyv::backspace:
    case keyv::left:
    case keyv::up: step = Step::previous; return true;
    case keyv::home: step = Step::first; return true;
    case keyv::end: step = Step::last; return true;
    case keyv::down: step = Step::next; return true;
    default: con_putc(7); return true;
  }
}

}  // namespace

void field_show(const form_field& field, uint8_t attr) {
  char text[show_buffer] = {};
  vid_puts_at(field.fcol, field.frow, field.label,
              vid.colour_screen ? field.label_attr : mono_attr);
  int pad = 2;
  if (is_button(field)) {
    con_locate(field.fcol, field.frow);
    if (field.label != nullptr) std::strncpy(text, field.label, show_buffer - 1);
    pad = 1;
  } else if (field.value != nullptr) {
    std::strncpy(text, field.value, field.len < show_buffer - 1 ? field.len : show_buffer - 1);
  }
  vid_blanks(attr, field.len + pad);
  con_putc(' ');
  fld_show(text, field.len);
}

int field_choice_key(form_field& field) {
  for (;;) {
    fld.last_key = pc::ascii_upper(kbd_getkey());
    switch (fld.last_key) {
      case keyv::right: return 0;
      case ' ':
        if (field.value != nullptr) *field.value = *field.value ? 0 : 1;
        return -1;
      case keyv::left:
      case keyv::up:
      case keyv::down:
      case keyv::home:
      case keyv::end:
      case keyv::backspace:
      case keyv::esc:
      case 'Y':
      case 'N':
      case keyv::enter: return -1;
      default: con_putc(7); break;
    }
  }
}

int field_edit(form_field& field) {
  fld_entered = field.entered;
  field_show(field, current_attr);
  con_locate(field.fcol + field.label_width, field.frow);
  con_putc(' ');
  if (is_button(field)) {
    con_locate(field.fcol, field.frow);
    return field_choice_key(field);
  }
  vid_cursor_on();
  return edit_text(field);
}

void form_draw(form_desc& form) {
  vid_cursor_off();
  for (forms.form_cur = 0; forms.form_cur < form.count; ++forms.form_cur) {
    field_show(form.fields[forms.form_cur], resting_attr(form.fields[forms.form_cur]));
  }
}

int form_run(form_desc& form) {
  if (form.count <= 0 || form.fields == nullptr) return -1;
  forms.form_cur = start_field(form);
  for (;;) {
    if (forms.form_cur < 0) forms.form_cur = form.count - 1;
    if (forms.form_cur >= form.count) {
      if (fld.last_key == keyv::enter) return 1;
      forms.form_cur = 0;
    }
    form_field& field = form.fields[forms.form_cur];
    int r = field_edit(field);
    field_show(field, resting_attr(field));
    if (r >= 0) {
      ++forms.form_cur;
      continue;
    }
    int result = -1;
    Step step = Step::stay;
    if (!act_on_key(form, result, step)) return result;
    switch (step) {
      case Step::stay: break;
      case Step::next: ++forms.form_cur; break;
      case Step::previous: --forms.form_cur; break;
      case Step::first: forms.form_cur = 0; break;
      case Step::last: forms.form_cur = form.count - 1; break;
      case Step::redraw: {
        int keep = forms.form_cur;
        form_draw(form);
        forms.form_cur = keep;
        break;
      }
    }
  }
}

int form_dialog(const win_desc& window, form_desc& form) {
  scr_save(form_save_level);
  vid_cursor_off();
  win_draw(window);
  vid_fill(form.col + 1, form.row + 1, form.width + 1, form.height + 1, vid.attr_screen);
  vid_box(form.col, form.row, form.width + 2, form.height + 2, panel_frame_attr);
  form_draw(form);
  int result = form_run(form);
  vid_park_cursor();
  scr_restore(form_save_level);
  return result;
}

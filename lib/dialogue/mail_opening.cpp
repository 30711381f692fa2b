// The warnings of the mail list: a list that would not open, a file that another program
// changed while it was open; and the header bar with the list's information.
#include "lib/dialogue/mail_opening.h"

#include <cstdio>
#include <string>

#include "lib/dialogue/prompts.h"
#include "lib/io/maillist.h"
#include "lib/screen/console.h"
#include "lib/screen/windows.h"
#include "pc/machine.h"

namespace {

// The warning of a refusal, in text (96 bytes).
void refusal_text(const mail_open_fault& fault, char (&text)[96]) {
  switch (fault.why) {
    case mail_unselected: std::snprintf(text, sizeof text, "No mail file selected"); break;
    case mail_missing: std::snprintf(text, sizeof text, "%s file not found", fault.file); break;
    case mail_bad_key_file:
      std::snprintf(text, sizeof text, "Invalid key file %s", fault.file);
      break;
    case mail_bad_record_size:
      std::snprintf(text, sizeof text, "Invalid record size for mail file");
      break;
    case mail_damaged: std::snprintf(text, sizeof text, "Damaged mail file %s", fault.file); break;
  }
}

}  // namespace

int mail_open() {
  mail_open_fault fault;
  if (mail_open_list(fault) == 0) return 0;
  // First: the program may end at the warning's key wait.
  if (fault.detail[0] != '\0') pc::note_failure(fault.detail);
  char text[96] = {};
  refusal_text(fault, text);
  // A mail list that cannot be opened is a failed start: said on standard error too, with
  // the host's reason when it gave one.
  pc::note_failure(text);
  if (!fault.host_reason.empty())
    pc::note_failure(std::string(fault.file) + ": " + fault.host_reason);
  msg_box_cancel(text);
  return -1;
}

bool mail_changed_outside() {
  if (mail_ctx.changed_outside) return true;
  rf_change change = rf_changed_outside(mail_ctx.mail_file);
  if (change == rf_unchanged) return false;
  mail_ctx.changed_outside = true;
  const char* name = mail_ctx.mail_name;
  const char* reason = change == rf_replaced       ? "renamed, deleted or replaced"
                       : change == rf_other_length ? "its length changed"
                                                   : "its header changed";
  char text[sel_size + 48];
  std::snprintf(text, sizeof text, "Mail file %s was changed by another program", name);
  pc::note_failure(std::string(name) + ": changed by another program since it was opened (" +
                   reason + "); nothing more written to it");
  con_puts("\n\n\007");
  con_puts(text);
  con_puts(" ");
  ask_any_key();
  return true;
}

void mail_close() { mail_close_file(!mail_changed_outside()); }

void mail_header(const char* title) {
  // The information starts at column 25 after "KEY FILE: ", at column 22 after "FILE: ".
  int info_col = mail_ctx.key_kind != key_none ? 26 : 23;
  scr_header(title, mail_info_label(), mail_info_line(), info_col);
}

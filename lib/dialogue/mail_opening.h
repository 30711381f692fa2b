// The current mail list as the programs open, guard and close it, with the warnings a refused
// list or a file changed by another program shows; and the header bar that names the list.
#pragma once
#include "lib/dialogue/dialogue_layer.h"

// Opens the current mail list as mail_open_list does. Returns 0, or -1 after a warning with
// msg_box_cancel ("No mail file selected", "%s file not found", "Invalid record size for mail
// file", "Damaged mail file %s", or a refused key file named in the warning); the warning and
// the host's reason, when it gave one, are noted for standard error (the run fails), after the
// first empty record when that was the fault.
int mail_open();

// Whether another program has changed the mail file since mail_open (rf_changed_outside): a
// program checks before it writes to the file. The first time it finds so it says "Mail file
// NAME was changed by another program" (the reason on standard error, and the run fails);
// from then on it answers true without a look.
bool mail_changed_outside();

// Closes the mail file: header and end block as rf_close writes them, unless another program
// changed the file (mail_changed_outside): then nothing is written and the file stays as the
// other program left it.
void mail_close();

// Clears the screen and draws the header bar with title and the current mail list's label and
// information line (mail_info_label, mail_info_line).
void mail_header(const char* title);

// The duplicate finder's main routine: start-up, the four menus, the printer check, the
// choice of the output, one pass, and the end.
#pragma once

// Runs the program (argv as DOS gives it: any argument suppresses the banner). Returns the
// exit status: 0 after a pass, after a failed start, after quitting and after "Must be KYZ
// file for key dupe".
int twinsift_main(int argc, char** argv);

// Sets the program's whole state, ts (options, pass, listing, journal, deletion batch), back
// to its start value.
void twinsift_reset();

// Start-up: the profile, the video set-up, the selection, the banner (when show_banner), then
// mail_open.
// Returns mail_open's result (0, or -1 after its warning).
int twinsift_start(bool show_banner);

// One pass: counters and pass state to their start values, then the
// zip-key pass for dup_field K, else the field pass (both close the files at the end).
void twinsift_pass();

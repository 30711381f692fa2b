// What the machine settings TESSALY_SCREENLOG and TESSALY_SVG record of a run: every screen at
// each key wait, and the last screen as a picture when the program ends.
#pragma once
#include "pc/internal/inside_pc.h"

#include <string>

namespace pc {

// Starts the screen log named by the settings (none when empty), written aside until the end.
// False with error ("NAME=file: reason") when the log cannot be started, or when the picture's
// or the log's file is there and is no earlier picture or log (a data file named by mistake)
// or no plain file.
bool screen_record_start(std::string& error);
// A key wait: the screen the program waits on goes to the log, if there is one.
void screen_record_wait();
// A terminating signal: the log as far as it got is put in place (after the same checks),
// with nothing a signal handler may not call. The picture is not made.
void screen_record_flush_for_signal();
// The end of the run with its status: the last screen into the log (as the headless dump
// prints it) and, when TESSALY_SVG names a file, into the picture; each put in place of its
// file whole, unless that file is one the program read or wrote during the run (under any
// name or link), a FIFO or a device. False when either was refused or could not be written;
// each failure is noted ("NAME=file: reason") for standard error and status 1.
bool screen_record_finish(int status);

}  // namespace pc

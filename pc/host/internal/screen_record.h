// What the machine settings TESSALY_SCREENLOG and TESSALY_SVG record of a run: every screen at
// each key wait, and the last screen as a picture when the program ends.
#pragma once
#include "pc/internal/inside_pc.h"

#include <string>

namespace pc {

// Starts the screen log named by the settings (none when empty). False with error ("NAME=
// file: reason") when the file cannot be created.
bool screen_record_start(std::string& error);
// A key wait: the screen the program waits on goes to the log, if there is one.
void screen_record_wait();
// The end of the run with its status: the last screen into the log (as the headless dump
// prints it) and, when TESSALY_SVG names a file, into the picture (written through a temporary
// file in the same folder and renamed). False with error when either could not be written.
bool screen_record_finish(int status, std::string& error);

}  // namespace pc

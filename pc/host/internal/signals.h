// The one give-back of the terminal: the settings found at start and the bytes that leave the
// screen as it is, attributes off, cursor shown below it. Safe to call twice and from a signal
// handler; the handlers for termination and crash signals call it and let the signal go on.
#pragma once
#include "pc/internal/inside_pc.h"

#include <termios.h>

#include <string>

namespace pc {

// Arms term_restore: fd is the terminal, saved its settings to give back, bytes what to write
// before them. Call again with new bytes when they change (a resize moves "below the screen").
void term_arm(int fd, const termios& saved, const std::string& bytes);
// Gives the terminal back if armed, then disarms; a no-op when not armed.
void term_restore();
// True while armed (the terminal is in the program's hands).
bool term_armed();

// Installs, once, the handlers of SIGTERM, SIGHUP, SIGQUIT, SIGINT and the crash signals
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL: restore, then the signal's default action),
// SIGTSTP (restore, then stop), SIGCONT and SIGWINCH, and an atexit restore. Returns the read
// end of a non-blocking pipe that gets a byte on every SIGWINCH and SIGCONT (for poll), or -1
// if it could not be made.
int term_install_handlers();
// True once after each SIGWINCH.
bool term_take_resize();
// True once after the process was continued (after SIGTSTP or SIGSTOP): set the terminal up
// again and redraw.
bool term_take_continued();

}  // namespace pc

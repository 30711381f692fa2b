// Paged print output: every printed byte goes to the DOS printer service, laid out on pages by
// the printer format of the profile (margin, page depth and gap, line end, page end); and the
// problem a BIOS printer status reading shows.
#pragma once
#include "lib/io/io_layer.h"

#include <cstdint>

// The printer's state: one instance, prn, set back by prn_reset.
struct prn_state {
  // Line counter of the current page: 1 at the top, counted up after each line feed printed
  // with the lineprinter format on. prof_load sets it to 1.
  int line_no = 1;
};
extern prn_state prn;

// Prints one character with the page format (margin after line starts, page end by counting).
void prn_putc(uint8_t c);
// prn_putc of every character of a NUL-terminated text.
void prn_puts(const char* text);
// Formats into a 136-byte buffer (at most 135 characters, longer output is cut) and prints it.
void prn_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Sends the profile's margin as blanks straight to the printer (not counted).
void prn_margin();
// Ends the current page by the profile's page end (form feed, skip, pause or nothing) and
// sends the margin; prn.line_no becomes 1. The pause is io_page_pause (lib/io/operator.h).
void prn_page_end();
// A rule between two line feeds: LF, count times "=", LF.
void prn_rule(int count);
// The print job is over (a listing, a view, a test page): its bytes reach the printer now,
// not only when the program ends.
void prn_job_end();

// The problem a BIOS printer status (AH) shows, or nullptr when the printer is ready. The order
// of the tests is out of paper, off line, error; with error_before_offline (the single-reading
// form of the file utility) out of paper, error, off line.
const char* prn_status_problem(uint8_t status, bool error_before_offline = false);

// Sets the print state back to its start values (prn.line_no 1).
void prn_reset();

// Paged print output to the DOS printer: margin, line counting, page ends by the profile's
// printer format, and what a printer status reading shows.
#include "lib/io/print.h"

#include <cstdarg>
#include <cstdio>

#include "lib/io/operator.h"
#include "lib/io/profile.h"
#include "lib/io/text_format.h"
#include "pc/dos.h"
#include "pc/printer.h"

prn_state prn;

namespace {

constexpr uint8_t CR = 13, LF = 10, FF = 12;

// Bytes sent this way bypass prn_putc: no margin, no counting.
void send(uint8_t c) { pc::dos_print(c); }

// A count of zero or less sends nothing.
void send_repeated(uint8_t c, int count) {
  for (int i = 0; i < count; ++i) send(c);
}

bool format_on() { return prof.profile.lineprinter != 0; }
int depth() { return prof.profile.page_depth; }
int gap() { return prof.profile.page_gap; }

}  // namespace

void prn_margin() { send_repeated(' ', prof.profile.margin); }

// A line feed goes out as CR, LF and margin, or as a bare CR with line end 'C', which neither
// counts the line nor sends a margin. A form feed restarts the count even with the format off.
void prn_putc(uint8_t c) {
  if (c == FF) prn.line_no = 1;
  if (c == LF) {
    if (!format_on()) {
      send(CR);
      send(LF);
      prn_margin();
      return;
    }
    if (prof.profile.line_end == 'C') {
      send(CR);
      return;
    }
    send(CR);
    send(LF);
    prn_margin();
    // Counting comes before the test: at depth 60 the 60th line feed from the top raises line_no
    // to 61 and ends the page.
    if (++prn.line_no > depth()) prn_page_end();
    return;
  }
  send(c);
  if (c == CR) prn_margin();
}

void prn_puts(const char* text) {
  while (*text) prn_putc(static_cast<uint8_t>(*text++));
}

void prn_printf(const char* format, ...) {
  char buf[136];
  va_list args;
  va_start(args, format);
  text_vformat(buf, sizeof buf, format, args);
  va_end(args);
  prn_puts(buf);
}

void prn_page_end() {
  // Taken before the counter is reset, since the 'S' page end still needs the old line.
  int used = prn.line_no + 1;
  prn.line_no = 1;
  if (!format_on()) {
    prn_putc(FF);
    send(CR);
    prn_margin();
    return;
  }
  switch (prof.profile.page_end) {
    case 'S':
      // At depth 66, gap 6 and line_no 40, used is 41 and 66 - 41 + 6 = 31 feeds go out; with used
      // at or past the depth, only the gap. They bypass prn_putc, which would count them and could
      // call this routine again.
      send_repeated(LF, depth() > used ? depth() - used + gap() : gap());
      send(CR);
      break;
    case 'P':
      send_repeated(LF, gap());
      send(CR);
      io_page_pause();
      break;
    case 'F':
      prn_putc(FF);
      send(CR);
      break;
    default: break;  // an unset page end moves no paper
  }
  prn_margin();
}

// Both line feeds go through prn_putc, so they count as lines and either may end the page.
void prn_rule(int count) {
  prn_putc(LF);
  for (int i = 0; i < count; ++i) prn_putc('=');
  prn_putc(LF);
}

const char* prn_status_problem(uint8_t status, bool error_before_offline) {
  const char* paper = (status & pc::prn_out_of_paper) ? "Printer out of paper. " : nullptr;
  // The selected bit is set when the printer is on line, so here it is the missing bit that
  // reports a problem, unlike the other two.
  const char* offline = (status & pc::prn_selected) ? nullptr : "Printer off line. ";
  const char* error = (status & pc::prn_io_error) ? "Printer error. " : nullptr;
  if (paper) return paper;
  if (error_before_offline) return error ? error : offline;
  return offline ? offline : error;
}

void prn_job_end() { pc::printer_flush(); }

void prn_reset() { prn = {}; }

// The printer test page: the printer's status first, then TESTPAGE from the current folder
// byte for byte up to a Ctrl-Z, and a form feed.
#include "fileutil/fileutil.h"
#include "lib/io/print.h"
#include "pc/dos.h"
#include "pc/printer.h"

namespace {
constexpr uint8_t ctrl_z = 26, form_feed = 12;
}

void fu_testlp() {
  // One reading; out of paper comes before an error, an error before off line.
  if (const char* problem = prn_status_problem(pc::bios_printer_status(0), true)) {
    fu_error_line(problem);
    return;
  }
  const int handle = pc::dos_open("TESTPAGE", pc::open_read);
  if (handle < 0) {
    fu_error_line("Can't open TESTPAGE");
    return;
  }
  uint8_t buf[16384];
  bool ended = false;
  int32_t got;
  while (!ended && (got = pc::dos_read(handle, buf, sizeof buf)) > 0) {
    for (int32_t i = 0; i < got; ++i) {
      if (buf[i] == ctrl_z) {
        ended = true;
        break;
      }
      prn_putc(buf[i]);
    }
  }
  (void)pc::dos_close(handle);
  prn_putc(form_feed);
  prn_job_end();
}

// The printer status check: a reading, and the problem it finds shown until the printer is
// ready or the operator gives up.
#include "lib/dialogue/printer_check.h"

#include "lib/io/print.h"
#include "lib/screen/windows.h"
#include "pc/printer.h"

int prn_status() {
  for (int reading = 0; reading < 5; ++reading) {
    const char* problem = prn_status_problem(pc::bios_printer_status(0));
    if (!problem) return 0;
    if (msg_box_cancel(problem) == -1) return -1;
  }
  return -1;
}

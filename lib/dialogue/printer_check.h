// The printer status check before a report, in its retrying form.
#pragma once
#include "lib/dialogue/dialogue_layer.h"

// Up to five readings of the BIOS printer status; each problem (prn_status_problem) is shown
// with msg_box_cancel. Returns 0 when the printer is ready, -1 when the operator pressed Esc
// or the fifth reading still found a problem.
int prn_status();

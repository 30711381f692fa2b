// The routines the dialogue hands down for the failures and pauses of a run.
#include "lib/io/operator.h"

#include "lib/io/failure_notes.h"

namespace {
io_operator routines = {};
}  // namespace

void io_set_operator(const io_operator& given) { routines = given; }

void io_transfer_failed(const char* text, const std::string& file) {
  if (routines.transfer_failed) {
    routines.transfer_failed(text, file);
  } else {
    note_file_failure(text, file);
  }
}

void io_page_pause() {
  if (routines.page_pause) routines.page_pause();
}

void io_operator_reset() { routines = {}; }

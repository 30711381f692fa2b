// What the files and the printer must tell the operator in the middle of a run, and wait for a
// key on: a transfer that failed (the run goes on after the key) and the printer's page-end
// pause. This layer draws nothing: the dialogue above it hands down the routines that show
// them (io_set_operator); until it does, a failed transfer is only noted for standard error
// and a pause does not wait.
#pragma once
#include "lib/io/io_layer.h"

#include <string>

struct io_operator {
  // A record or a file could not be read or written: text is the program's message
  // ("Disk write error. "), file the path it names on standard error.
  void (*transfer_failed)(const char* text, const std::string& file);
  // The printer format's page end asks for a pause before the next page.
  void (*page_pause)();
};

// The routines the I/O layer calls from now on.
void io_set_operator(const io_operator& routines);

// A failed transfer: noted and shown by the routine set, or noted alone.
void io_transfer_failed(const char* text, const std::string& file);
// The page-end pause by the routine set, or nothing.
void io_page_pause();

// Back to no routines (the notes alone), for tests.
void io_operator_reset();

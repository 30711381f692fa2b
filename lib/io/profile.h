// The installation settings: the 128-byte PROFILE1.DAT record that every program loads once at
// start, and the start-up state derived from it (the system date text). Only setup writes the
// record back.
#pragma once
#include "lib/io/io_layer.h"

#include <cstdint>
#include <string>

#include "lib/format/profile_layout.h"

// The profile module's state: one instance, prof, set back by prof_reset.
struct prof_state {
  // The loaded record: read directly by the console, dates, record files, printing and video
  // code; edited field by field by setup.
  Profile profile;
  // The shared date text: the system date after prof_load; later users format other dates into
  // it.
  char sys_date_text[20];
  // The file prof_read read, nullptr before a read (prof_file_name gives the name to use).
  const char* loaded_from;
};
extern prof_state prof;

// The terminal kind byte (first byte of the terminal field).
inline char prof_terminal_kind() { return prof.profile.terminal[0]; }
// The system date as a day number.
inline uint16_t prof_system_date() { return prof.profile.system_date; }

// Reads PROFILE1.DAT from the current folder, else from the root of the current drive (a file
// that cannot be opened for writing counts as missing), zero-filling what a short file lacks.
// Sets prof.sys_date_text to the system date. Returns 0, or -1 when neither file opens or the
// read fails (the record is then zero); why then holds the host's reason when it gave one
// ("PROFILE1.DAT: Permission denied", "PROFILE1.DAT: Input/output error"). No message: the
// programs start with prof_load (lib/dialogue/profile_start.h), which shows it.
int prof_read(std::string& why);

// Writes prof.profile back to the file prof_read read (128 bytes at offset 0; never creates or
// truncates). Returns 0, or -1 when the file would not open or take all 128 bytes. No message.
int prof_write();

// The file prof_read read (PROFILE1.DAT here or in the root); PROFILE1.DAT before a read.
const char* prof_file_name();

// Back to start values for tests: zeroed record, empty date text, no file remembered.
void prof_reset();

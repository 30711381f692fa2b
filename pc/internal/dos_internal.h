// What the pieces of the DOS service share among themselves: their reset functions and the
// mapping of DOS names to host paths. Not for use outside pc/.
#pragma once
#include "pc/internal/inside_pc.h"

#include <string>

namespace pc {

void console_reset();       // dos_console.cpp: no pending byte
void files_reset();         // dos_files.cpp: every handle closed
void console_line_reset();  // dos_file_io.cpp: no half-read console line
void pool_reset();          // dos_memory.cpp: the pool rebuilt from the settings
void exec_reset();          // dos_exec.cpp: return code 0

// A DOS name mapped to a host path. error is 0 or a DosError (err_invalid_drive for a drive
// that is not mapped); parent_found tells whether every folder before the last part exists,
// which separates "file not found" from "path not found"; drive is the drive letter used.
struct HostName {
  std::string path;
  int error = 0;
  bool parent_found = true;
  char drive = 'C';
};
HostName dos_map_name(const char* name);
// True for a DOS device name (CON, NUL, PRN, LPT1) in any folder, with any extension.
bool dos_names_device(const char* name);

// The DOS error for a failed host call on a name, from errno.
int dos_error_of_errno(int error, const HostName& name);

}  // namespace pc

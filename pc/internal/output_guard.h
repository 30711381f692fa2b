// The checks every file the machine itself writes passes (the picture, the screen log, the
// printer target), as the program's own data files pass them: never a FIFO, socket, device or
// folder, and never a file the program has open or has opened during the run, whatever name
// or link reaches it (the host file's device and inode decide, not its name).
#pragma once
#include "pc/internal/inside_pc.h"

#include <sys/stat.h>

namespace pc {

// Why a host file of that kind takes no output ("is a FIFO, not a file"), or nullptr for a
// plain file.
const char* output_kind_refusal(mode_t mode);
// Why the host file may not take the machine's output, or nullptr when it may. Allocates
// nothing, so a signal handler may ask.
const char* output_refusal(const struct stat& st);
// The same for a path, links followed; nullptr when nothing is there yet.
const char* output_path_refusal(const char* path);

}  // namespace pc

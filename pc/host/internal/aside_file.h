// A file written beside the file it is to replace and put in its place whole when it is
// complete, so that the old file stays as it was until then and a reader never sees half of
// the new one. It has no name until then where the host allows (O_TMPFILE): a run that is
// killed leaves nothing behind.
#pragma once
#include "pc/internal/inside_pc.h"

#include <cstddef>
#include <string>

namespace pc {

struct AsideFile {
  int fd = -1;
  std::string target;  // the file it will replace (links followed)
  std::string named;   // its own name, when the folder cannot hold a file without one
  // The same names as C strings, made at the open, for aside_place_for_signal.
  char target_c[4096] = {};
  char temporary_c[4096] = {};
  char self_c[64] = {};  // /proc/self/fd/N of a file without a name, else ""
};

// Starts an empty aside file for target in target's folder. 0, or the errno.
int aside_open(AsideFile& file, const std::string& target);
// Appends the bytes. 0, or the errno (a full disk).
int aside_write(AsideFile& file, const char* data, size_t size);
// Puts the file in place of its target (replacing it in one rename) and closes it. 0, or the
// errno; the target is then untouched and the aside file gone.
int aside_place(AsideFile& file);
// aside_place with nothing a signal handler may not call (a program ended by a signal keeps
// what its file got so far). True when it was put in place.
bool aside_place_for_signal(AsideFile& file);
// Closes and removes the aside file; the target is untouched.
void aside_drop(AsideFile& file);

}  // namespace pc

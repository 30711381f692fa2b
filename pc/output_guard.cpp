// The checks of the files the machine writes for itself (see pc/internal/output_guard.h).
#include "pc/internal/output_guard.h"

#include "pc/internal/dos_handle.h"

namespace pc {

// Each check returns its reason as a string literal, so nothing needs freeing; a path is turned
// into a stat, whose file type is tested before its identity.
const char* output_kind_refusal(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is a device, not a file";
}

const char* output_refusal(const struct stat& st) {
  if (const char* kind = output_kind_refusal(st.st_mode)) return kind;
  if (file_was_used(st.st_dev, st.st_ino)) return "is a file this program reads or writes";
  return nullptr;
}

const char* output_path_refusal(const char* path) {
  struct stat st;
  // Any stat failure ends here, not just a missing name, so nullptr does not promise that opening
  // will work.
  if (stat(path, &st) != 0) return nullptr;
  return output_refusal(st);
}

}  // namespace pc

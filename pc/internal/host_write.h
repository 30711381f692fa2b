// Writing a whole buffer to a host descriptor, for the machine's own writes (the printer
// target, the picture, the screen log, the last screen, the terminal's restore bytes, a COPY).
// Nothing but write(), so a signal handler may call it.
#pragma once
#include "pc/internal/inside_pc.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pc {

// Writes every byte, carrying on after short writes. 0, or the errno of the failure (ENOSPC
// for a write that took nothing).
inline int host_write_all(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return ENOSPC;
    if (n < 0) return errno;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace pc

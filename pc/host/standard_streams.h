// The three standard descriptors, made sure of before a program opens anything: one that was
// closed at start (`prog <&-`) is opened on /dev/null, so that no file the program opens later
// can take descriptor 0, 1 or 2 and be read as keys or written over with a screen. Standard
// input so opened reads as empty; standard output and error are opened for reading only, so
// that a write to them fails as it would on the closed descriptor (`prog >&-` fails the run
// that writes there, as cat does, rather than losing its output unsaid).
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. False when one stays closed
// (no /dev/null): the program must not go on then.
inline bool standard_streams_open() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is taken, and every one below fd is open by now.
    int opened = open("/dev/null", O_RDONLY);
    if (opened != fd) {
      if (opened >= 0) close(opened);
      return false;
    }
  }
  return true;
}

}  // namespace pc

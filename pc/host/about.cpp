// --help and --version: the program's own usage text, and one version line for the suite.
#include "pc/host/internal/about.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef TESSALY_VERSION
#error "TESSALY_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace pc {

const char* suite_version() { return TESSALY_VERSION; }

// Only the first argument is looked at; status is set only when the result is true, and is then
// the exit code.
bool about_answer(int argc, char** argv, const ProgramInfo& program, int& status) {
  if (argc < 2 || !argv[1]) return false;
  std::string text;
  if (strcmp(argv[1], "--help") == 0) {
    text = program.usage ? program.usage : "";
    if (!text.empty() && text.back() != '\n') text += '\n';
  } else if (strcmp(argv[1], "--version") == 0) {
    text = std::string(program.name) + " (Tessaly suite) " + suite_version() + "\n";
  } else {
    return false;
  }
  // Cleared so that an old error is not reported below; a failure that sets none is shown as EIO.
  errno = 0;
  bool written = fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Buffered text may meet a full disk only here, so the flush decides the status too.
  written = fflush(stdout) == 0 && written;
  status = 0;
  if (!written) {
    fprintf(stderr, "%s: standard output: %s\n", program.name, strerror(errno ? errno : EIO));
    status = 1;
  }
  return true;
}

}  // namespace pc

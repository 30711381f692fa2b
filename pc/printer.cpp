// INT 17h status and DOS printer output on the host: printed bytes go to the backend when it
// takes them, else to the printer target, a file appended to (PRN.TXT in the start folder by
// default) or a command they are piped to ("|command"), opened on the first byte.
#include "pc/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/internal/dos_handle.h"
#include "pc/machine.h"

namespace pc {
namespace {

FILE* target = nullptr;
bool target_is_pipe = false;
bool target_failed = false;  // an open that failed is not retried for every byte
constexpr const char* lost_printout = "printer output could not be written";

bool is_pipe(const std::string& name) { return !name.empty() && name[0] == '|'; }

// The file the printer target names: relative names are taken from the start folder, so the
// output lands in one place whatever folder the program moves to.
std::string target_file() {
  const std::string& name = machine_settings().printer;
  if (name.empty()) return start_folder() + "/PRN.TXT";
  if (name[0] == '/') return name;
  return start_folder() + "/" + name;
}

// A printer target file must be a plain file that the program does not have open: printed
// bytes must never land in the mail list or another file in use, nor wait on a FIFO.
bool usable_target(const struct stat& st) { return S_ISREG(st.st_mode) && !file_is_open(st.st_dev, st.st_ino); }

FILE* open_target_file() {
  int fd = open(target_file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  FILE* file = fstat(fd, &st) == 0 && usable_target(st) ? fdopen(fd, "ab") : nullptr;
  if (!file) close(fd);
  return file;
}

void open_target() {
  const std::string& name = machine_settings().printer;
  target_is_pipe = is_pipe(name);
  // A command that stops reading must not kill the program: its bytes are then dropped, as a
  // printer that was switched off would drop them.
  if (target_is_pipe) signal(SIGPIPE, SIG_IGN);
  target = target_is_pipe ? popen(name.c_str() + 1, "w") : open_target_file();
  target_failed = target == nullptr;
  // No program checks the printer before every byte (VIEW never does): a printout that went
  // nowhere fails the run, so that it is not taken for printed.
  if (target_failed && !target_is_pipe) note_failure(target_file() + ": " + lost_printout);
}

// Whether the target could take bytes now: an open target, a command, or a file that can be
// appended to or created. Nothing is created by asking.
bool target_reachable() {
  if (target) return true;
  if (is_pipe(machine_settings().printer)) return true;
  std::string file = target_file();
  if (struct stat st; stat(file.c_str(), &st) == 0) return usable_target(st) && access(file.c_str(), W_OK) == 0;
  std::string folder = file.substr(0, file.find_last_of('/') + 1);
  return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

}  // namespace

uint8_t bios_printer_status(uint16_t port) {
  int forced = backend().printer_status();
  if (forced >= 0) return static_cast<uint8_t>(forced);
  if (port == 0 && target_reachable()) return prn_selected | prn_not_busy;
  return prn_io_error | prn_timeout;
}

void printer_write(uint8_t byte) {
  if (backend().printer_byte(byte)) return;
  if (!target && !target_failed) open_target();
  if (target) std::fputc(byte, target);
}

void printer_flush() {
  if (!target) {
    target_failed = false;
    return;
  }
  if (target_is_pipe) {
    pclose(target);  // a command that stopped reading dropped its bytes, as meant
  } else {
    bool lost = std::ferror(target) != 0;
    if (std::fclose(target) != 0) lost = true;
    if (lost) note_failure(target_file() + ": " + lost_printout);  // a full disk: the printout is short
  }
  target = nullptr;
  target_failed = false;
}

void printer_reset() { printer_flush(); }

void dos_print(uint8_t ch) { printer_write(ch); }

}  // namespace pc

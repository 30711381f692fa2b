// INT 17h status and DOS printer output on the host: printed bytes go to the backend when it
// takes them, else they are kept until the print job ends and then handed to the printer
// target, a file appended to (PRN.TXT in the start folder by default) or a command they are
// piped to ("|command", one run of it for each job).
#include "pc/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/internal/dos_handle.h"
#include "pc/internal/host_write.h"
#include "pc/internal/output_guard.h"
#include "pc/machine.h"

namespace pc {
namespace {

// The job's bytes not yet handed on. Past this much they are handed on at once, so that a
// printout of any length needs no more memory than this.
std::string pending;
constexpr size_t pending_room = 16u << 20;
// The target file's path as a C string, kept for a signal handler (which may not allocate).
char signal_target[4096];

// The file earlier jobs of this run went to: it takes the next ones too, though it counts as
// used for the other outputs.
struct stat printed_to = {};

bool is_pipe(const std::string& name) { return !name.empty() && name[0] == '|'; }

bool printed_there(const struct stat& st) {
  return printed_to.st_ino != 0 && st.st_dev == printed_to.st_dev && st.st_ino == printed_to.st_ino;
}

// Why the printer file may not take a job, or nullptr. Allocates nothing.
const char* printer_refusal(const struct stat& st) {
  if (!printed_there(st)) return output_refusal(st);
  if (const char* kind = output_kind_refusal(st.st_mode)) return kind;
  return file_is_open(st.st_dev, st.st_ino) ? "is a file this program reads or writes" : nullptr;
}

// The file the printer target names: relative names are taken from the start folder, so the
// output lands in one place whatever folder the program moves to.
std::string target_file() {
  const std::string& name = machine_settings().printer;
  if (name.empty()) return start_folder() + "/PRN.TXT";
  if (name[0] == '/') return name;
  return start_folder() + "/" + name;
}

// Notes text once as a failure of the run.
void say_once(const std::string& text) {
  for (const std::string& noted : noted_failures()) {
    if (noted == text) return;
  }
  note_failure(text);
}

// Says once that printed bytes did not reach the file, and why: the run fails, so that a
// printout that went nowhere is not taken for printed.
void say_lost(const std::string& reason) {
  say_once(target_file() + ": printer output could not be written (" + reason + ")");
}

// Says once that the printer command failed, as pclose gave its end (a status, a signal).
void say_command_failed(int ended) {
  std::string how = ended == -1 ? std::string(strerror(errno))
                    : WIFSIGNALED(ended)
                        ? "the command was ended by signal " + std::to_string(WTERMSIG(ended))
                        : "the command ended with status " + std::to_string(WEXITSTATUS(ended));
  say_once("TESSALY_PRINTER=" + machine_settings().printer + ": " + how);
}

// Appends the bytes to the target file, after the checks every output of the machine passes:
// a file the program reads or writes (the mail list, its journal, under any name), a FIFO or
// a device never takes them. Opening never blocks.
void append_to_file(const std::string& bytes) {
  int fd =
      open(target_file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return say_lost(strerror(errno));
  struct stat st;
  const char* refused = fstat(fd, &st) != 0 ? strerror(errno) : printer_refusal(st);
  if (refused) {
    close(fd);
    return say_lost(refused);
  }
  file_note_used(st.st_dev, st.st_ino);
  printed_to = st;
  int error = host_write_all(fd, bytes.data(), bytes.size());
  if (close(fd) != 0 && !error) error = errno;
  if (error) say_lost(strerror(error));  // a full disk: the printout is short
}

// Runs the target command with the bytes on its input. A command that stops reading must not
// kill the program: its bytes are then dropped, as a printer that was switched off drops them.
// A command that ends with a status other than 0, or by a signal, failed: so does the run.
void pipe_to_command(const std::string& bytes) {
  signal(SIGPIPE, SIG_IGN);
  FILE* command = popen(machine_settings().printer.c_str() + 1, "w");
  if (!command) return say_lost(strerror(errno));
  // Written past the stream's buffer: a command that stopped reading fails these writes alone,
  // and pclose gives how the command ended.
  host_write_all(fileno(command), bytes.data(), bytes.size());
  int ended = pclose(command);
  if (ended != 0) say_command_failed(ended);
}

void hand_on() {
  if (pending.empty()) return;
  std::string bytes;
  bytes.swap(pending);
  if (is_pipe(machine_settings().printer)) {
    pipe_to_command(bytes);
  } else {
    append_to_file(bytes);
  }
}

// Whether the target could take bytes now: a command, or a file that can be appended to or
// created and that passes the checks. Nothing is created by asking. A file refused by the
// checks is said on standard error too: no output there will ever be written.
bool target_reachable() {
  if (is_pipe(machine_settings().printer)) return true;
  std::string file = target_file();
  if (struct stat st; stat(file.c_str(), &st) == 0) {
    if (const char* refused = printer_refusal(st)) {
      say_lost(refused);
      return false;
    }
    return access(file.c_str(), W_OK) == 0;
  }
  std::string folder = file.substr(0, file.find_last_of('/') + 1);
  return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// The first byte of a job: where a signal handler would put the job.
void note_signal_target() {
  std::string file = target_file();
  signal_target[0] = '\0';
  if (file.size() < sizeof signal_target) std::memcpy(signal_target, file.c_str(), file.size() + 1);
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
  if (pending.empty()) note_signal_target();
  pending.push_back(static_cast<char>(byte));
  if (pending.size() >= pending_room) hand_on();
}

void printer_flush() { hand_on(); }

void printer_flush_for_signal() {
  if (pending.empty() || is_pipe(machine_settings().printer) || !signal_target[0]) return;
  int fd = open(signal_target, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && !printer_refusal(st))
    host_write_all(fd, pending.data(), pending.size());
  close(fd);
  pending.clear();  // keeps its memory: nothing is freed in a signal handler
}

void printer_reset() {
  printer_flush();
  pending.clear();
  printed_to = {};
}

void dos_print(uint8_t ch) { printer_write(ch); }

}  // namespace pc

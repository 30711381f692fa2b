// INT 21h 4B00h/4Dh/4Ch: starting a child program and its return code (HELP.EXE from the
// current folder, else the suite's installed help program), and terminate, which closes what
// the program left open and unwinds to the program's start.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/internal/command.h"
#include "pc/internal/dos_internal.h"
#include "pc/machine.h"

namespace pc {
namespace {

uint16_t return_code = 0;
bool child_took_key = false;

// Whether the last part of a DOS program name is name (case ignored).
bool is_named(const char* program, const char* name) {
  const char* base = program;
  for (const char* p = program; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  return strcasecmp(base, name) == 0;
}

std::string own_folder() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  std::string path(buf.data(), static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

// The help program for a HELP.EXE that the current folder does not have: the machine
// setting, else tessaly-help beside the running program; "" when there is none.
std::string installed_help() {
  if (!machine_settings().help.empty()) return machine_settings().help;
  std::string beside = own_folder() + "/tessaly-help";
  return access(beside.c_str(), X_OK) == 0 ? beside : "";
}

std::vector<std::string> words_of(const std::string& first, const char* tail) {
  std::vector<std::string> argv{first};
  std::string word;
  for (const char* p = tail ? tail : ""; *p; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
      if (!word.empty()) argv.push_back(word);
      word.clear();
    } else {
      word.push_back(*p);
    }
  }
  if (!word.empty()) argv.push_back(word);
  return argv;
}

// Runs a host program with the words of the tail; 0 or -error.
int run_host_program(const std::string& path, const char* tail) {
  int result = backend().run_child(words_of(path, tail));
  if (result < 0) return -err_file_not_found;
  return_code = static_cast<uint16_t>(result & 0xFF);
  return 0;
}

}  // namespace

void exec_reset() {
  return_code = 0;
  child_took_key = false;
}

int dos_exec(const char* program, const char* tail) {
  child_took_key = false;
  if (!program || !*program) return -err_file_not_found;
  if (command_names_interpreter(program)) {
    int code = command_run(program, tail);
    child_took_key = command_took_key();
    if (code < 0) return code;
    return_code = static_cast<uint16_t>(code & 0xFF);
    return 0;
  }
  // Any other file called COMMAND.COM is not run: the host has no DOS interpreter.
  if (is_named(program, "command.com")) return -err_file_not_found;
  HostName host = dos_map_name(program);
  if (host.error) return -host.error;
  struct stat st;
  if (stat(host.path.c_str(), &st) != 0) {
    int error = dos_error_of_errno(errno, host);
    std::string help =
        error == err_file_not_found && is_named(program, "HELP.EXE") ? installed_help() : "";
    return help.empty() ? -error : run_host_program(help, tail);
  }
  if (!S_ISREG(st.st_mode)) return -err_file_not_found;
  if ((st.st_mode & 0111) == 0) return -err_invalid_format;
  // A bare name would send the host looking along its PATH; the file found here is meant.
  std::string path = host.path.find('/') == std::string::npos ? "./" + host.path : host.path;
  return run_host_program(path, tail);
}

uint16_t dos_return_code() { return return_code; }

bool dos_child_took_key() { return child_took_key; }

[[noreturn]] void dos_terminate(uint8_t status) {
  dos_close_all();
  throw Exit{status};
}

void dos_reset() {
  files_reset();
  console_reset();
  pool_reset();
  exec_reset();
}

}  // namespace pc

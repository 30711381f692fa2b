// The stand-in COMMAND.COM: recognises its program path, reads "/c LINE" from the tail, and
// chooses by the command word alone between a built-in and the host shell.
#include "pc/internal/command.h"

#include <strings.h>

#include <string>
#include <string_view>

#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/internal/command_internal.h"
#include "pc/internal/dos_internal.h"
#include "pc/machine.h"

namespace pc {
namespace {

struct BuiltIn {
  const char* word;
  void (*run)(std::string_view rest);
};
constexpr BuiltIn built_ins[] = {
    {"dir", cmd::run_dir},      {"copy", cmd::run_copy},  {"del", cmd::run_delete},
    {"erase", cmd::run_delete}, {"ren", cmd::run_rename}, {"rename", cmd::run_rename},
};

const BuiltIn* built_in_of(std::string_view word) {
  for (const BuiltIn& b : built_ins) {
    if (word.size() == std::char_traits<char>::length(b.word) &&
        strncasecmp(word.data(), b.word, word.size()) == 0)
      return &b;
  }
  return nullptr;
}

// The command line of a tail: what follows "/c" (any case) after leading blanks, or nothing.
bool line_of(std::string_view tail, std::string_view& line) {
  size_t i = tail.find_first_not_of(" \t");
  if (i == std::string_view::npos || i + 1 >= tail.size() || tail[i] != '/' ||
      ascii_lower(tail[i + 1]) != 'c')
    return false;
  line = tail.substr(i + 2);
  // DOS ends a command tail at its carriage return.
  size_t cr = line.find_first_of("\r\n");
  if (cr != std::string_view::npos) line = line.substr(0, cr);
  return true;
}

}  // namespace

bool command_names_interpreter(const char* program) {
  std::string_view path(program ? program : "");
  if (path.size() >= 2 && path[1] == ':' && ascii_is_letter(path[0])) path.remove_prefix(2);
  if (path.empty() || (path[0] != '\\' && path[0] != '/')) return false;
  path.remove_prefix(1);
  return path.size() == 11 && strncasecmp(path.data(), "command.com", 11) == 0;
}

namespace {
bool shell_took_key = false;
}  // namespace

bool command_took_key() { return shell_took_key; }

int command_run(const char* program, const char* tail) {
  shell_took_key = false;
  if (program && program[0] && program[1] == ':') {
    const char root[] = {program[0], ':', '\\', '\0'};
    if (int error = dos_map_name(root).error) return -error;
  }
  std::string_view line;
  if (!line_of(tail ? tail : "", line)) return 0;
  std::string_view word, rest;
  cmd::split_command(line, word, rest);
  if (word.empty()) return 0;
  if (const BuiltIn* b = built_in_of(word)) {
    (void)cmd::take_failure();
    b->run(rest);
    return cmd::take_failure() ? 1 : 0;
  }
  size_t start = line.find_first_not_of(" \t");
  int code = backend().run_shell(std::string(line.substr(start)));
  shell_took_key = backend().shell_waits_for_key();
  return code < 0 ? 1 : code;
}

}  // namespace pc

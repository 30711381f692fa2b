// The machine settings from the environment, each checked before the machine starts: a value
// that cannot work stops the program with a message naming it, instead of becoming a default
// or failing later in the middle of a run.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/bytes.h"
#include "pc/internal/output_guard.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace pc {
namespace {

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folder_of(const std::string& file) {
  size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// A file the machine will create or append to: its folder must exist and take new files, and
// the name must not be a folder. "" when it can be written, else the reason.
std::string writable_file_problem(const std::string& file) {
  if (file.back() == '/' || is_folder(file)) return "is a folder";
  // A FIFO would hang the program at its first write, a device take what no file should.
  struct stat st;
  if (stat(file.c_str(), &st) == 0) {
    if (const char* refused = output_kind_refusal(st.st_mode)) return refused;
  }
  std::string folder = folder_of(file);
  if (!is_folder(folder)) return "no folder " + folder;
  if (access(file.c_str(), F_OK) == 0)
    return access(file.c_str(), W_OK) == 0 ? "" : strerror(EACCES);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "folder " + folder + ": " + strerror(errno);
  return "";
}

bool read_adapter(const std::string& value, Settings& s, std::string& reason) {
  static const char* const names[] = {"ega", "cga", "mono", "bw"};
  std::string wanted = value;
  for (char& c : wanted) c = ascii_lower(c);
  for (uint8_t i = 0; i < 4; ++i) {
    if (wanted == names[i]) {
      s.adapter = i;
      return true;
    }
  }
  reason = "unknown value (accepted: ega, cga, mono or bw)";
  return false;
}

bool read_printer(const std::string& value, Settings& s, std::string& reason) {
  if (value[0] == '|') {
    if (value.find_first_not_of(" \t", 1) == std::string::npos) {
      reason = "no command after |";
      return false;
    }
  } else {
    reason = writable_file_problem(value);
    if (!reason.empty()) return false;
  }
  s.printer = value;
  return true;
}

// One drive of the map: "X=/folder" (also "X:=/folder" or "X:/folder"). Gives the letter, or
// 0 with the reason.
char read_drive(const std::string& entry, std::string& reason) {
  char letter = ascii_upper(entry[0]);
  size_t root_at = entry.size() > 2 && entry[1] == ':' && entry[2] == '=' ? 3 : 2;
  if (entry.size() <= root_at || letter < 'A' || letter > 'Z' ||
      (entry[1] != '=' && entry[1] != ':')) {
    reason = "\"" + entry + "\" is not LETTER=/folder";
    return 0;
  }
  if (letter == 'C') {
    reason = "C: is always the host's / and cannot be mapped";
    return 0;
  }
  std::string root = entry.substr(root_at);
  if (!is_folder(root)) {
    reason = "drive " + std::string(1, letter) + ": no folder " + root;
    return 0;
  }
  return letter;
}

bool read_drives(const std::string& value, Settings& s, std::string& reason) {
  bool seen[26] = {};
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    std::string entry = value.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    char letter = read_drive(entry, reason);
    if (!letter) return false;
    if (seen[letter - 'A']) {
      reason = "drive " + std::string(1, letter) + ": given twice";
      return false;
    }
    seen[letter - 'A'] = true;
  }
  s.drives = value;
  return true;
}

bool read_help(const std::string& value, Settings& s, std::string& reason) {
  struct stat st;
  if (stat(value.c_str(), &st) != 0) {
    reason = strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode) || access(value.c_str(), X_OK) != 0) {
    reason = "not an executable file";
    return false;
  }
  s.help = value;
  return true;
}

bool read_output(std::string Settings::*field, const std::string& value, Settings& s,
                 std::string& reason) {
  reason = writable_file_problem(value);
  if (!reason.empty()) return false;
  s.*field = value;
  return true;
}

}  // namespace

bool settings_read(Settings& settings, std::string& error,
                   const std::function<const char*(const char*)>& lookup) {
  using Reader = bool (*)(const std::string&, Settings&, std::string&);
  static const struct {
    const char* name;
    Reader read;
  } readers[] = {
      {"TESSALY_ADAPTER", read_adapter},
      {"TESSALY_PRINTER", read_printer},
      {"TESSALY_DRIVES", read_drives},
      {"TESSALY_HELP", read_help},
      {"TESSALY_SVG", [](const std::string& v, Settings& s,
                         std::string& r) { return read_output(&Settings::svg, v, s, r); }},
      {"TESSALY_SCREENLOG",
       [](const std::string& v, Settings& s, std::string& r) {
         return read_output(&Settings::screen_log, v, s, r);
       }},
  };
  Settings s;
  for (const auto& reader : readers) {
    const char* value = lookup(reader.name);
    if (!value || !*value) continue;
    std::string reason;
    if (!reader.read(value, s, reason)) {
      error = std::string(reader.name) + "=" + value + ": " + reason;
      return false;
    }
  }
  settings = s;
  return true;
}

bool settings_from_environment(Settings& settings, std::string& error) {
  return settings_read(settings, error, [](const char* name) { return std::getenv(name); });
}

}  // namespace pc

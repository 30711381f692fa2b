// DOS names to host paths: drive letters (C: is the host's /, others come from the drive map
// setting), '\' and '/' as separators, a leading separator for the drive's root, and lookup
// without regard to case, one folder at a time, when a part does not exist as typed.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/internal/dos_internal.h"
#include "pc/machine.h"

namespace pc {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& folder, std::string_view part) {
  if (folder.empty()) return std::string(part);
  if (folder.back() == '/') return folder + std::string(part);
  return folder + "/" + std::string(part);
}

// A part with this many letters or fewer is found by trying each way of writing them (2^n
// names at most) instead of reading the folder: a program that makes thousands of new files
// in one folder (SPLIT) would otherwise read all of it for every one.
constexpr size_t max_probed_letters = 6;

char other_case(char c) { return ascii_upper(c) == c ? ascii_lower(c) : ascii_upper(c); }

// The name in folder that equals part without regard to case, found by trying every case of
// its letters; "" when none exists.
std::string probe_cases(const std::string& folder, std::string_view part,
                        const std::vector<size_t>& letters) {
  std::string name(part);
  for (uint32_t mask = 1; mask < (1u << letters.size()); ++mask) {
    for (size_t j = 0; j < letters.size(); ++j)
      name[letters[j]] = (mask >> j & 1) ? other_case(part[letters[j]]) : part[letters[j]];
    if (exists(join(folder, name))) return name;
  }
  return "";
}

// The entry of folder whose name equals part without regard to case, or "" when none does.
std::string find_ignoring_case(const std::string& folder, std::string_view part) {
  std::vector<size_t> letters;
  for (size_t i = 0; i < part.size() && letters.size() <= max_probed_letters; ++i) {
    if (ascii_is_letter(part[i])) letters.push_back(i);
  }
  if (letters.size() <= max_probed_letters) return probe_cases(folder, part, letters);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return "";
  std::string wanted(part), found;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// The root folder of a drive letter from the drive map ("D=/srv/data;E=/mnt/usb"), or "".
std::string mapped_root(char drive) {
  if (drive == 'C') return "/";
  std::string_view map = machine_settings().drives;
  while (!map.empty()) {
    size_t end = map.find(';');
    std::string_view entry = map.substr(0, end);
    if (entry.size() >= 3 && ascii_upper(entry[0]) == drive &&
        (entry[1] == '=' || entry[1] == ':')) {
      std::string_view root =
          entry.substr(entry[1] == ':' && entry.size() > 3 && entry[2] == '=' ? 3 : 2);
      if (!root.empty()) return std::string(root);
    }
    if (end == std::string_view::npos) break;
    map.remove_prefix(end + 1);
  }
  return "";
}

// The drive letter at the start of a name ("d:" is D), taken off the name; C when it names none.
char take_drive(std::string_view& rest) {
  if (rest.size() < 2 || rest[1] != ':' || !ascii_is_letter(rest[0])) return 'C';
  char drive = ascii_upper(rest[0]);
  rest.remove_prefix(2);
  return drive;
}

// The host folder a name is looked up from: the drive's root for a name that starts with a
// separator, and on a mapped drive, whose current folder is its root; on C: the host's current
// folder ("").
std::string start_folder(const std::string& root, char drive, std::string_view rest) {
  bool from_root = !rest.empty() && is_separator(rest[0]);
  return from_root || drive != 'C' ? root : "";
}

// The next part of a name (the separators before it skipped), taken off the name; empty when
// no part is left. DOS reads "NAME." as NAME, a name with an empty extension.
std::string_view take_part(std::string_view& rest) {
  while (!rest.empty() && is_separator(rest[0])) rest.remove_prefix(1);
  size_t end = 0;
  while (end < rest.size() && !is_separator(rest[end])) ++end;
  std::string_view part = rest.substr(0, end);
  rest.remove_prefix(end);
  if (part != "." && part != "..") {
    while (part.size() > 1 && part.back() == '.') part.remove_suffix(1);
  }
  return part;
}

// The host path of a name so far: found while every part up to here exists.
struct Walk {
  std::string path;
  bool found = true;
  bool parent_found = true;
  bool confined = false;  // a mapped drive: ".." never climbs above its root
  size_t depth = 0;       // parts below the root, for a confined walk
};

// On a mapped drive "." stays and ".." goes back one part, as DOS reads them, and ".." at the
// root stays there: the drive is the folder the setting names, nothing above it.
bool confined_dots(Walk& walk, std::string_view part) {
  if (!walk.confined || (part != "." && part != "..")) return false;
  if (part == ".." && walk.depth > 0) {
    walk.path.erase(walk.path.find_last_of('/'));
    if (walk.path.empty()) walk.path = "/";
    --walk.depth;
  }
  return true;
}

// Adds one part to the walk: as typed when it exists, else as the entry that matches it without
// regard to case, else as typed, and nothing after it is looked up. A missing part, or one that
// is not a folder, before the last one clears parent_found.
void add_part(Walk& walk, std::string_view part, bool last) {
  if (confined_dots(walk, part)) return;
  ++walk.depth;
  if (!walk.found) {
    walk.path = join(walk.path, part);
    return;
  }
  std::string typed = join(walk.path, part);
  if (part == "." || part == ".." || exists(typed)) {
    walk.path = typed;
  } else if (std::string match = find_ignoring_case(walk.path, part); !match.empty()) {
    walk.path = join(walk.path, match);
  } else {
    walk.path = typed;
    walk.found = false;
    if (!last) walk.parent_found = false;
  }
  if (walk.found && !last && !is_folder(walk.path)) walk.parent_found = false;
}

}  // namespace

HostName dos_map_name(const char* name) {
  HostName result;
  std::string_view rest(name ? name : "");
  result.drive = take_drive(rest);
  std::string root = mapped_root(result.drive);
  if (root.empty()) {
    result.error = err_invalid_drive;
    return result;
  }
  Walk walk{start_folder(root, result.drive, rest)};
  walk.confined = result.drive != 'C';
  for (std::string_view part = take_part(rest); !part.empty(); part = take_part(rest)) {
    bool last = rest.find_first_not_of("\\/") == std::string_view::npos;
    add_part(walk, part, last);
  }
  result.parent_found = walk.parent_found;
  result.path = walk.path.empty() ? "." : walk.path;
  return result;
}

int dos_error_of_errno(int error, const HostName& name) {
  switch (error) {
    case ENOENT: return name.parent_found ? err_file_not_found : err_path_not_found;
    case ENXIO: return err_file_not_found;  // a socket, or a FIFO no one reads
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return err_path_not_found;
    case EMFILE:
    case ENFILE: return err_too_many_files;
    case EXDEV: return err_not_same_device;
    default: return err_access_denied;
  }
}

std::string dos_host_path(const char* name) {
  HostName host = dos_map_name(name);
  return host.error ? "" : host.path;
}

}  // namespace pc

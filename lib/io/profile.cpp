// Loading and saving PROFILE1.DAT: the current folder's file first, else the root's; the loaded
// file is remembered so that a save goes back to it.
#include "lib/io/profile.h"

#include <cstring>
#include <string>

#include "lib/io/dates.h"
#include "pc/dos.h"

prof_state prof;

namespace {

constexpr const char* places[] = {"PROFILE1.DAT", "\\PROFILE1.DAT"};

// Opens the first place that opens for reading and writing (a read-only file counts as
// missing); remembers it. Returns the handle or a negative error; why then names the first
// place that is there and the host's reason it would not do ("PROFILE1.DAT: Permission denied").
int open_profile(std::string& why) {
  for (const char* name : places) {
    int fd = pc::dos_open(name, pc::open_read_write);
    if (fd >= 0) {
      prof.loaded_from = name;
      return fd;
    }
    std::string reason = pc::dos_failure_reason(name);
    if (why.empty() && !reason.empty()) why = std::string(name) + ": " + reason;
  }
  return -1;
}

bool write_back(const char* name) {
  int fd = pc::dos_open(name, pc::open_read_write);
  if (fd < 0) return false;
  bool ok = pc::dos_seek(fd, 0, pc::seek_set) == 0 &&
            pc::dos_write(fd, &prof.profile, profile_size) == profile_size;
  // The close flushes the handle's buffer: a full disk may show only here.
  if (pc::dos_close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

int prof_read(std::string& why) {
  int fd = open_profile(why);
  if (fd < 0) return -1;
  // A short file leaves the rest of the record zero, but a failed read counts as a missing
  // file: the program would run on, and setup save, settings that were never read.
  std::memset(&prof.profile, 0, sizeof prof.profile);
  bool read =
      pc::dos_seek(fd, 0, pc::seek_set) == 0 && pc::dos_read(fd, &prof.profile, profile_size) >= 0;
  pc::dos_close(fd);
  if (!read) {
    std::memset(&prof.profile, 0, sizeof prof.profile);
    why = std::string(prof.loaded_from) + ": Input/output error";
    return -1;
  }
  dt_format(prof.profile.system_date, prof.sys_date_text);
  return 0;
}

int prof_write() { return write_back(prof_file_name()) ? 0 : -1; }

const char* prof_file_name() { return prof.loaded_from ? prof.loaded_from : places[0]; }

void prof_reset() { prof = {}; }

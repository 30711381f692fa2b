// Loading and saving PROFILE1.DAT: the current folder's file first, else the root's; the loaded
// file is remembered so that a save goes back to it.
#include "lib/io/profile.h"

#include <cstring>
#include <string>

#include "lib/screen/console.h"
#include "lib/io/dates.h"
#include "lib/io/print.h"
#include "lib/dialogue/prompts.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "pc/machine.h"

Profile profile;
char sys_date_text[20];

namespace {

constexpr const char* places[] = {"PROFILE1.DAT", "\\PROFILE1.DAT"};
const char* loaded_from = nullptr;

// Opens the first place that opens for reading and writing (a read-only file counts as
// missing); remembers it. Returns the handle or a negative error; why then names the first
// place that is there and the host's reason it would not do ("PROFILE1.DAT: Permission denied").
int open_profile(std::string& why) {
  for (const char* name : places) {
    int fd = pc::dos_open(name, pc::open_read_write);
    if (fd >= 0) {
      loaded_from = name;
      return fd;
    }
    std::string reason = pc::dos_failure_reason(name);
    if (why.empty() && !reason.empty()) why = std::string(name) + ": " + reason;
  }
  return -1;
}

// Ends the program for a profile that could not be opened or read; why, when there is a
// reason, goes to standard error with the message ("PROFILE1.DAT: Input/output error").
[[noreturn]] void no_profile(const std::string& why = "") {
  constexpr const char* text = "Can't open PROFILE1.DAT";
  if (!why.empty()) pc::note_failure(why);
  // With no profile read there is no terminal kind: the message goes to the PC's own screen,
  // so that it stands on line 24 rather than wherever the cursor happens to be.
  profile.terminal[0] = 'I';
  // The window programs show it in a message box, the terminal programs through
  // fatal_message; either way the start failed (status 1, the text on standard error).
  if (con_clear_form() == ClearForm::window) {
    pc::note_failure(text);
    msg_box(text);
    pc::dos_terminate(1);
  }
  fatal_message(text);
}

bool write_back(const char* name) {
  int fd = pc::dos_open(name, pc::open_read_write);
  if (fd < 0) return false;
  bool ok = pc::dos_seek(fd, 0, pc::seek_set) == 0 &&
            pc::dos_write(fd, &profile, profile_size) == profile_size;
  // The close flushes the handle's buffer: a full disk may show only here.
  if (pc::dos_close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

void prof_load() {
  std::string why;
  int fd = open_profile(why);
  if (fd < 0) no_profile(why);
  // A short file leaves the rest of the record zero, but a failed read stops the program as
  // a missing file does: it would run on, and setup save, settings that were never read.
  std::memset(&profile, 0, sizeof profile);
  bool read = pc::dos_seek(fd, 0, pc::seek_set) == 0 && pc::dos_read(fd, &profile, profile_size) >= 0;
  pc::dos_close(fd);
  if (!read) {
    std::memset(&profile, 0, sizeof profile);
    no_profile(std::string(loaded_from) + ": Input/output error");
  }
  line_no = 1;
  dt_format(profile.system_date, sys_date_text);
}

int prof_save() {
  const char* name = loaded_from ? loaded_from : places[0];
  if (write_back(name)) return 0;
  // The settings were not saved: the run fails, with the host's reason when it gave one.
  pc::note_failure("Can't write PROFILE1.DAT");
  note_host_reason(name);
  con_puts_at(1, 24, "Can't write PROFILE1.DAT ");
  ask_any_key();
  return -1;
}

void prof_reset() {
  std::memset(&profile, 0, sizeof profile);
  std::memset(sys_date_text, 0, sizeof sys_date_text);
  loaded_from = nullptr;
}

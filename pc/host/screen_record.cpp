// The screen log and the closing picture. The log is text, one entry per key wait:
//   --- screen 3: key wait ---
//   25 lines as the headless dump prints them
// and a last entry "--- screen N: end, status S ---" holding the screen the program ended on.
// Both are written aside and put in place of their files when the program ends (the log also
// when a terminating signal ends it), after the checks every output of the machine passes; a
// file that is there already must be an earlier picture or log, so that a setting that names a
// data file never replaces it.
#include "pc/host/internal/screen_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "pc/host/headless.h"
#include "pc/host/internal/aside_file.h"
#include "pc/host/screen_svg.h"
#include "pc/internal/dos_handle.h"
#include "pc/internal/output_guard.h"
#include "pc/machine.h"

namespace pc {
namespace {

AsideFile log_file;
int log_entries = 0;
int log_error = 0;  // the first errno of a failed write, reported at the end

struct Output {
  const char* setting;
  const std::string& file;
  const char* const* beginnings;  // what a file of this kind starts with
  const char* other_content;      // the refusal of a file that starts otherwise
};

const char* const picture_beginnings[] = {"<?xml", "<svg", nullptr};
const char* const log_beginnings[] = {"--- screen ", nullptr};

Output picture() {
  return {"TESSALY_SVG", machine_settings().svg, picture_beginnings,
          "is not a picture of a screen"};
}
Output screen_log() {
  return {"TESSALY_SCREENLOG", machine_settings().screen_log, log_beginnings,
          "is not a screen log"};
}

std::string failure(const Output& out, const std::string& reason) {
  return std::string(out.setting) + "=" + out.file + ": " + reason;
}

// Whether the file is missing, empty, or begins as a file of this kind does (blanks first
// allowed). Only the first bytes are read.
bool holds_own_kind(const Output& out) {
  int fd = open(out.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  char head[64] = {};
  ssize_t n = read(fd, head, sizeof head - 1);
  close(fd);
  if (n <= 0) return n == 0;
  const char* p = head;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  if (*p == '\0' && p - head == n) return true;
  for (const char* const* b = out.beginnings; *b; ++b) {
    if (std::strncmp(p, *b, std::strlen(*b)) == 0) return true;
  }
  return false;
}

// Why the file may not be replaced now, or "" when it may.
std::string refusal(const Output& out) {
  if (const char* refused = output_path_refusal(out.file.c_str())) return refused;
  if (!holds_own_kind(out)) return std::string(out.other_content) + "; left as it is";
  return "";
}

void log_entry(const char* what) {
  if (log_file.fd < 0 || log_error) return;
  char head[64];
  int len = snprintf(head, sizeof head, "--- screen %d: %s ---\n", ++log_entries, what);
  std::string entry = std::string(head, static_cast<size_t>(len)) + screen_text_utf8();
  log_error = aside_write(log_file, entry.data(), entry.size());
}

// Puts the log in place; false (noted) when it was refused or could not be written.
bool finish_log(int status) {
  Output out = screen_log();
  char what[32];
  snprintf(what, sizeof what, "end, status %d", status);
  log_entry(what);
  std::string refused = refusal(out);
  if (!refused.empty() || log_error) {
    aside_drop(log_file);
    note_failure(failure(out, refused.empty() ? strerror(log_error) : refused));
    return false;
  }
  if (int error = aside_place(log_file)) {
    note_failure(failure(out, strerror(error)));
    return false;
  }
  struct stat st;
  if (stat(out.file.c_str(), &st) == 0) file_note_used(st.st_dev, st.st_ino);  // no picture over it
  return true;
}

bool write_picture() {
  Output out = picture();
  std::string refused = refusal(out);
  if (!refused.empty()) {
    note_failure(failure(out, refused));
    return false;
  }
  AsideFile file;
  int error = aside_open(file, out.file);
  if (!error) {
    std::string svg = screen_svg();
    error = aside_write(file, svg.data(), svg.size());
    if (error) {
      aside_drop(file);
    } else {
      error = aside_place(file);
    }
  }
  if (error) note_failure(failure(out, strerror(error)));
  return error == 0;
}

}  // namespace

bool screen_record_start(std::string& error) {
  log_entries = 0;
  log_error = 0;
  aside_drop(log_file);
  for (const Output& out : {picture(), screen_log()}) {
    if (out.file.empty()) continue;
    std::string refused = refusal(out);
    if (!refused.empty()) {
      error = failure(out, refused);
      return false;
    }
  }
  if (screen_log().file.empty()) return true;
  if (int failed = aside_open(log_file, screen_log().file)) {
    error = failure(screen_log(), strerror(failed));
    return false;
  }
  return true;
}

void screen_record_wait() { log_entry("key wait"); }

void screen_record_flush_for_signal() {
  if (log_file.fd < 0 || log_error || output_path_refusal(log_file.target_c)) return;
  aside_place_for_signal(log_file);
}

bool screen_record_finish(int status) {
  bool written = true;
  if (log_file.fd >= 0) written = finish_log(status);
  if (!machine_settings().svg.empty()) written = write_picture() && written;
  return written;
}

}  // namespace pc

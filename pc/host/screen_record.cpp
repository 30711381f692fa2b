// The screen log and the closing picture. The log is text, one entry per key wait:
//   --- screen 3: key wait ---
//   25 lines as the headless dump prints them
// and a last entry "--- screen N: end, status S ---" holding the screen the program ended on.
#include "pc/host/internal/screen_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/host/headless.h"
#include "pc/host/screen_svg.h"
#include "pc/machine.h"

namespace pc {
namespace {

FILE* log_file = nullptr;
int log_entries = 0;
int log_error = 0;  // the first errno of a failed write, reported at the end

void log_entry(const char* what) {
  if (!log_file || log_error) return;
  std::string text = screen_text_utf8();
  if (fprintf(log_file, "--- screen %d: %s ---\n", ++log_entries, what) < 0 ||
      fwrite(text.data(), 1, text.size(), log_file) != text.size() || fflush(log_file) != 0)
    log_error = errno ? errno : EIO;
}

std::string failure(const char* name, const std::string& file, int err) {
  return std::string(name) + "=" + file + ": " + strerror(err);
}

int write_to(const std::string& file, const std::string& bytes) {
  FILE* f = fopen(file.c_str(), "wb");
  if (!f) return errno;
  bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int err = written ? 0 : (errno ? errno : EIO);
  if (fclose(f) != 0 && !err) err = errno;
  return err;
}

// Writes bytes to file through a temporary name beside it, so a reader never sees half a
// file. A link, device or pipe is written through instead, never replaced.
int write_replacing(const std::string& file, const std::string& bytes) {
  struct stat st;
  if (lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return write_to(file, bytes);
  std::string temporary = file + ".tmp-" + std::to_string(getpid());
  FILE* f = fopen(temporary.c_str(), "wb");
  if (!f) return errno;
  bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int err = written ? 0 : (errno ? errno : EIO);
  if (fclose(f) != 0 && !err) err = errno;
  if (!err && rename(temporary.c_str(), file.c_str()) != 0) err = errno;
  if (err) unlink(temporary.c_str());
  return err;
}

}  // namespace

bool screen_record_start(std::string& error) {
  const std::string& file = machine_settings().screen_log;
  log_entries = 0;
  log_error = 0;
  if (file.empty()) return true;
  log_file = fopen(file.c_str(), "w");
  if (!log_file) error = failure("TESSALY_SCREENLOG", file, errno);
  return log_file != nullptr;
}

void screen_record_wait() { log_entry("key wait"); }

bool screen_record_finish(int status, std::string& error) {
  if (log_file) {
    char what[32];
    snprintf(what, sizeof what, "end, status %d", status);
    log_entry(what);
    if (fclose(log_file) != 0 && !log_error) log_error = errno;
    log_file = nullptr;
    if (log_error) error = failure("TESSALY_SCREENLOG", machine_settings().screen_log, log_error);
  }
  const std::string& picture = machine_settings().svg;
  if (!picture.empty()) {
    int err = write_replacing(picture, screen_svg());
    if (err && error.empty()) error = failure("TESSALY_SVG", picture, err);
  }
  return error.empty();
}

}  // namespace pc

// The undo journal of an Auto Delete pass: every line reaches the disk (a DOS commit) before
// the deletion it notes is written, so after any end of the program the journal holds every
// deletion that reached the mail file.
#include "twinsift/journal.h"

#include <cstdio>
#include <cstring>

#include "lib/core/dates.h"
#include "lib/core/profile.h"
#include "lib/core/prompts.h"
#include "lib/mail/maillist.h"
#include "lib/mail/undo_journal.h"
#include "pc/dos.h"

namespace {

int journal_fd = -1;
bool journal_failed = false;
char journal_name[sel_size + 8];

void report(const char* text) {
  report_disk_error(text, journal_name);
  journal_failed = true;
}

// Writes the bytes and hands them to the disk; false (reported) when that failed.
bool write_line(const char* text, int len) {
  bool written = pc::dos_write(journal_fd, text, static_cast<uint32_t>(len)) == len;
  if (pc::dos_commit(journal_fd) == 0 && written) return true;
  report("Disk write error. ");
  return false;
}

// Opens the journal at its end (created when missing) for this program alone: no other file
// the program has open, under any name, can take its lines. Then the pass's header line.
bool open_journal() {
  char* name = journal_name;
  char message[sizeof journal_name + 32];
  if (!undo_journal_name(mail_ctx.sel[0], name, sizeof journal_name)) {
    report("Can't create undo file");
    return false;
  }
  int fd = pc::dos_open(name, pc::open_read_write | pc::open_deny_all);
  if (fd == -pc::err_file_not_found) {
    fd = pc::dos_create(name);
    if (fd >= 0) {
      pc::dos_close(fd);
      fd = pc::dos_open(name, pc::open_read_write | pc::open_deny_all);
    }
  }
  if (fd < 0 || pc::dos_seek(fd, 0, pc::seek_end) < 0) {
    if (fd >= 0) pc::dos_close(fd);
    std::snprintf(message, sizeof message, "Can't create undo file %s ", name);
    report(message);
    return false;
  }
  journal_fd = fd;
  char date[20];
  char header[sel_size + 40];
  int len = std::snprintf(header, sizeof header, "%s%s %s\r\n", undo_pass_tag, dt_format(prof_system_date(), date),
                          mail_ctx.sel[0]);
  return write_line(header, len);
}

}  // namespace

bool journal_note(uint16_t n, const uint8_t* rec) {
  if (journal_failed) return false;
  if (journal_fd < 0 && !open_journal()) return false;
  char line[40];
  int len = undo_entry_line(line, sizeof line, n, rec + mo_select, undo_fingerprint(rec));
  return write_line(line, len);
}

void journal_close() {
  if (journal_fd < 0) return;
  if (pc::dos_close(journal_fd) < 0 && !journal_failed) report("Disk write error. ");
  journal_fd = -1;
}

void journal_reset() {
  journal_fd = -1;
  journal_failed = false;
  journal_name[0] = '\0';
}

// The undo journal of an Auto Delete pass: its lines reach the disk before the deletions they
// note are written (the caller commits them a batch at a time), so after any end of the
// program, even a power cut, the journal holds every deletion that reached the mail file.
#include "twinsift/journal.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/dialogue/prompts.h"
#include "lib/format/undo_journal.h"
#include "lib/io/dates.h"
#include "lib/io/maillist.h"
#include "lib/io/profile.h"
#include "pc/dos.h"
#include "twinsift/state.h"

namespace {

void report(journal_state& j, const char* text) {
  report_disk_error(text, j.name);
  j.failed = true;
}

// Writes the bytes to the journal's handle; false (reported) when they could not be taken.
bool write_line(journal_state& j, const char* text, int len) {
  if (pc::dos_write(j.fd, text, static_cast<uint32_t>(len)) == len) return true;
  report(j, "Disk write error. ");
  return false;
}

// The journal's DOS name: the mail file's name as the host has it (DEMO.DAT, whatever case the
// selection used), in the selection's folder, with UND for its extension.
bool journal_name_for_mail(char* out, size_t size) {
  const char* selected = mail_ctx.mail_name;
  std::string host = pc::dos_handle_path(mail_ctx.mail_file.fd);
  size_t slash = host.rfind('/');
  if (host.empty() || slash + 1 >= host.size()) return undo_journal_name(selected, out, size);
  size_t folder = 0;
  for (size_t i = 0; selected[i]; ++i)
    if (selected[i] == '\\' || selected[i] == '/' || selected[i] == ':') folder = i + 1;
  std::string mail = std::string(selected, folder) + host.substr(slash + 1);
  return undo_journal_name(mail.c_str(), out, size);
}

// A pass line starts a line of its own: after a line cut short (a full disk, a kill) the
// journal gets its missing line end first.
bool end_cut_line(int fd) {
  int32_t length = pc::dos_seek(fd, 0, pc::seek_end);
  if (length <= 0) return length == 0;
  uint8_t last = 0;
  if (pc::dos_seek(fd, length - 1, pc::seek_set) < 0 || pc::dos_read(fd, &last, 1) != 1)
    return false;
  if (!undo_needs_line_break(last)) return true;
  return pc::dos_write(fd, "\r\n", 2) == 2;
}

// Opens the journal at its end (created when missing) for this program alone: no other file
// the program has open, under any name, can take its lines. Then the pass's line.
bool open_journal(journal_state& j) {
  char* name = j.name;
  char message[sizeof j.name + 32];
  if (!journal_name_for_mail(name, sizeof j.name)) {
    report(j, "Can't create undo file");
    return false;
  }
  int fd = pc::dos_open_always(name, pc::open_read_write | pc::open_deny_all, false);
  if (fd >= 0) j.fd = fd;
  if (fd < 0 || !end_cut_line(fd)) {
    if (fd >= 0) pc::dos_close(fd);
    j.fd = -1;
    std::snprintf(message, sizeof message, "Can't create undo file %s ", name);
    report(j, message);
    return false;
  }
  char date[20];
  char line[sel_size + 60];
  int len =
      undo_pass_line(line, sizeof line, dt_format(prof_system_date(), date), mail_ctx.mail_name);
  if (len <= 0) {
    report(j, "Disk write error. ");
    return false;
  }
  // On the host before any listing entry of the pass can be: a pass stopped at any moment
  // never lists a record as deleted without its journal.
  return write_line(j, line, len) && journal_commit(false);
}

}  // namespace

bool journal_ready() {
  journal_state& j = ts.journal;
  if (j.failed) return false;
  return j.fd >= 0 || open_journal(j);
}

bool journal_note(uint16_t n, const uint8_t* rec) {
  if (!journal_ready()) return false;
  char line[48];
  int len = undo_entry_line(line, sizeof line, n, rec + mo_select, undo_fingerprint(rec));
  return write_line(ts.journal, line, len);
}

bool journal_commit(bool to_disk) {
  journal_state& j = ts.journal;
  if (j.failed) return false;
  if (j.fd < 0) return true;
  if ((to_disk ? pc::dos_commit_to_disk(j.fd) : pc::dos_commit(j.fd)) == 0) return true;
  report(j, "Disk write error. ");
  return false;
}

void journal_claim() {
  char name[sizeof journal_state::name];
  if (journal_name_for_mail(name, sizeof name)) pc::dos_claim(name);
}

void journal_close() {
  journal_state& j = ts.journal;
  if (j.fd < 0) return;
  if (pc::dos_close(j.fd) < 0 && !j.failed) report(j, "Disk write error. ");
  j.fd = -1;
}

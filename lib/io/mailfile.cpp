// Opening the current mail list (the mail file, or a KY or KX key file and its mail file),
// stepping through its records in key or file order, and the header bar's file information.
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/format/key_files.h"
#include "lib/io/dates.h"
#include "lib/io/maillist.h"
#include "lib/io/profile.h"
#include "pc/bytes.h"
#include "pc/dos.h"

mail_context mail_ctx;

namespace {

// A text cut to fit its buffer (size bytes with the NUL).
void copy_cut(char* dst, size_t size, const char* src) {
  size_t n = std::strlen(src);
  if (n >= size) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Notes why the list is refused and which file; the host's reason for that file is taken now,
// while it still speaks of the call that failed.
int refuse(mail_open_fault& f, mail_refusal why, const char* name = "") {
  f.why = why;
  copy_cut(f.file, sizeof f.file, name);
  f.host_reason = pc::dos_failure_reason(name);
  return -1;
}

// Copies a name of at most max bytes (ending early at a NUL) into the mail file's name.
void set_mail_name(const uint8_t* name, size_t max) {
  size_t n = 0;
  while (n < max && n < sel_size - 1 && name[n] != 0) ++n;
  std::memcpy(mail_ctx.mail_name, name, n);
  mail_ctx.mail_name[n] = '\0';
}

// Closes a handle opened for reading without writing anything back: a refused or unused file
// must stay as it was.
void drop_recfile(recfile& rf) {
  if (rf.fd >= 0) pc::dos_close(rf.fd);
  rf.fd = -1;
}

void drop_key_files() {
  drop_recfile(mail_ctx.key_file);
  if (mail_ctx.kx_fd >= 0) pc::dos_close(mail_ctx.kx_fd);
  mail_ctx.kx_fd = -1;
  mail_ctx.key_kind = key_none;
}

int open_ky(const char* name, mail_open_fault& fault) {
  recfile& kf = mail_ctx.key_file;
  rf_refusal why{};
  if (rf_open(name, kf, &why) < 0)
    return refuse(fault, why == rf_missing ? mail_missing : mail_bad_key_file, name);
  uint8_t trailer[rf_max_record];
  if (kf.record_size < 2 || kf.record_size > ky_max_record || kf.record_count < 2 ||
      rf_read(trailer, kf, static_cast<uint16_t>(kf.record_count - 1)) < 0) {
    drop_recfile(kf);
    return refuse(fault, mail_bad_key_file, name);
  }
  mail_ctx.key_kind = key_ky;
  mail_ctx.key_date = kf.last_update;
  set_mail_name(trailer, kf.record_size);
  return 0;
}

int open_kx(const char* name, mail_open_fault& fault) {
  int fd = pc::dos_open(name, pc::open_read);
  if (fd < 0) return refuse(fault, mail_missing, name);
  uint8_t head[kx_header_size];
  kx_header header;
  if (pc::dos_read(fd, head, kx_header_size) == kx_header_size) header = kx_header_read(head);
  if (header.entry_len < kx_min_entry) {
    pc::dos_close(fd);
    return refuse(fault, mail_bad_key_file, name);
  }
  mail_ctx.key_kind = key_kx;
  mail_ctx.kx_fd = fd;
  mail_ctx.kx_start = kx_header_size;
  mail_ctx.kx_entry_len = header.entry_len;
  mail_ctx.key_date = header.date;
  set_mail_name(head + kx_name_at, kx_name_size);
  return 0;
}

// Reads the selection's key file, when it names one, and takes the mail file's name from it;
// else the selection is the mail file's name.
int open_key_file(mail_open_fault& fault) {
  const char* name = mail_ctx.sel[0];
  set_mail_name(reinterpret_cast<const uint8_t*>(name), sel_size - 1);
  mail_ctx.key_ext[0] = mail_ctx.sel_name[0] = '\0';
  const char* dot = std::strchr(name, '.');
  if (!dot) return 0;
  copy_cut(mail_ctx.key_ext, sizeof mail_ctx.key_ext, dot + 1);
  copy_cut(mail_ctx.sel_name, sizeof mail_ctx.sel_name, name);
  if (pc::ascii_upper(dot[1]) != 'K') return 0;
  char key_name[sel_size];
  std::memcpy(key_name, name, sel_size);
  mail_ctx.next_entry = 1;
  if (pc::ascii_upper(dot[2]) == 'Y') return open_ky(key_name, fault);
  if (pc::ascii_upper(dot[2]) == 'X') return open_kx(key_name, fault);
  return 0;
}

int read_zip_style() {
  uint8_t style = 0;
  int fd = mail_ctx.mail_file.fd;
  if (pc::dos_seek(fd, mail_header_zip_style, pc::seek_set) == mail_header_zip_style &&
      pc::dos_read(fd, &style, 1) == 1)
    mail_ctx.zip_style = style;
  else
    mail_ctx.zip_style = 0;
  return 0;
}

// The record size a file's header gives, or 0 when it cannot be read.
uint16_t header_record_size(const char* name) {
  uint8_t head[3] = {};
  int fd = pc::dos_open(name, pc::open_read);
  if (fd < 0) return 0;
  bool read = pc::dos_read(fd, head, sizeof head) == sizeof head;
  pc::dos_close(fd);
  return read ? pc::get_word(head + 1) : 0;
}

// An empty record inside the list would end every pass there, the records after it never
// seen: the file is refused as damaged, the first such record named on standard error.
int refuse_empty_records(const char* name, recfile& mf, mail_open_fault& fault) {
  uint16_t first = 0;
  uint16_t empties = rf_empty_records(mf, &first);
  if (empties == 0) return 0;
  drop_recfile(mf);
  std::snprintf(fault.detail, sizeof fault.detail,
                "%s: record %u of %u is empty (Ctrl-Z) inside the list; %u such record%s in all",
                name, first, mf.record_count - 1u, empties, empties == 1 ? "" : "s");
  return refuse(fault, mail_damaged, name);
}

int open_mail_file(mail_open_fault& fault) {
  const char* name = mail_ctx.mail_name;
  recfile& mf = mail_ctx.mail_file;
  rf_refusal why{};
  if (rf_open(name, mf, &why) < 0) {
    // A file of another record size is no mail file, whatever its length.
    if (why == rf_damaged && header_record_size(name) == mail_rec_size)
      return refuse(fault, mail_damaged, name);
    if (why != rf_missing) return refuse(fault, mail_bad_record_size, name);
    return refuse(fault, mail_missing, name);
  }
  if (mf.record_size != mail_rec_size) {
    drop_recfile(mf);
    return refuse(fault, mail_bad_record_size, name);
  }
  if (refuse_empty_records(name, mf, fault) < 0) return -1;
  return read_zip_style();
}

// The next record number from the key file; false at the end of the key.
bool next_from_key() {
  if (mail_ctx.next_entry < 1) mail_ctx.next_entry = 1;
  // The entry counter must not wrap, or a long KX file would be read again from the start.
  if (mail_ctx.next_entry == 0xFFFF) return false;
  uint8_t entry[rf_max_record];
  if (mail_ctx.key_kind == key_ky) {
    recfile& kf = mail_ctx.key_file;
    if (static_cast<int>(mail_ctx.next_entry) > kf.record_count - 2) return false;
    if (rf_read(entry, kf, mail_ctx.next_entry) < 0) return false;
  } else {
    uint64_t offset =
        mail_ctx.kx_start + static_cast<uint64_t>(mail_ctx.next_entry - 1) * mail_ctx.kx_entry_len;
    if (offset > 0x7FFFFFFF) return false;
    int32_t at = static_cast<int32_t>(offset);
    if (pc::dos_seek(mail_ctx.kx_fd, at, pc::seek_set) != at) return false;
    if (pc::dos_read(mail_ctx.kx_fd, entry, 2) != 2) return false;
  }
  ++mail_ctx.next_entry;
  mail_ctx.next_record = key_entry_record(entry);
  return true;
}

}  // namespace

int mail_open_list(mail_open_fault& fault) {
  fault = mail_open_fault{};
  sel_load();
  if (mail_ctx.sel[0][0] == '\0') return refuse(fault, mail_unselected);
  mail_ctx.key_kind = key_none;
  if (open_key_file(fault) < 0) return -1;
  if (open_mail_file(fault) < 0) {
    drop_key_files();
    return -1;
  }
  return 0;
}

namespace {

// The number of the next record in the list's order (the key moved on), or 0 at the end.
uint16_t next_number() {
  if (mail_ctx.key_kind != key_none && !next_from_key()) return 0;
  // A key entry pointing past the last record ends the list.
  if (static_cast<int>(mail_ctx.next_record) > mail_ctx.mail_file.record_count - 1) return 0;
  if (mail_ctx.next_record == 0) mail_ctx.next_record = 1;
  return mail_ctx.next_record;
}

}  // namespace

int mail_next(bool skip_deleted, mail_unpacking how) {
  mail_record& r = mail_ctx.cur;
  for (;;) {
    mail_blank(r);
    uint16_t n = next_number();
    if (n == 0 || rf_read(r.rec, mail_ctx.mail_file, n) < 0) return 0;
    ++mail_ctx.next_record;
    if (skip_deleted && mail_deleted(r.rec)) continue;
    mail_unpack(r, how);
    return 1;
  }
}

uint16_t mail_skip() {
  uint16_t n = next_number();
  if (n != 0) ++mail_ctx.next_record;
  return n;
}

int mail_get(uint16_t n, mail_unpacking how) {
  recfile& mf = mail_ctx.mail_file;
  if (n < 1 || static_cast<int>(n) > mf.record_count - 1) return -1;
  if (rf_read(mail_ctx.cur.rec, mf, n) < 0) return -1;
  mail_unpack(mail_ctx.cur, how);
  return 1;
}

const char* mail_info_label() { return mail_ctx.key_kind != key_none ? "KEY FILE: " : "FILE: "; }

const char* mail_info_line() {
  static char line[160];
  const recfile& mf = mail_ctx.mail_file;
  int mail_records = mf.record_count > 0 ? mf.record_count - 1 : 0;
  if (mail_ctx.key_kind == key_none) {
    std::snprintf(line, sizeof line, "%s / Last update %s / %u records", mail_ctx.mail_name,
                  dt_format(mf.last_update, prof.sys_date_text),
                  static_cast<unsigned>(mail_records));
    return line;
  }
  int keys = mail_ctx.key_kind == key_ky
                 ? (mail_ctx.key_file.record_count > 1 ? mail_ctx.key_file.record_count - 2 : 0)
                 : mail_records;
  std::snprintf(line, sizeof line, "%s / %s / Date %s / %u records", mail_ctx.key_ext,
                mail_ctx.mail_name, dt_format(mail_ctx.key_date, prof.sys_date_text),
                static_cast<unsigned>(keys));
  return line;
}

void mail_close_file(bool write_back) {
  if (write_back)
    rf_close(mail_ctx.mail_file);
  else
    drop_recfile(mail_ctx.mail_file);
}

void mail_reset() { mail_ctx = mail_context{}; }

// Listing and deleting the duplicates: screen lines in the list area (rows 3 to 25), printer
// entries through the page format, file entries in DUPELIST.TXT with CR LF line ends, group
// ends, the Selection Code marks, and the closing steps of a pass.
#include "twinsift/listing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lib/core/console.h"
#include "lib/core/dates.h"
#include "lib/core/prompts.h"
#include "lib/core/print.h"
#include "lib/core/profile.h"
#include "lib/mail/maillist.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"

bool list_printer = false;
bool list_disk = false;
int list_disk_fd = -1;
int screen_lines = 0;
static bool disk_failed = false;  // the first failed write has been reported

void list_reset() {
  list_printer = false;
  list_disk = false;
  list_disk_fd = -1;
  screen_lines = 0;
  disk_failed = false;
}

int list_disk_open() {
  int fd = pc::dos_create("DUPELIST.TXT");
  if (fd < 0) return -1;
  list_disk_fd = fd;
  list_disk = true;
  disk_failed = false;
  return 0;
}

// Writes text to DUPELIST.TXT, every line feed as CR LF. A failing write is reported once,
// as the record files report theirs, and the listing goes on without the file.
static void disk_write(const char* text) {
  if (!list_disk || disk_failed) return;
  char out[1024];
  uint32_t n = 0;
  for (const char* p = text; *p && n + 2 <= sizeof out; ++p) {
    if (*p == '\n') out[n++] = '\r';
    out[n++] = *p;
  }
  if (pc::dos_write(list_disk_fd, out, n) != static_cast<int32_t>(n)) {
    disk_failed = true;
    con_puts("\n\n\007Disk write error. ");
    ask_any_key();
  }
}

// Appends a formatted text to buf (size bytes in all), never past its end.
static void append(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
static void append(char* buf, size_t size, const char* format, ...) {
  size_t used = strlen(buf);
  if (used + 1 >= size) return;
  va_list args;
  va_start(args, format);
  vsnprintf(buf + used, size - used, format, args);
  va_end(args);
}

static const char* mail_name() { return mail_ctx.sel[0]; }

void list_title(list_pass pass) {
  if (!list_printer) return;
  char date[20];
  dt_format(prof_system_date(), date);
  if (pass == pass_field) {
    prn_printf("\rDUPLICATE NAME LISTING / %s\r", mail_name());
    prn_printf("%70s", date);
    prn_rule(70);
  } else {
    prn_printf("\rKEYSIFT / DUPLICATE NAME LISTING / %s\r", mail_name());
    prn_printf("%75s", date);
    prn_rule(75);
  }
  prn_putc('\n');
  msg_bar("");
}

// Lines 1 to 3 of an entry, alike in both passes but for the number on line 2.
static void entry_head(char* buf, size_t size, const dup_view& v, uint16_t rec, bool numbered,
                       uint16_t entry) {
  buf[0] = 0;
  append(buf, size, "%-7u%s, %s   %s\n", rec, v.last, v.first, v.company);
  if (numbered)
    append(buf, size, "%-7u%-34.34s%-34.34s\n", entry, v.addr1, v.addr2);
  else
    append(buf, size, "%-7s%-34.34s%-34.34s\n", "", v.addr1, v.addr2);
  append(buf, size, "%7s%s %s, %s\n", "", v.city, v.state, v.zip);
}

static void screen_line(const char* format, uint16_t number, const dup_view& v) {
  char line[100];
  snprintf(line, sizeof line, format, number, v.last, v.addr1);
  con_puts(line);
  list_count_line();
}

void list_record(const dup_view& v, uint16_t rec, uint16_t entry) {
  bool keyed = mail_ctx.key_kind != key_none;
  if (list_printer || list_disk) {
    char buf[600];
    entry_head(buf, sizeof buf, v, rec, keyed, entry);
    append(buf, sizeof buf, "%7s%-17s%-6s%s\n\n", "", v.phone, v.select, v.memo1);
    if (list_printer) prn_puts(buf);
    disk_write(buf);
  }
  screen_line("\r%-7u%-35.34s,%s\n", keyed ? entry : rec, v);
}

dup_view dup_current_view(const char* addr_key) {
  mail_record& r = mail_ctx.cur;
  return dup_view{r.last_name, r.first_name, r.address1, r.address2, addr_key,   r.company,
                  r.city,      r.state_text, r.zip_text, r.select_text, r.memo1, r.phone_text};
}

void list_key_record(uint16_t rec, uint16_t entry) {
  dup_view v = dup_current_view("");
  if (list_printer || list_disk) {
    char buf[600];
    entry_head(buf, sizeof buf, v, rec, true, entry);
    if (list_printer) {
      size_t head = strlen(buf);
      append(buf, sizeof buf, "%7s%s\n\n", "", mail_ctx.cur.phone_line);
      prn_puts(buf);
      buf[head] = 0;
    }
    append(buf, sizeof buf, "%7s%-17s%-6s%s\n\n", "", v.phone, v.select, v.memo1);
    disk_write(buf);
  }
  screen_line("%-7u%-35.34s,%s\n", rec, v);
}

void list_group_end(list_pass pass) {
  if (list_printer) {
    prn_puts(pass == pass_field ? "\n\n\n" : "\n\n");
    return;
  }
  con_puts("\n");
  list_count_line();
}

void list_count_line() {
  if (++screen_lines <= 19) return;
  if (!list_printer && !list_disk) {
    con_locate(1, 24);
    ask_any_key();
  }
  vid_fill(0, 2, 80, 23, attr_screen);
  con_locate(1, 3);
  screen_lines = 0;
}

static void mark_deleted(uint8_t* rec, char* select_text) {
  memset(rec + mo_select, '#', 4);
  memcpy(select_text, "####", 5);
}

void dup_delete_previous() {
  if (dup_prev.record == 0) return;
  mark_deleted(dup_prev.bytes, dup_prev.select);
  rf_write(dup_prev.bytes, mail_ctx.mail_file, dup_prev.record);
}

void dup_delete_current(uint16_t rec) {
  if (rec < 1 || rec >= mail_ctx.mail_file.record_count) return;
  mark_deleted(mail_ctx.cur.rec, mail_ctx.cur.select_text);
  rf_write(mail_ctx.cur.rec, mail_ctx.mail_file, rec);
}

void list_close(list_pass pass) {
  if (pass == pass_field && auto_delete && not_deleted > 0) {
    char text[48];
    snprintf(text, sizeof text, "%u near duplicates not deleted. ", not_deleted);
    msg_bar(text);
    ask_any_key();
  }
  if (list_printer) prn_page_end();
  rf_close(mail_ctx.mail_file);
  if (list_disk && list_disk_fd >= 0) {
    pc::dos_close(list_disk_fd);
    list_disk_fd = -1;
  }
}

// Listing and deleting the duplicates: screen lines in the list area (rows 3 to 25), printer
// entries through the page format, file entries in DUPELIST.TXT with CR LF line ends, group
// ends, the Selection Code marks, and the closing steps of a pass.
#include "twinsift/listing.h"

#include <climits>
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
#include "twinsift/journal.h"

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

// A failure of DUPELIST.TXT, reported once, as the record files report theirs; the listing
// goes on without the file.
static void disk_failure() {
  disk_failed = true;
  report_disk_error("Disk write error. ", "DUPELIST.TXT");
}

// Writes text to DUPELIST.TXT, every line feed as CR LF.
static void disk_write(const char* text) {
  if (!list_disk || disk_failed) return;
  char out[1024];
  uint32_t n = 0;
  for (const char* p = text; *p && n + 2 <= sizeof out; ++p) {
    if (*p == '\n') out[n++] = '\r';
    out[n++] = *p;
  }
  if (pc::dos_write(list_disk_fd, out, n) != static_cast<int32_t>(n)) disk_failure();
}

bool list_disk_commit() {
  if (!list_disk) return true;
  if (!disk_failed && pc::dos_commit(list_disk_fd) != 0) disk_failure();
  return !disk_failed;
}

// A text built in a fixed buffer, never past its end (what does not fit is dropped). The
// entries are made for every group member of a pass, so their printf formats ("%-7u",
// "%-34.34s" ...) are spelt out with these pieces.
struct text_builder {
  char* buf;
  size_t size;
  size_t len = 0;

  text_builder(char* b, size_t n) : buf(b), size(n) { buf[0] = 0; }
  void put_char(char c) {
    if (len + 1 < size) buf[len++] = c;
    buf[len] = 0;
  }
  // The characters of s up to its end, max at most, as many as fit; gives how many s had.
  int put_some(const char* s, int max) {
    // In locals, or every byte stored would make the compiler reload the members.
    char* out = buf;
    size_t at = len, room_end = size - 1;
    int n = 0;
    for (; n < max && s[n]; ++n)
      if (at < room_end) out[at++] = s[n];
    out[at] = 0;
    len = at;
    return n;
  }
  void put(const char* s) { put_some(s, INT_MAX); }
  // "%-width.cuts": at most cut characters (cut < 0: all), blanks up to width.
  void field(const char* s, int width, int cut = -1) { blanks(width - put_some(s, cut < 0 ? INT_MAX : cut)); }
  // "%-widthu".
  void number(unsigned v, int width) {
    char digits[12];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0);
    for (int i = n - 1; i >= 0; --i) put_char(digits[i]);
    blanks(width - n);
  }
  void blanks(int n) {
    size_t at = len;
    for (; n > 0 && at + 1 < size; --n) buf[at++] = ' ';
    buf[at] = 0;
    len = at;
  }
};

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

// Lines 1 to 3 of an entry, alike in both passes but for the number on line 2:
// "%-7u%s, %s   %s\n", "%-7u%-34.34s%-34.34s\n" (or "%-7s" of an empty text) and
// "%7s%s %s, %s\n".
static void entry_head(text_builder& t, const dup_view& v, uint16_t rec, bool numbered, uint16_t entry) {
  t.number(rec, 7);
  t.put(v.last);
  t.put(", ");
  t.put(v.first);
  t.put("   ");
  t.put(v.company);
  t.put("\n");
  if (numbered)
    t.number(entry, 7);
  else
    t.blanks(7);
  t.field(v.addr1, 34, 34);
  t.field(v.addr2, 34, 34);
  t.put("\n");
  t.blanks(7);
  t.put(v.city);
  t.put(" ");
  t.put(v.state);
  t.put(", ");
  t.put(v.zip);
  t.put("\n");
}

// Line 4 of a file entry (and of a field-pass printer entry): "%7s%-17s%-6s%s\n\n".
static void entry_codes(text_builder& t, const dup_view& v) {
  t.blanks(7);
  t.field(v.phone, 17);
  t.field(v.select, 6);
  t.put(v.memo1);
  t.put("\n\n");
}

// The screen line: "%-7u%-35.34s,%s\n", after a carriage return in the field pass.
static void screen_line(bool carriage_return, uint16_t number, const dup_view& v) {
  char line[100];
  text_builder t(line, sizeof line);
  if (carriage_return) t.put("\r");
  t.number(number, 7);
  t.field(v.last, 35, 34);
  t.put(",");
  t.put(v.addr1);
  t.put("\n");
  con_puts(line);
  list_count_line();
}

void list_record(const dup_view& v, uint16_t rec, uint16_t entry) {
  bool keyed = mail_ctx.key_kind != key_none;
  if (list_printer || list_disk) {
    char buf[600];
    text_builder t(buf, sizeof buf);
    entry_head(t, v, rec, keyed, entry);
    entry_codes(t, v);
    if (list_printer) prn_puts(buf);
    disk_write(buf);
  }
  screen_line(true, keyed ? entry : rec, v);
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
    text_builder t(buf, sizeof buf);
    entry_head(t, v, rec, true, entry);
    size_t head = t.len;
    if (list_printer) {  // line 4 on paper: "%7s%s\n\n" with the phone line
      t.blanks(7);
      t.put(mail_ctx.cur.phone_line);
      t.put("\n\n");
      prn_puts(buf);
      t.len = head;
      buf[head] = 0;
    }
    entry_codes(t, v);
    disk_write(buf);
  }
  screen_line(false, rec, v);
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

void list_close(list_pass pass) {
  if (pass == pass_field && auto_delete && not_deleted > 0) {
    char text[48];
    snprintf(text, sizeof text, "%u near duplicates not deleted. ", not_deleted);
    msg_bar(text);
    ask_any_key();
  }
  if (list_printer) {
    prn_page_end();
    prn_job_end();
  }
  rf_close(mail_ctx.mail_file);
  journal_close();
  if (list_disk && list_disk_fd >= 0) {
    // The listing's last part reaches the disk only now: its failure is said too.
    if (pc::dos_close(list_disk_fd) < 0 && !disk_failed) disk_failure();
    list_disk_fd = -1;
  }
}

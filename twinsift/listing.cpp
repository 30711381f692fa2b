// Listing and deleting the duplicates: screen lines in the list area (rows 3 to 25), printer
// entries through the page format, file entries in DUPELIST.TXT with CR LF line ends, group
// ends, the Selection Code marks, and the closing steps of a pass.
#include "twinsift/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/dialogue/mail_opening.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/dates.h"
#include "lib/io/dupe_entry.h"
#include "lib/io/maillist.h"
#include "lib/io/print.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "twinsift/journal.h"
#include "twinsift/state.h"

int list_disk_open() {
  int fd = pc::dos_open_always("DUPELIST.TXT", pc::open_read_write | pc::open_deny_all, true);
  if (fd < 0) return fd;
  list_state& list = ts.listing;
  list.disk_fd = fd;
  list.disk = true;
  list.disk_failed = false;
  list.disk_length = 0;
  list.last_select_at = -1;
  return 0;
}

// A failure of DUPELIST.TXT, reported once, as the record files report theirs; the listing
// goes on without the file.
static void disk_failure(list_state& list) {
  list.disk_failed = true;
  report_disk_error("Disk write error. ", "DUPELIST.TXT");
}

// Writes text to DUPELIST.TXT, every line feed as CR LF; notes where the text's byte
// select_at (the entry's Selection Code, when given) lands in the file.
static void disk_write(const char* text, size_t select_at = SIZE_MAX) {
  list_state& list = ts.listing;
  list.last_select_at = -1;
  if (!list.disk || list.disk_failed) return;
  char out[1024];
  uint32_t n = 0;
  int64_t select_in_out = -1;
  // A run of characters up to the next line feed is copied at once, as far as there is room
  // (a character needs one byte, a line feed two, and out keeps one spare).
  for (size_t i = 0; text[i] && n + 2 <= sizeof out;) {
    size_t run = std::min(std::strcspn(text + i, "\n"), sizeof out - 1 - n);
    if (select_at >= i && select_at < i + run)
      select_in_out = n + static_cast<int64_t>(select_at - i);
    std::memcpy(out + n, text + i, run);
    n += static_cast<uint32_t>(run);
    i += run;
    if (text[i] != '\n' || n + 2 > sizeof out) continue;
    if (i == select_at) select_in_out = n;
    out[n++] = '\r';
    out[n++] = '\n';
    ++i;
  }
  if (n == 0) return;
  if (pc::dos_write(list.disk_fd, out, n) != static_cast<int32_t>(n)) {
    disk_failure(list);
    return;
  }
  if (select_in_out >= 0) list.last_select_at = list.disk_length + select_in_out;
  list.disk_length += n;
}

bool list_disk_commit(bool to_disk) {
  list_state& list = ts.listing;
  if (!list.disk) return true;
  if (!list.disk_failed &&
      (to_disk ? pc::dos_commit_to_disk(list.disk_fd) : pc::dos_commit(list.disk_fd)) != 0)
    disk_failure(list);
  return !list.disk_failed;
}

int64_t list_last_select_at() { return ts.listing.last_select_at; }

void list_unmark(int64_t at, const char* select) {
  list_state& list = ts.listing;
  if (!list.disk || list.disk_failed || at < 0) return;
  char field[6];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, select, strnlen(select, 4));
  if (pc::dos_write_at(list.disk_fd, at, field, sizeof field) != static_cast<int32_t>(sizeof field))
    disk_failure(list);
}

static dupe_entry_texts entry_texts(const dup_view& v) {
  return {v.last,  v.first, v.company, v.addr1,  v.addr2, v.city,
          v.state, v.zip,   v.phone,   v.select, v.memo1};
}

static const char* mail_name() { return mail_ctx.mail_name; }

void list_title(list_pass pass) {
  if (!ts.listing.printer) return;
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

// The screen line: "%-7u%-35.34s,%s\n", after a carriage return in the field pass.
static void screen_line(bool carriage_return, uint16_t number, const dup_view& v) {
  char line[100];
  dupe_text_builder t(line, sizeof line);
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
  if (ts.listing.printer || ts.listing.disk) {
    char buf[600];
    dupe_text_builder t(buf, sizeof buf);
    dupe_entry_texts texts = entry_texts(v);
    dupe_entry_head(t, texts, rec, keyed, entry);
    size_t select_at = dupe_entry_codes(t, texts);
    if (ts.listing.printer) prn_puts(buf);
    disk_write(buf, select_at);
  }
  screen_line(true, keyed ? entry : rec, v);
}

dup_view dup_current_view() {
  mail_record& r = mail_ctx.cur;
  return dup_view{r.last_name,  r.first_name, r.address1,    r.address2, r.company,   r.city,
                  r.state_text, r.zip_text,   r.select_text, r.memo1,    r.phone_text};
}

void list_key_record(uint16_t rec, uint16_t entry) {
  dup_view v = dup_current_view();
  if (ts.listing.printer || ts.listing.disk) {
    char buf[600];
    dupe_text_builder t(buf, sizeof buf);
    dupe_entry_texts texts = entry_texts(v);
    dupe_entry_head(t, texts, rec, true, entry);
    size_t head = t.len;
    if (ts.listing.printer) {  // line 4 on paper: "%7s%s\n\n" with the phone line
      t.blanks(7);
      t.put(mail_ctx.cur.phone_line);
      t.put("\n\n");
      prn_puts(buf);
      t.len = head;
      buf[head] = 0;
    }
    size_t select_at = dupe_entry_codes(t, texts);
    disk_write(buf, select_at);
  }
  screen_line(false, rec, v);
}

void list_group_end(list_pass pass) {
  if (ts.listing.printer) {
    prn_puts(pass == pass_field ? "\n\n\n" : "\n\n");
    return;
  }
  con_puts("\n");
  list_count_line();
}

void list_count_line() {
  list_state& list = ts.listing;
  if (++list.screen_lines <= 19) return;
  if (!list.printer && !list.disk) {
    if (list.before_page_wait) list.before_page_wait();
    con_locate(1, 24);
    ask_any_key();
  }
  vid_fill(0, 2, 80, 23, vid.attr_screen);
  con_locate(1, 3);
  list.screen_lines = 0;
}

void list_close(list_pass pass) {
  list_state& list = ts.listing;
  if (pass == pass_field && ts.options.auto_delete && ts.pass.not_deleted > 0) {
    char text[48];
    snprintf(text, sizeof text, "%u near duplicates not deleted. ", ts.pass.not_deleted);
    msg_bar(text);
    ask_any_key();
  }
  if (list.printer) {
    prn_page_end();
    prn_job_end();
  }
  mail_close();
  journal_close();
  if (list.disk && list.disk_fd >= 0) {
    // The listing's last part reaches the disk only now: its failure is said too.
    if (pc::dos_close(list.disk_fd) < 0 && !list.disk_failed) disk_failure(list);
    list.disk_fd = -1;
  }
}

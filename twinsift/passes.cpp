// The two passes of the duplicate finder: the field pass over the unpacked mail records in key
// or file order, each compared with the record before it, and the zip-key pass over the
// entries of a KYZ key file, compared on their 12 key bytes.
#include "twinsift/passes.h"

#include <cstdio>
#include <cstring>

#include "lib/dialogue/mail_opening.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/io/maillist.h"
#include "lib/screen/console.h"
#include "lib/screen/windows.h"
#include "pc/bytes.h"
#include "twinsift/deleting.h"
#include "twinsift/listing.h"
#include "twinsift/name_digest.h"
#include "twinsift/state.h"

// The Last Name digests of a sieving pass: made anew at its start, so they are the pass's
// scratch rather than state to reset (and 64 KB that a pass in file order never touches).
static name_digests digests;

static void note_numbers(dup_pass_state& pass) {
  pass.cur_record = static_cast<uint16_t>(mail_ctx.next_record - 1);
  pass.cur_entry = static_cast<uint16_t>(mail_ctx.next_entry - 1);
  pass.cur_complete = false;
}

// The texts of r into the snapshot: those the pass compares, and with all the rest as well.
// They have the sizes of the record's, so whole buffers are copied.
static void snapshot_texts(dup_snapshot& s, const mail_record& r, bool all) {
  static_assert(sizeof s.bytes == sizeof r.rec && sizeof s.last == sizeof r.last_name &&
                sizeof s.zip == sizeof r.zip_text && sizeof s.phone == sizeof r.phone_text &&
                sizeof s.state == sizeof r.state_text && sizeof s.select == sizeof r.select_text);
  memcpy(s.last, r.last_name, sizeof s.last);
  memcpy(s.first, r.first_name, sizeof s.first);
  memcpy(s.addr1, r.address1, sizeof s.addr1);
  memcpy(s.company, r.company, sizeof s.company);
  memcpy(s.zip, r.zip_text, sizeof s.zip);
  if (!all) return;
  memcpy(s.addr2, r.address2, sizeof s.addr2);
  memcpy(s.city, r.city, sizeof s.city);
  memcpy(s.state, r.state_text, sizeof s.state);
  memcpy(s.select, r.select_text, sizeof s.select);
  memcpy(s.memo1, r.memo1, sizeof s.memo1);
  memcpy(s.phone, r.phone_text, sizeof s.phone);
}

// The current record, its bytes as read and its texts, becomes dup_prev.
static void snapshot(dup_pass_state& pass) {
  dup_snapshot& s = pass.dup_prev;
  const mail_record& r = mail_ctx.cur;
  s.record = pass.cur_record;
  s.entry = pass.cur_entry;
  s.complete = pass.cur_complete;
  memcpy(s.bytes, r.rec, sizeof s.bytes);
  snapshot_texts(s, r, pass.cur_complete);
}

// A matched pair is picked from and listed: both records get all their texts, the previous
// one unpacked again from its bytes as read.
static void complete_pair(dup_pass_state& pass) {
  if (!pass.cur_complete) mail_unpack(mail_ctx.cur, unpack_fields);
  pass.cur_complete = true;
  if (pass.dup_prev.complete) return;
  mail_record& previous = pass.prev_unpacked;
  memcpy(previous.rec, pass.dup_prev.bytes, sizeof previous.rec);
  mail_unpack(previous, unpack_fields);
  snapshot_texts(pass.dup_prev, previous, true);
  pass.dup_prev.complete = true;
}

static void list_previous(const dup_snapshot& prev) {
  list_record(dup_view_of(prev), prev.record, prev.entry);
}

// A pair of the field pass: with Auto Delete and a match, delete one of the two (or keep
// both) and list it; otherwise list the previous record and move on.
static void dup_pair(dup_pass_state& pass, const dup_options& options, const dup_view& cur) {
  dup_snapshot& prev = pass.dup_prev;
  if (options.auto_delete && pass.matched) {
    dup_choice pick = options.dup_level == 1 ? pick_previous : dup_pick(cur, dup_view_of(prev));
    switch (pick) {
      case pick_previous: {
        dup_deletion d;
        dup_mark(d, prev.record, prev.bytes, prev.select);
        list_previous(prev);
        dup_write(d);
        snapshot(pass);
        break;
      }
      case pick_current: {
        dup_deletion d;
        dup_mark(d, pass.cur_record, mail_ctx.cur.rec, mail_ctx.cur.select_text);
        list_record(cur, pass.cur_record, pass.cur_entry);
        dup_write(d);
        break;
      }
      case pick_keep_both:
        ++pass.not_deleted;
        list_record(cur, pass.cur_record, pass.cur_entry);
        break;
    }
  } else {
    list_previous(prev);
    snapshot(pass);
  }
  if (!pass.matched) {
    pass.in_group = false;
    list_group_end(pass_field);
  }
}

// The progress counter: a carriage return, the number, and the given blanks. Written once per
// record, so formatted by hand.
static void show_progress(unsigned n, const char* blanks) {
  char text[16];
  char* p = text + 6;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n && p > text + 1);
  *--p = '\r';
  char* q = text + 6;
  while (*blanks) *q++ = *blanks++;
  *q = 0;
  con_puts(p);
}

// A key press pauses the pass until another key is pressed; what the pass has deleted so far
// is written first. Another program may have changed the list meanwhile: a sieving pass makes
// its digests again (should that fail, the ones it has still tell every record it read).
static void pause_on_key(dup_pass_state& pass) {
  if (!kbd_hit()) return;
  kbd_getkey();
  dup_flush();
  ask_any_key();
  if (pass.sieving) name_digests_make(digests);
}

// The next record of the field pass, as mail_next gives it, its numbers noted; a record the
// pass has deleted in its batch counts as deleted already (a key file may name it again).
static bool next_record(dup_pass_state& pass, mail_unpacking how) {
  pass.cur_read = true;
  while (mail_next(true, how)) {
    note_numbers(pass);
    if (!dup_pending(pass.cur_record)) return true;
  }
  return false;
}

// The same for a sieving pass, which goes on to the record without reading it: its digest
// tells a record marked deleted, and the batch and the marks written tell those this pass
// deleted.
static bool next_unread(dup_pass_state& pass) {
  pass.cur_read = false;
  while (uint16_t n = mail_skip()) {
    note_numbers(pass);
    if (digests.of[n] != 0 && !dup_pending(n) && !dup_marked(n)) return true;
  }
  mail_blank(mail_ctx.cur);  // as mail_next leaves it at the end
  return false;
}

static bool next_in_order(dup_pass_state& pass, mail_unpacking how) {
  return pass.sieving ? next_unread(pass) : next_record(pass, how);
}

// Reads record n into the current record as mail_next would have; false when it cannot be
// read (the pass ends there, as at a failed mail_next).
static bool read_record(uint16_t n, mail_unpacking how) {
  mail_blank(mail_ctx.cur);
  return mail_get(n, how) == 1;
}

// Makes dup_prev the record it names, read and snapshot as when it was the current record.
static bool read_previous(dup_pass_state& pass, mail_unpacking how) {
  uint16_t record = pass.cur_record, entry = pass.cur_entry;
  pass.cur_record = pass.dup_prev.record;
  pass.cur_entry = pass.dup_prev.entry;
  pass.cur_complete = false;
  bool read = read_record(pass.cur_record, how);
  if (read) snapshot(pass);
  pass.cur_record = record;
  pass.cur_entry = entry;
  pass.cur_complete = false;
  return read;
}

// The current record becomes dup_prev: its snapshot when it was read, else its numbers alone.
static void take_as_previous(dup_pass_state& pass) {
  pass.prev_read = pass.cur_read;
  if (pass.cur_read) {
    snapshot(pass);
    return;
  }
  pass.dup_prev.record = pass.cur_record;
  pass.dup_prev.entry = pass.cur_entry;
  pass.dup_prev.complete = false;
}

// For a sieving pass: true when the current record is passed over unread (no group is open and
// its digest and its predecessor's differ, so they cannot match). Otherwise both are read and
// false is returned; failed tells when one of them could not be read.
static bool pass_over_unread(dup_pass_state& pass, mail_unpacking how, bool& failed) {
  failed = false;
  if (pass.cur_read) return false;
  const uint8_t* digest = digests.of;
  uint16_t prev = pass.dup_prev.record;
  bool may_match = pass.cur_record != prev && digest[pass.cur_record] == digest[prev];
  if (!pass.in_group && !may_match) return true;
  if (!pass.prev_read) failed = !read_previous(pass, how);
  if (!failed) failed = !read_record(pass.cur_record, how);
  pass.cur_read = pass.prev_read = !failed;
  return false;
}

void dup_field_pass() {
  dup_pass_state& pass = ts.pass;
  const dup_options& options = ts.options;
  dup_snapshot& prev = pass.dup_prev;
  const dup_view cur = dup_current_view();
  prev.last[0] = prev.addr1[0] = prev.zip[0] = 0;
  // Every record is unpacked as far as the criterion reads it; a pair that matches gets the
  // rest of its texts.
  mail_unpacking how = dup_test_reads_last_name_only(options) ? unpack_last : unpack_leading;
  list_title(pass_field);
  mail_header("DUPELIST");
  con_locate(1, 3);
  bool keyed = mail_ctx.key_kind != key_none;
  pass.sieving = keyed && dup_test_needs_same_last_name(options) && name_digests_make(digests);
  if (next_in_order(pass, how)) {
    take_as_previous(pass);
    while (next_in_order(pass, how)) {
      show_progress(keyed ? pass.cur_entry : pass.cur_record, " ");
      pass.matched = false;
      bool failed = false;
      if (pass_over_unread(pass, how, failed)) {
        take_as_previous(pass);
        pause_on_key(pass);
        continue;
      }
      if (failed) break;
      // A key file that names one record twice in a row must not make it its own duplicate.
      if (pass.cur_record != prev.record && dup_test(options, cur, dup_view_of(prev))) {
        pass.matched = pass.in_group = true;
        complete_pair(pass);
      }
      if (pass.in_group)
        dup_pair(pass, options, cur);
      else
        snapshot(pass);
      pause_on_key(pass);
    }
  }
  pass.matched = false;
  if (pass.in_group) dup_pair(pass, options, cur);
  dup_flush();
  list_close(pass_field);
}

// A key entry of the zip-key pass: the mail record number and the 12 key bytes.
struct key_entry {
  uint16_t record;
  uint8_t key[12];
};

// Lists the previous entry's record: the one waiting to be deleted from its marked bytes,
// then written; any other as the file holds it.
static void list_previous_key(dup_pass_state& pass, uint16_t record, uint16_t entry) {
  dup_settle(record);
  if (pass.pending.rec && pass.pending.record == record) {
    memcpy(mail_ctx.cur.rec, pass.pending_bytes, sizeof pass.pending_bytes);
    mail_unpack(mail_ctx.cur);
    list_key_record(record, entry);
    dup_write(pass.pending);
    pass.pending = dup_deletion{};
  } else if (mail_get(record) == 1) {
    list_key_record(record, entry);
  }
}

// A pair of the zip-key pass: list the previous entry's record; with Auto Delete and a match,
// mark the current entry's record (read from the file) for deletion.
static void dup_key_pair(dup_pass_state& pass, bool auto_delete, const key_entry& prev,
                         const key_entry& cur) {
  uint16_t entry = static_cast<uint16_t>(mail_ctx.next_entry - 1);
  list_previous_key(pass, prev.record, entry);
  if (!pass.matched) {
    pass.in_group = false;
    list_group_end(pass_key);
  }
  if (!auto_delete || !pass.matched) return;
  if (cur.record == pass.group_first) return;
  dup_settle(cur.record);
  if (rf_read(pass.pending_bytes, mail_ctx.mail_file, cur.record) != 0) return;
  char select_text[5];
  dup_mark(pass.pending, cur.record, pass.pending_bytes, select_text);
}

// Reads key entry n of the KYZ file; false when it cannot be read.
static bool read_key_entry(uint16_t n, key_entry& e) {
  uint8_t rec[rf_max_record] = {};
  recfile& kf = mail_ctx.key_file;
  if (kf.record_size > sizeof rec) return false;
  if (rf_read(rec, kf, n) != 0) return false;
  e.record = pc::get_word(rec);
  memcpy(e.key, rec + 2, sizeof e.key);
  return true;
}

void dup_key_pass() {
  key_entry prev{0, {}};
  key_entry cur{0, {}};
  memset(prev.key, 0xFF, sizeof prev.key);
  bool have_prev = false;  // the first entry has no predecessor, whatever its key bytes
  dup_pass_state& pass = ts.pass;
  const bool auto_delete = ts.options.auto_delete;
  pass.pending = dup_deletion{};
  list_title(pass_key);
  mail_header("KEYSIFT");
  con_locate(1, 3);
  mail_ctx.next_entry = 0;
  recfile& kf = mail_ctx.key_file;
  for (;;) {
    ++mail_ctx.next_entry;
    if (mail_ctx.next_entry == 0 || mail_ctx.next_entry + 2 > kf.record_count) break;
    if (!read_key_entry(mail_ctx.next_entry, cur)) break;
    show_progress(mail_ctx.next_entry - 1u, "  ");
    pass.matched = false;
    if (have_prev && prev.record != cur.record && key_same(prev.key, cur.key, 12)) {
      if (!pass.in_group) pass.group_first = prev.record;
      pass.matched = pass.in_group = true;
    }
    if (pass.in_group) dup_key_pair(pass, auto_delete, prev, cur);
    prev = cur;
    have_prev = true;
  }
  show_progress(static_cast<uint16_t>(mail_ctx.next_entry - 1), "  ");
  pass.matched = false;
  if (pass.in_group) dup_key_pair(pass, auto_delete, prev, cur);
  dup_flush();
  list_close(pass_key);
}

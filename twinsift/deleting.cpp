// Deleting duplicates in batches, in the order that keeps the listing, the journal and the
// mail file in step whatever ends the program.
#include "twinsift/deleting.h"

#include <chrono>
#include <cstring>

#include "lib/dialogue/mail_opening.h"
#include "lib/io/maillist.h"
#include "twinsift/journal.h"
#include "twinsift/listing.h"
#include "twinsift/state.h"

namespace {

void set_bit(uint64_t* bits, uint16_t n, bool on) {
  uint64_t bit = uint64_t{1} << (n % 64);
  if (on)
    bits[n / 64] |= bit;
  else
    bits[n / 64] &= ~bit;
}

bool bit_of(const uint64_t* bits, uint16_t n) { return (bits[n / 64] >> (n % 64)) & 1; }

void set_pending(deletion_batch& b, uint16_t n, bool on) { set_bit(b.pending_bits, n, on); }

// The batch holds no deletion any more.
void empty_batch(deletion_batch& b) {
  for (int i = 0; i < b.count; ++i) set_pending(b, b.entries[i].record, false);
  b.count = 0;
}

// The deletions from the batch's from-th on are not made: their entries show their codes
// again, the batch is empty and deletions stop.
void abandon_from(deletion_batch& b, int from) {
  for (int i = from; i < b.count; ++i) list_unmark(b.entries[i].listed_at, b.entries[i].select);
  empty_batch(b);
  b.stopped = true;
}

}  // namespace

bool dup_mark(dup_deletion& d, uint16_t n, uint8_t* rec, char* select_text) {
  if (n < 1 || n >= mail_ctx.mail_file.record_count || ts.batch.stopped) return false;
  if (!journal_ready()) {
    ts.batch.stopped = true;
    return false;
  }
  d.record = n;
  d.rec = rec;
  std::memcpy(d.original, rec, sizeof d.original);
  std::memcpy(d.select, select_text, sizeof d.select);
  std::memset(rec + mo_select, '#', 4);
  std::memcpy(select_text, "####", 5);
  return true;
}

void dup_write(const dup_deletion& d) {
  if (!d.rec) return;
  deletion_batch& b = ts.batch;
  queued_deletion q{d.record, {}, list_last_select_at()};
  std::memcpy(q.select, d.select, sizeof q.select);
  b.entries[b.count++] = q;
  if (b.stopped || !journal_note(d.record, d.original)) {
    // The journal's handle may have lost earlier lines of the batch with this one.
    abandon_from(b, 0);
    return;
  }
  set_pending(b, d.record, true);
  auto now = std::chrono::steady_clock::now();
  if (b.count == 1) b.started = now;
  if (b.count == batch_capacity || now - b.started >= batch_age) dup_flush();
}

void dup_flush() {
  deletion_batch& b = ts.batch;
  if (b.count == 0) return;
  bool on_disk = list_disk_commit(false) && journal_commit(false) && list_disk_commit(true) &&
                 journal_commit(true);
  if (!on_disk || mail_changed_outside()) {
    abandon_from(b, 0);
    return;
  }
  static const char mark[4] = {'#', '#', '#', '#'};
  for (int i = 0; i < b.count; ++i) {
    if (rf_write_part(mail_ctx.mail_file, b.entries[i].record, mo_select, mark, sizeof mark) != 0) {
      abandon_from(b, i);
      return;
    }
    set_bit(b.marked_bits, b.entries[i].record, true);
  }
  empty_batch(b);
}

bool dup_pending(uint16_t n) { return bit_of(ts.batch.pending_bits, n); }

bool dup_marked(uint16_t n) { return bit_of(ts.batch.marked_bits, n); }

void dup_settle(uint16_t n) {
  if (dup_pending(n)) dup_flush();
}

// Deleting duplicates in batches, in the order that keeps the listing, the journal and the
// mail file in step whatever ends the program.
#include "twinsift/deleting.h"

#include <chrono>
#include <cstring>

#include "lib/dialogue/mail_opening.h"
#include "lib/io/maillist.h"
#include "twinsift/journal.h"
#include "twinsift/listing.h"

namespace {

// A deletion in the batch: its record, its Selection Code text before the mark, and where its
// entry's Selection Code lies in DUPELIST.TXT (-1: not listed in a file).
struct queued_deletion {
  uint16_t record;
  char select[5];
  int64_t listed_at;
};

// A batch holds the deletions of many windows of records: the flushes to the disk cost far
// more than the marks, so a batch is written when it is full, when the program waits, or
// once its first deletion has waited batch_age (a slow pass, a busy machine, still puts its
// deletions on the disk every so often).
constexpr int batch_capacity = 1024;
constexpr std::chrono::milliseconds batch_age{50};
std::chrono::steady_clock::time_point batch_started;
queued_deletion batch[batch_capacity];
int batch_count = 0;
uint64_t pending_bits[65536 / 64];  // the records in the batch
bool stopped = false;               // no more deletions this pass

void set_pending(uint16_t n, bool on) {
  uint64_t bit = uint64_t{1} << (n % 64);
  if (on)
    pending_bits[n / 64] |= bit;
  else
    pending_bits[n / 64] &= ~bit;
}

// The deletions from the batch's from-th on are not made: their entries show their codes
// again, the batch is empty and deletions stop.
void abandon_from(int from) {
  for (int i = from; i < batch_count; ++i) list_unmark(batch[i].listed_at, batch[i].select);
  for (int i = 0; i < batch_count; ++i) set_pending(batch[i].record, false);
  batch_count = 0;
  stopped = true;
}

}  // namespace

bool dup_mark(dup_deletion& d, uint16_t n, uint8_t* rec, char* select_text) {
  if (n < 1 || n >= mail_ctx.mail_file.record_count || stopped) return false;
  if (!journal_ready()) {
    stopped = true;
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
  queued_deletion q{d.record, {}, list_last_select_at()};
  std::memcpy(q.select, d.select, sizeof q.select);
  batch[batch_count++] = q;
  if (stopped || !journal_note(d.record, d.original)) {
    // The journal's handle may have lost earlier lines of the batch with this one.
    abandon_from(0);
    return;
  }
  set_pending(d.record, true);
  auto now = std::chrono::steady_clock::now();
  if (batch_count == 1) batch_started = now;
  if (batch_count == batch_capacity || now - batch_started >= batch_age) dup_flush();
}

void dup_flush() {
  if (batch_count == 0) return;
  bool on_disk = list_disk_commit(false) && journal_commit(false) && list_disk_commit(true) && journal_commit(true);
  if (!on_disk || mail_changed_outside()) {
    abandon_from(0);
    return;
  }
  static const char mark[4] = {'#', '#', '#', '#'};
  for (int i = 0; i < batch_count; ++i) {
    if (rf_write_part(mail_ctx.mail_file, batch[i].record, mo_select, mark, sizeof mark) != 0) {
      abandon_from(i);
      return;
    }
  }
  for (int i = 0; i < batch_count; ++i) set_pending(batch[i].record, false);
  batch_count = 0;
}

bool dup_pending(uint16_t n) { return (pending_bits[n / 64] >> (n % 64)) & 1; }

void dup_settle(uint16_t n) {
  if (dup_pending(n)) dup_flush();
}

void dup_batch_reset() {
  batch_count = 0;
  std::memset(pending_bits, 0, sizeof pending_bits);
  stopped = false;
}

// Deleting a duplicate in the order that keeps the listing, the journal and the mail file in
// step whatever ends the program.
#include "twinsift/deleting.h"

#include <cstring>

#include "lib/mail/maillist.h"
#include "twinsift/journal.h"
#include "twinsift/listing.h"

bool dup_mark(dup_deletion& d, uint16_t n, uint8_t* rec, char* select_text) {
  if (n < 1 || n >= mail_ctx.mail_file.record_count) return false;
  d.record = n;
  d.rec = rec;
  std::memcpy(d.original, rec, sizeof d.original);
  std::memset(rec + mo_select, '#', 4);
  std::memcpy(select_text, "####", 5);
  return true;
}

void dup_write(const dup_deletion& d) {
  if (!d.rec || !list_disk_commit() || !journal_note(d.record, d.original)) return;
  rf_write(d.rec, mail_ctx.mail_file, d.record);
}

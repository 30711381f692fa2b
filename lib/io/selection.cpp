// The selection file TSMAIL.DAT: nine 64-byte records naming the current mail list, loaded
// into the mail context (created with eight empty records when missing).

#include "lib/io/maillist.h"
#include "pc/dos.h"

namespace {
constexpr const char* sel_file_name = "TSMAIL.DAT";

// A fresh selection file holds records 1 to 8 of zeros: no mail file selected.
int create_selection(recfile& f) {
  if (rf_create(sel_file_name, f, sel_record_size) < 0) return -1;
  uint8_t zero[sel_record_size] = {};
  for (uint16_t n = 1; n <= sel_fresh_records; ++n) rf_write(zero, f, n);
  return 0;
}

bool file_exists(const char* name) {
  int fd = pc::dos_open(name, pc::open_read);
  if (fd < 0) return false;
  pc::dos_close(fd);
  return true;
}
}  // namespace

int sel_load() {
  static recfile f;
  rf_refusal why{};
  if (rf_open(sel_file_name, f, &why) < 0) {
    // Only a missing selection is created; a damaged one is no selection, left as it is for
    // the main program to mend.
    if (why != rf_missing || file_exists(sel_file_name) || create_selection(f) < 0) return -1;
  }
  uint8_t record[rf_max_record];
  for (uint16_t n = 1; n <= sel_records; ++n) {
    if (rf_read(record, f, n) == 0) sel_record_read(record, f.record_size, mail_ctx.sel[n - 1]);
  }
  rf_close(f);
  return 1;
}

// Deleting duplicates in batches: each deletion's record is marked "####" in memory and
// listed, its journal line noted; the batch's listing entries and journal lines then go to
// the disk (one write and one flush each), and only then the batch's marks, four bytes a
// record. So after any end of the program, even a power cut, every record marked in the file
// is in DUPELIST.TXT and in the journal, at the cost of a flush a batch, not a record.
#pragma once
#include <chrono>
#include <cstdint>

// A deletion under way: the record's number, its bytes as they are to be written (the
// caller's buffer, marked) and as they were, and its Selection Code text before the mark.
struct dup_deletion {
  uint16_t record = 0;
  uint8_t* rec = nullptr;
  uint8_t original[256];
  char select[5];
};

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
struct deletion_batch {
  std::chrono::steady_clock::time_point started;  // when its first deletion joined
  queued_deletion entries[batch_capacity] = {};
  int count = 0;
  uint64_t pending_bits[65536 / 64] = {};  // the records in the batch
  uint64_t marked_bits[65536 / 64] = {};   // the records whose marks this pass has written
  bool stopped = false;                    // no more deletions this pass
};

// Marks mail record n, held in rec (256 bytes), as deleted: rec and its select_text (5 bytes)
// get "####". False, and nothing marked, when n names no mail record, or when deletions have
// stopped: the journal cannot take them, or a write failed, or another program changed the
// mail file. The journal is opened (its pass line on the host) before the first mark.
bool dup_mark(dup_deletion& d, uint16_t n, uint8_t* rec, char* select_text);

// After the record's entry is listed (the last entry written): its journal line is noted and
// the deletion joins the batch, which is written when full or old. A deletion whose line the
// journal could not take is not made, and its entry shows its Selection Code again.
void dup_write(const dup_deletion& d);

// Writes the batch: DUPELIST.TXT's entries, then the journal's lines, each handed to the host
// and flushed to the disk, then (unless another program changed the mail file) each record's
// mark. When any of them fails, no further mark is written, the entries of the deletions not
// made show their Selection Codes again, and deletions stop; each failure is reported where it
// happens. Called before every wait for a key and at the end of the pass.
void dup_flush();

// Whether record n is marked in the batch but not yet written (a reader of the file sees it
// as it was).
bool dup_pending(uint16_t n);

// Whether this pass has written record n's mark to the file: a reader sees it as deleted.
bool dup_marked(uint16_t n);

// Writes the batch first when it holds record n: the file then shows n as deleted.
void dup_settle(uint16_t n);

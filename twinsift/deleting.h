// Deleting a duplicate: its four Selection Code bytes marked "####", its entry listed, then
// the listing and the undo journal on the disk, and only then the record written. So after
// any end of the program every record marked in the file is in DUPELIST.TXT and the journal.
#pragma once
#include <cstdint>

// A deletion under way: the record's number, its bytes as they are to be written (the
// caller's buffer, marked) and as they were.
struct dup_deletion {
  uint16_t record = 0;
  uint8_t* rec = nullptr;
  uint8_t original[256];
};

// Marks mail record n, held in rec (256 bytes), as deleted: rec and its select_text (5 bytes)
// get "####". False, and nothing marked, when n names no mail record.
bool dup_mark(dup_deletion& d, uint16_t n, uint8_t* rec, char* select_text);

// After the record's entry is listed: the listing and the journal line go to the disk, then
// the record is written. When either of the first two fails nothing is written (each failure
// is reported where it happens); so is a failed write of the record.
void dup_write(const dup_deletion& d);

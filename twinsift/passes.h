// The two passes of the duplicate finder over the open mail list.
#pragma once
#include <cstdint>

#include "lib/io/maillist.h"
#include "twinsift/deleting.h"
#include "twinsift/dup.h"

// The state of a pass.
struct dup_pass_state {
  dup_snapshot dup_prev = {};  // the previous record
  bool matched = false;        // the current record matched dup_prev
  bool in_group = false;       // a group is open
  uint16_t not_deleted = 0;    // near duplicates kept in this pass

  // The current record's numbers, noted after each mail_next, and whether all its texts are
  // unpacked: the field pass unpacks only what it compares until a record matches.
  uint16_t cur_record = 0;
  uint16_t cur_entry = 0;
  bool cur_complete = false;
  mail_record prev_unpacked;  // where dup_prev's bytes are unpacked again once it matches

  // In key order, with a criterion that needs agreeing Last Names, the pass sieves: a record
  // is read only when its digest and its neighbour's agree or a group is open. cur_read and
  // prev_read tell whether the current record and dup_prev hold the records' bytes and texts.
  bool sieving = false;
  bool cur_read = false;
  bool prev_read = false;

  // The record kept in the open group of the zip-key pass (its first member): a key file
  // that names it again further on must not get it deleted.
  uint16_t group_first = 0;

  // The zip-key pass deletes the current entry's record of a pair but lists it with the next
  // pair: it waits here, marked, until then.
  uint8_t pending_bytes[mail_rec_size] = {};
  dup_deletion pending;
};

// The field pass: every record not marked deleted, in key or file order, compared with the
// record before it on dup_field at dup_level; lists the groups and, with Auto Delete,
// deletes. Ends by closing the mail file and DUPELIST.TXT.
void dup_field_pass();

// The zip-key pass over the KYZ key file of the selection: consecutive entries compared on
// their 12 key bytes; with Auto Delete every member of a group but the first is deleted.
// Ends by closing the mail file and DUPELIST.TXT.
void dup_key_pass();

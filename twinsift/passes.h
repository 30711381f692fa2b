// The two passes of the duplicate finder over the open mail list.
#pragma once

#include "twinsift/dup.h"

// The field pass: every record not marked deleted, in key or file order, compared with the
// record before it on dup_field at dup_level; lists the groups and, with Auto Delete,
// deletes. Ends by closing the mail file and DUPELIST.TXT.
void dup_field_pass();

// The zip-key pass over the KYZ key file of the selection: consecutive entries compared on
// their 12 key bytes; with Auto Delete every member of a group but the first is deleted.
// Ends by closing the mail file and DUPELIST.TXT.
void dup_key_pass();

// The passes' own state (current record numbers, the zip-key pass's open group) back to start
// values; part of twinsift_reset.
void dup_pass_reset();

// A byte for every mail record, made in one sweep of the mail file, that lets the field pass
// in key order go past a record without reading it: two records whose bytes differ cannot
// agree on their Last Names (their first six characters, a-z taken as A-Z), and 0 marks a
// record the pass passes over (marked deleted). In key order every record read is a jump
// through the file, so the pass reads only the records whose neighbours may match them.
#pragma once
#include <cstdint>

struct name_digests {
  uint8_t of[65536] = {};
};

// Makes the digest of every record of the open mail file. False when the file cannot be read
// whole, or holds a record a reader would take for the end of the list: the pass then reads
// every record as it comes.
bool name_digests_make(name_digests& d);

// The digest of a Last Name as the record holds it unpacked: 1 to 255.
uint8_t name_digest_of(const char* last_name);

// What `mailtool match` writes: the groups as the listing shows their records, the CSV of
// linked pairs, and the DUPELIST.TXT entry of a record it marks deleted.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/mailtool/match.h"

namespace mailmatch {

// A mail record's texts as the mail record's unpacking builds them for the listings.
struct RecordTexts {
  char fields[10][36];  // Last Name ... Memo 4
  char name_display[100], state[3], zip[11], city_line[64], phone[14], select[5];
};
RecordTexts record_texts(const uint8_t* rec, uint8_t zip_style);

// The group listing: a line per group and a line per record (number, name, Address 1, city
// line; then "kept", or the score against the survivor and the fields that agreed).
// Written to f; false when a write failed.
bool write_groups(FILE* f, const std::string& image, const Result& r);

// "record,other,score,agree,group": every pair of records of every group, record < other.
std::string pairs_csv(const Result& r);

// The DUPELIST.TXT entry of mail record n (four lines and a blank one, CR LF ends).
std::string dupelist_entry(const uint8_t* rec, uint16_t n, uint8_t zip_style);

}  // namespace mailmatch

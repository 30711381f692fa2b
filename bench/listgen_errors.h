// Entry errors that the labelled list generator puts into copies of a person's record.
#pragma once

#include <random>
#include <string>
#include <vector>

// One row of the generated list, as the CSV holds it (UTF-8).
struct ListgenRecord {
  std::string first, last, address1, address2, city, state, zip;
};

enum class EntryError {
  typo,         // a letter replaced by a keyboard neighbour, added or left out
  transpose,    // two neighbouring letters swapped
  name_swap,    // first and last name exchanged
  missing,      // one field left empty
  house_digit,  // one digit of the house number wrong
  house_swap,   // two neighbouring digits of the house number swapped
  zip_digit,    // one digit of the ZIP wrong
  zip_swap,     // two neighbouring digits of the ZIP swapped
  line_swap,    // address lines 1 and 2 exchanged
  ocr,          // scanner confusions: 0/O, 1/l/I, 5/S, 8/B, rn/m, cl/d, vv/w
  accent,       // accents left off a name
};

constexpr int entry_error_count = 11;

const char* entry_error_name(EntryError kind);

// Whether the error can be made on this record (a ZIP swap needs two different neighbouring
// digits, a line swap a second line, an accent error an accented name).
bool entry_error_applies(EntryError kind, const ListgenRecord& record);

// Makes the error on the record; the caller has checked that it applies.
void make_entry_error(EntryError kind, ListgenRecord& record, std::mt19937_64& rng);

// The record in capitals, as lists typed with caps lock hold it.
void listgen_upper_case(ListgenRecord& record);

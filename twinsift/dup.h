// The duplicate finder's options and matching rules: which field and level the menus chose,
// the texts a rule reads, the snapshot of the previous record, and the tests that decide
// whether two neighbouring records are duplicates and which of a pair to delete.
#pragma once
#include <cstdint>

// Options chosen in the menus before the pass.
enum dup_field_kind : char {
  dup_none = 0,
  dup_zip_key = 'K',
  dup_address = 'A',
  dup_lastname = 'L',
  dup_company = 'C'
};
struct dup_options {
  char dup_field = dup_none;  // one of dup_field_kind
  int dup_level = 0;          // 1, 2 or 3 (not asked for the zip key)
  bool auto_delete = false;   // List (false) or Auto Delete (true)
};

// The texts of one record that the rules and the listing read. Views point at the current
// record's unpacked texts or at the snapshot's own copies, so comparing costs no copy.
struct dup_view {
  const char* last;
  const char* first;
  const char* addr1;
  const char* addr2;
  const char* company;
  const char* city;
  const char* state;
  const char* zip;
  const char* select;
  const char* memo1;
  const char* phone;
};

// The previous record: a snapshot of an earlier current record, bytes and texts kept apart
// from the current record so that deleting it rewrites exactly what was read.
struct dup_snapshot {
  uint16_t record;  // mail record number, 0 when there is none
  uint16_t entry;   // key entry number
  bool complete;    // all texts unpacked; else only those the pass compares
  uint8_t bytes[256];
  char last[36], first[36], addr1[36], addr2[36], company[36], city[36];
  char state[3], zip[11], select[5], memo1[36], phone[14];
};

// True when a and b agree in their first n characters, a-z folded to A-Z; a text that ends
// before n characters agrees only with a text that ends at the same place.
bool dup_same(const char* a, const char* b, int n);
// True when the n bytes agree, case ignored, NUL not special.
bool key_same(const uint8_t* a, const uint8_t* b, int n);
// The address key of Address 1 into key (5 bytes): up to three house-number digits, filled
// out with spaces, and the first character of the next word.
void dup_addr_key(const char* addr1, char* key);

// The field pass's criterion for the options' dup_field and dup_level, cur against prev.
bool dup_test(const dup_options& options, const dup_view& cur, const dup_view& prev);
// Whether that criterion reads the Last Name alone (Last name level 1).
bool dup_test_reads_last_name_only(const dup_options& options);
// Whether it holds only for records whose Last Names agree (every Last name level, and level 3
// of the others).
bool dup_test_needs_same_last_name(const dup_options& options);

// Which record of a matched pair to delete at levels 2 and 3.
enum dup_choice { pick_previous, pick_current, pick_keep_both };
dup_choice dup_pick(const dup_view& cur, const dup_view& prev);

// A view of the snapshot's texts.
dup_view dup_view_of(const dup_snapshot& s);

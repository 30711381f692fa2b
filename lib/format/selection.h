// The selection file TSMAIL.DAT as it lies on disk: a record file of 64-byte records, each the
// NUL-ended name of a mail list or key file (record 1 the current one).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int sel_record_size = 64;  // bytes of a selection record
constexpr int sel_records = 9;       // records 1 to 9 are read
constexpr int sel_fresh_records =
    8;  // a new file holds records 1 to 8, all zeros: nothing selected

// The text of a selection record of size bytes into out (sel_record_size + 1 bytes): at most
// 64 bytes taken, always NUL-ended.
void sel_record_read(const uint8_t* record, size_t size, char* out);

// A selection record holding the first 63 bytes of text (len bytes), zeros after them, so that
// a NUL always ends it.
void sel_record_write(const char* text, size_t len, uint8_t out[sel_record_size]);

// Key files as they lie on disk. A key entry is a record number (a word) followed by its key
// text. A KY key file is a record file whose records 1 to count - 2 are entries and whose last
// record holds the mail file's name. A KX key file is an 80-byte header (the mail file's name at
// byte 27, the date at 73 and the entry length at 75) followed by entries of that length.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int ky_max_record = 30;  // the largest KY record the suite reads
constexpr int kx_header_size = 80;
constexpr int kx_name_at = 27;  // the mail file's name, NUL-ended within 32 bytes
constexpr int kx_name_size = 32;
constexpr int kx_min_entry = 2;  // an entry holds at least its record number

// The words of a KX header.
struct kx_header {
  uint16_t date = 0;       // day number
  uint16_t entry_len = 0;  // bytes of each entry
};

kx_header kx_header_read(const uint8_t in[kx_header_size]);
// Writes the header's words and the mail file's name (its first 31 bytes of len) into out,
// which the caller has zeroed or filled with what the other header bytes hold.
void kx_header_write(const kx_header& h, const char* name, size_t len, uint8_t out[kx_header_size]);

// The record number of a key entry.
uint16_t key_entry_record(const uint8_t* entry);
// An entry of size bytes: the record number (when size has room for it) and the key text
// (key_len bytes), cut or blank-padded to the rest.
void key_entry_write(uint16_t record, const char* key, size_t key_len, uint8_t* out, size_t size);

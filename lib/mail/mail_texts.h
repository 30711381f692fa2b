// The mail record's layout and the pure pieces of its listing texts: the fixed fields'
// offsets, one packed text field unpacked, the phone and ZIP texts. Header only and free of
// the PC, so the tools beside the suite format a record exactly as the listings do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pc/bytes.h"

// ---- the mail record ----
constexpr int mail_rec_size = 256;
constexpr int mail_text_area = 200;     // the ten packed text fields live in bytes 0-199
constexpr int mail_field_size = 36;     // an unpacked text field, NUL included
constexpr int mail_field_max = 34;      // characters a field may hold (City: 18)
constexpr int mail_city_max = 18;
constexpr int mail_length_bias = 40;    // a length byte is 40 + the number of characters

// Offsets of the fixed fields of a mail record.
enum mail_offset : int {
  mo_state = 200,        // 2
  mo_zip = 202,          // 5 (foreign postal codes: 9, to 210)
  mo_zip_ext = 207,      // 4
  mo_phone_area = 211,   // 3
  mo_phone_exch = 214,   // 3
  mo_phone_num = 217,    // 4
  mo_fax_area = 221,     // 3
  mo_fax_exch = 224,     // 3
  mo_fax_num = 227,      // 4
  mo_gender = 231,       // 1
  mo_country = 232,      // 3
  mo_title = 235,        // 2
  mo_select = 237,       // 4; a first "#" marks the record deleted
  mo_date = 250,         // word: day number, 0 for none
};

// Order of the ten packed text fields.
enum mail_field : int {
  mf_last, mf_first, mf_company, mf_address1, mf_address2, mf_city,
  mf_memo1, mf_memo2, mf_memo3, mf_memo4, mf_count
};

// Builds a text in a fixed buffer, never past its end, the way the listing formats would:
// fixed() is "%w.ws" (right-justified) or "%-w.ws" (left), taking at most w bytes of a field
// and stopping at a NUL in it. Formatting by hand keeps each record's texts cheap; a pass
// builds them for every record of the list.
struct mail_text_out {
  char* p;
  char* last;  // room for the NUL
  mail_text_out(char* buf, size_t size) : p(buf), last(buf + size - 1) { *p = '\0'; }
  ~mail_text_out() { *p = '\0'; }
  mail_text_out& ch(char c) {
    if (p < last) *p++ = c;
    return *this;
  }
  mail_text_out& str(const char* s) {
    while (*s) ch(*s++);
    return *this;
  }
  mail_text_out& pad(int n) {
    while (n-- > 0) ch(' ');
    return *this;
  }
  mail_text_out& fixed(const uint8_t* field, int width, bool left = false) {
    int n = 0;
    while (n < width && field[n] != 0) ++n;
    if (!left) pad(width - n);
    for (int i = 0; i < n; ++i) ch(static_cast<char>(field[i]));
    if (left) pad(width - n);
    return *this;
  }
};

// Reads one packed text field from the text area rec (200 bytes) at pos into dest (36 bytes):
// NUL-terminated, trailing blanks removed. pos moves behind the characters of the field.
// Returns the length of dest.
inline int mail_text_field(char* dest, const uint8_t* rec, int& pos) {
  dest[0] = '\0';
  if (pos < 0 || pos >= mail_text_area) return 0;
  uint8_t count = static_cast<uint8_t>(rec[pos] - mail_length_bias);
  if (count > 80) count = 80;
  int p = pos + 1;
  // A length running past the text area is cut at its end; a field longer than its buffer
  // keeps its first 35 characters, and the position still moves past all of them so the
  // fields after it stay in step.
  int end = p + count < mail_text_area ? p + count : mail_text_area;
  int kept = 0;
  for (int keep_end = (end < p + mail_field_size - 1 ? end : p + mail_field_size - 1); p < keep_end && rec[p] >= 32; ++p)
    dest[kept++] = static_cast<char>(rec[p]);
  while (p < end && rec[p] >= 32) ++p;
  dest[kept] = '\0';
  while (kept > 0 && dest[kept - 1] == ' ') dest[--kept] = '\0';  // trailing blanks go
  pos = p;
  return kept;
}

// Phone or fax number formatted from area code, exchange and number (3, 3 and 4 bytes) into
// out (14 bytes).
inline void mail_phone_format(char* out, const uint8_t* area, const uint8_t* exch, const uint8_t* num) {
  mail_text_out t(out, 14);
  if (!pc::ascii_is_digit(exch[0]))
    t.fixed(area, 3).fixed(exch, 3).fixed(num, 4);                    // "%3.3s%3.3s%4.4s"
  else if (pc::ascii_is_digit(area[0]))
    t.ch('(').fixed(area, 3).ch(')').fixed(exch, 3).ch('-').fixed(num, 4);  // "(%3.3s)%3.3s-%4.4s"
  else
    t.fixed(area, 3).ch('/').fixed(exch, 3).ch('-').fixed(num, 4);    // "%3.3s/%3.3s-%4.4s"
}

// The ZIP text of a record copy into out: with foreign postal codes (zip_style 2) "%-9.9s" of
// its nine bytes, else "%5.5s" of the ZIP and "-%4.4s" of the extension when that starts with
// a digit; when it does not, the copy's four extension bytes are set to blanks.
inline void mail_zip_format(char* out, size_t size, uint8_t* copy, uint8_t zip_style) {
  mail_text_out zip(out, size);
  if (zip_style == 2) {
    zip.fixed(copy + mo_zip, 9, true);
    return;
  }
  zip.fixed(copy + mo_zip, 5);
  if (pc::ascii_is_digit(copy[mo_zip_ext]))
    zip.ch('-').fixed(copy + mo_zip_ext, 4);
  else
    std::memset(copy + mo_zip_ext, ' ', 4);
}

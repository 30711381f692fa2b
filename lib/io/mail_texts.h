// The pure pieces of a mail record's listing texts: the bounded text builder, the phone and ZIP
// texts. Header only and free of the PC, so the tools beside the suite format a record exactly
// as the listings do; the record's layout itself is lib/format's.
#pragma once
#include "lib/io/io_layer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lib/format/mail_record.h"
#include "pc/bytes.h"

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

// Phone or fax number formatted from area code, exchange and number (3, 3 and 4 bytes) into
// out (14 bytes).
inline void mail_phone_format(char* out, const uint8_t* area, const uint8_t* exch,
                              const uint8_t* num) {
  mail_text_out t(out, 14);
  if (!pc::ascii_is_digit(exch[0]))
    t.fixed(area, 3).fixed(exch, 3).fixed(num, 4);  // "%3.3s%3.3s%4.4s"
  else if (pc::ascii_is_digit(area[0]))
    t.ch('(').fixed(area, 3).ch(')').fixed(exch, 3).ch('-').fixed(num, 4);  // "(%3.3s)%3.3s-%4.4s"
  else
    t.fixed(area, 3).ch('/').fixed(exch, 3).ch('-').fixed(num, 4);  // "%3.3s/%3.3s-%4.4s"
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

// The four-line entry that lists a duplicate in DUPELIST.TXT and on paper:
//   "%-7u%s, %s   %s\n"                      record number, Last Name, First Name, Company
//   "%-7u%-34.34s%-34.34s\n" (or "%-7s" of "") key entry number, Address 1, Address 2
//   "%7s%s %s, %s\n"                          City, state text, ZIP text
//   "%7s%-17s%-6s%s\n\n"                      phone text, Selection Code text, Memo 1
// Pure text building, header only: twinsift's listing and mailtool's near matches write the
// same entries.
#pragma once
#include "lib/io/io_layer.h"

#include <climits>
#include <cstddef>
#include <cstdint>

// The texts of a record that its entry shows, as the mail record's unpacking builds them.
struct dupe_entry_texts {
  const char *last, *first, *company, *addr1, *addr2, *city, *state, *zip, *phone, *select, *memo1;
};

// A text built in a fixed buffer, never past its end (what does not fit is dropped). The
// entries are made for every group member of a pass, so their printf formats ("%-7u",
// "%-34.34s" ...) are spelt out with these pieces.
struct dupe_text_builder {
  char* buf;
  size_t size;
  size_t len = 0;

  dupe_text_builder(char* b, size_t n) : buf(b), size(n) { buf[0] = 0; }
  void put_char(char c) {
    if (len + 1 < size) buf[len++] = c;
    buf[len] = 0;
  }
  // The characters of s up to its end, max at most, as many as fit; gives how many s had.
  int put_some(const char* s, int max) {
    // In locals, or every byte stored would make the compiler reload the members.
    char* out = buf;
    size_t at = len, room_end = size - 1;
    int n = 0;
    for (; n < max && s[n]; ++n)
      if (at < room_end) out[at++] = s[n];
    out[at] = 0;
    len = at;
    return n;
  }
  void put(const char* s) { put_some(s, INT_MAX); }
  // "%-width.cuts": at most cut characters (cut < 0: all), blanks up to width.
  void field(const char* s, int width, int cut = -1) {
    blanks(width - put_some(s, cut < 0 ? INT_MAX : cut));
  }
  // "%-widthu".
  void number(unsigned v, int width) {
    char digits[12];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0);
    for (int i = n - 1; i >= 0; --i) put_char(digits[i]);
    blanks(width - n);
  }
  void blanks(int n) {
    size_t at = len;
    for (; n > 0 && at + 1 < size; --n) buf[at++] = ' ';
    buf[at] = 0;
    len = at;
  }
};

// Lines 1 to 3 of an entry, alike in both passes but for the number on line 2:
// "%-7u%s, %s   %s\n", "%-7u%-34.34s%-34.34s\n" (or "%-7s" of an empty text) and
// "%7s%s %s, %s\n".
inline void dupe_entry_head(dupe_text_builder& t, const dupe_entry_texts& v, uint16_t rec,
                            bool numbered, uint16_t entry) {
  t.number(rec, 7);
  t.put(v.last);
  t.put(", ");
  t.put(v.first);
  t.put("   ");
  t.put(v.company);
  t.put("\n");
  if (numbered)
    t.number(entry, 7);
  else
    t.blanks(7);
  t.field(v.addr1, 34, 34);
  t.field(v.addr2, 34, 34);
  t.put("\n");
  t.blanks(7);
  t.put(v.city);
  t.put(" ");
  t.put(v.state);
  t.put(", ");
  t.put(v.zip);
  t.put("\n");
}

// Line 4 of a file entry (and of a field-pass printer entry): "%7s%-17s%-6s%s\n\n". Gives
// where the Selection Code went in the text.
inline size_t dupe_entry_codes(dupe_text_builder& t, const dupe_entry_texts& v) {
  t.blanks(7);
  t.field(v.phone, 17);
  size_t select_at = t.len;
  t.field(v.select, 6);
  t.put(v.memo1);
  t.put("\n\n");
  return select_at;
}

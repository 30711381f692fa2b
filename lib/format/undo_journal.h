// The undo journal of Auto Delete: a plain text file beside the mail file (DEMO.UND for
// DEMO.DAT), CR LF line ends. Each pass that deletes appends a pass line, then one line per
// deletion, written to the disk before the record itself:
//
//   TWINSIFT PASS 15 JAN 88 DEMO.DAT 1a2b3c4d
//   17 41423132 8c0e33a1 5d3a0b1c
//
// the record number, its four Selection Code bytes before the deletion (hex) and a CRC-32 of
// the record with those four bytes zeroed (hex), so that an undo never touches a record that
// has changed since, or a list that has been replaced. Every line ends in its seal: a blank
// and the CRC-32 of all the text before that blank (8 lowercase hex digits), so that a line
// cut or damaged anywhere is known. Journals written before the seal have lines without it.
// Lines are made only by the functions here. Header-only: twinsift and mailtool write the
// journal, mailtool reads it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/format/crc32.h"
#include "lib/format/mail_record.h"

constexpr char undo_pass_tag[] = "TWINSIFT PASS ";  // starts every pass line
constexpr int undo_select_at = mo_select;  // the Selection Code's four bytes in a mail record
constexpr int undo_record_size = mail_rec_size;

// The journal's name for a mail file's name: its extension replaced by UND (added when it has
// none), folders kept. out holds size bytes; false when the name does not fit.
inline bool undo_journal_name(const char* mail, char* out, size_t size) {
  const char* base = mail;
  for (const char* p = mail; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  const char* dot = std::strrchr(base, '.');
  size_t stem = dot ? static_cast<size_t>(dot - mail) : std::strlen(mail);
  if (stem + 5 > size) return false;
  std::memcpy(out, mail, stem);
  std::memcpy(out + stem, ".UND", 5);
  return true;
}

// The fingerprint of a mail record: CRC-32 of its 256 bytes with the Selection Code zeroed,
// the same before and after a deletion or an undo.
inline uint32_t undo_fingerprint(const uint8_t* rec) {
  static const uint8_t zero[4] = {};
  uint32_t crc = crc32_update(0, rec, undo_select_at);
  crc = crc32_update(crc, zero, 4);
  return crc32_update(crc, rec + undo_select_at + 4, undo_record_size - undo_select_at - 4);
}

// ---- writing ----

// The seal of a line's text: the CRC-32 of its len bytes.
inline uint32_t undo_seal(const char* text, size_t len) {
  return crc32_update(0, reinterpret_cast<const uint8_t*>(text), len);
}

// v as digits lowercase hex digits at out (no NUL); the end. A pass writes a line for each
// deletion, so its numbers are formatted by hand.
inline char* undo_put_hex(char* out, uint32_t v, int digits) {
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[i] = "0123456789abcdef"[v & 15];
  return out + digits;
}

// The len bytes of text already at out get their seal and CR LF (out holds at least len + 12
// bytes); the line's length.
inline int undo_seal_in_place(char* out, size_t len) {
  char* p = out + len;
  *p++ = ' ';
  p = undo_put_hex(p, undo_seal(out, len), 8);
  *p++ = '\r';
  *p++ = '\n';
  *p = '\0';
  return static_cast<int>(len + 11);
}

// The text (no line end) with its seal and CR LF into out (size bytes); its length, or 0 (out
// emptied) when it does not fit.
inline int undo_sealed_line(char* out, size_t size, const char* text) {
  size_t len = std::strlen(text);
  if (size == 0 || len + 12 > size) {
    if (size > 0) out[0] = '\0';
    return 0;
  }
  std::memmove(out, text, len);
  return undo_seal_in_place(out, len);
}

// A pass's first line: "TWINSIFT PASS <date> <mail file name> <seal>" and CR LF, into out
// (at least 100 bytes for any date and name the suite uses); its length, 0 when it does not fit.
inline int undo_pass_line(char* out, size_t size, const char* date, const char* mail_name) {
  char text[160];
  int n = std::snprintf(text, sizeof text, "%s%s %s", undo_pass_tag, date, mail_name);
  if (n >= 0 && static_cast<size_t>(n) < sizeof text) return undo_sealed_line(out, size, text);
  if (size > 0) out[0] = '\0';
  return 0;
}

// One deletion as a sealed journal line (CR LF ended) into out (at least 40 bytes); its length,
// or 0 (out emptied) when it does not fit.
inline int undo_entry_line(char* out, size_t size, uint16_t record,
                           const uint8_t original_select[4], uint32_t fingerprint) {
  char text[32];  // "%u %02x%02x%02x%02x %08x"
  char digits[5];
  int n = 0;
  for (unsigned v = record; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  char* p = text;
  while (n > 0) *p++ = digits[--n];
  *p++ = ' ';
  for (int i = 0; i < 4; ++i) p = undo_put_hex(p, original_select[i], 2);
  *p++ = ' ';
  p = undo_put_hex(p, fingerprint, 8);
  size_t len = static_cast<size_t>(p - text);
  if (len + 12 > size) {
    if (size > 0) out[0] = '\0';
    return 0;
  }
  std::memcpy(out, text, len);
  return undo_seal_in_place(out, len);
}

// Whether a pass line appended to a journal whose last byte is last_byte (-1: the journal is
// empty) must be preceded by CR LF: a line cut short by a full disk or a kill ends without its
// line feed, and the next pass must never be glued to it.
inline bool undo_needs_line_break(int last_byte) { return last_byte >= 0 && last_byte != '\n'; }

// Whether the line (len bytes, no line end) ends in a seal that matches the text before it.
inline bool undo_seal_matches(const char* line, size_t len) {
  if (len < 10 || line[len - 9] != ' ') return false;
  uint32_t seal = 0;
  for (size_t i = len - 8; i < len; ++i) {
    char c = line[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    seal = seal << 4 | static_cast<uint32_t>(d);
  }
  return undo_seal(line, len - 9) == seal;
}

struct undo_entry {
  uint16_t record = 0;
  uint8_t select[4] = {};
  uint32_t fingerprint = 0;
};

namespace undo_detail {

inline int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly `digits` hex digits at p into value; p moves past them. False on anything else.
inline bool take_hex(const char*& p, int digits, uint32_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i, ++p) {
    int d = hex_digit(*p);
    if (d < 0) return false;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// One to `most` decimal digits at p into value; p moves past them. False when there are none
// or more.
inline bool take_decimal(const char*& p, int most, uint32_t& value) {
  value = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (++digits > most) return false;
    value = value * 10 + static_cast<uint32_t>(*p - '0');
  }
  return digits > 0;
}

}  // namespace undo_detail

// Reads a deletion line (without its line end); false when it is not exactly one: 1 to 5
// decimal digits (1-65534), one blank, 8 hex digits, one blank, 8 hex digits. Nothing looser:
// the four bytes go back as they stand and the fingerprint does not cover them, so a line
// damaged there (a digit lost, a sign) must be passed over, not written.
inline bool undo_parse_entry(const char* line, undo_entry& e) {
  const char* p = line;
  uint32_t record = 0;
  if (!undo_detail::take_decimal(p, 5, record) || record < 1 || record > 65534 || *p++ != ' ')
    return false;
  uint32_t select = 0, fingerprint = 0;
  if (!undo_detail::take_hex(p, 8, select) || *p++ != ' ') return false;
  if (!undo_detail::take_hex(p, 8, fingerprint) || *p != '\0') return false;
  e.record = static_cast<uint16_t>(record);
  for (int i = 0; i < 4; ++i) e.select[i] = static_cast<uint8_t>(select >> (24 - 8 * i));
  e.fingerprint = fingerprint;
  return true;
}

// ---- reading, and undo's own notes ----

// Starts the note that mailtool undo appends once it has put a pass back:
// "TWINSIFT UNDONE LINE <the pass line's number> <the pass's title> <seal>".
constexpr char undo_undone_tag[] = "TWINSIFT UNDONE LINE ";

// The note that the pass whose pass line is line pass_line of the journal, titled title (its
// text after "TWINSIFT PASS "), was undone: sealed, CR LF ended, into out; its length, or 0
// when it does not fit.
inline int undo_undone_line(char* out, size_t size, int pass_line, const char* title) {
  char text[200];
  int n = std::snprintf(text, sizeof text, "%s%d %s", undo_undone_tag, pass_line, title);
  if (n >= 0 && static_cast<size_t>(n) < sizeof text) return undo_sealed_line(out, size, text);
  if (size > 0) out[0] = '\0';
  return 0;
}

// Reads a note's text (its seal already checked and taken off): the pass line's number and
// where the title starts. False when it is no such note.
inline bool undo_parse_undone(const char* text, int& pass_line, const char*& title) {
  size_t tag = std::strlen(undo_undone_tag);
  if (std::strncmp(text, undo_undone_tag, tag) != 0) return false;
  const char* p = text + tag;
  uint32_t n = 0;
  if (!undo_detail::take_decimal(p, 9, n) || n < 1 || *p != ' ') return false;
  pass_line = static_cast<int>(n);
  title = p + 1;
  return true;
}

// Whether a line (no line end) is the beginning of a sealed deletion line cut short: 1 to 5
// digits, then up to three blank-led runs of up to 8 hex digits, the last one incomplete or
// missing (a line whole but for its seal counts as cut too). A line damaged in any other way
// (a wrong character, a whole line whose seal does not match) is not.
inline bool undo_cut_entry(const char* line) {
  const char* p = line;
  uint32_t record = 0;
  if (!undo_detail::take_decimal(p, 5, record)) return false;
  for (int run = 0; run < 3; ++run) {
    if (*p == '\0') return true;
    if (*p++ != ' ') return false;
    int hex = 0;
    for (; hex < 8 && undo_detail::hex_digit(*p) >= 0; ++p) ++hex;
    if (*p == '\0') return hex < 8 || run < 2;
    if (hex < 8) return false;
  }
  return false;
}

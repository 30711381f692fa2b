// The 256-byte mail record: unpacking the ten packed text fields and building the texts the
// listings show (name, state and ZIP, city line, phone and fax numbers, selection code).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lib/mail/maillist.h"
#include "pc/bytes.h"

namespace {

constexpr char kept_max = mail_field_size - 1;  // a field keeps at most 35 characters

// Builds a text in a fixed buffer, never past its end, the way the listing formats would:
// fixed() is "%w.ws" (right-justified) or "%-w.ws" (left), taking at most w bytes of a field
// and stopping at a NUL in it. Formatting by hand keeps each record's texts cheap; a pass
// builds them for every record of the list.
struct Text {
  char* p;
  char* last;  // room for the NUL
  Text(char* buf, size_t size) : p(buf), last(buf + size - 1) { *p = '\0'; }
  ~Text() { *p = '\0'; }
  Text& ch(char c) {
    if (p < last) *p++ = c;
    return *this;
  }
  Text& str(const char* s) {
    while (*s) ch(*s++);
    return *this;
  }
  Text& pad(int n) {
    while (n-- > 0) ch(' ');
    return *this;
  }
  Text& fixed(const uint8_t* field, int width, bool left = false) {
    int n = 0;
    while (n < width && field[n] != 0) ++n;
    if (!left) pad(width - n);
    for (int i = 0; i < n; ++i) ch(static_cast<char>(field[i]));
    if (left) pad(width - n);
    return *this;
  }
};

void build_zip(mail_record& r) {
  Text zip(r.zip_text, sizeof r.zip_text);
  if (mail_ctx.zip_style == 2) {
    zip.fixed(r.copy + mo_zip, 9, true);
    return;
  }
  zip.fixed(r.copy + mo_zip, 5);
  if (pc::ascii_is_digit(r.copy[mo_zip_ext]))
    zip.ch('-').fixed(r.copy + mo_zip_ext, 4);
  else
    std::memset(r.copy + mo_zip_ext, ' ', 4);
}

void build_city_line(mail_record& r) {
  char sep = (pc::ascii_is_letter(r.copy[mo_state]) && r.city[0] != '\0') ? ',' : ' ';
  Text(r.city_line, sizeof r.city_line).str(r.city).ch(sep).ch(' ').str(r.state_text).ch(' ').str(r.zip_text);
}

}  // namespace

char* mail_field_text(mail_record& r, int i) {
  using field = char (mail_record::*)[mail_field_size];
  static constexpr field fields[mf_count] = {
      &mail_record::last_name, &mail_record::first_name, &mail_record::company, &mail_record::address1,
      &mail_record::address2,  &mail_record::city,       &mail_record::memo1,   &mail_record::memo2,
      &mail_record::memo3,     &mail_record::memo4};
  return (i >= 0 && i < mf_count) ? r.*fields[i] : nullptr;
}

int mail_text_field(char* dest, const uint8_t* rec, int& pos) {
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
  for (int keep_end = std::min(end, p + kept_max); p < keep_end && rec[p] >= 32; ++p)
    dest[kept++] = static_cast<char>(rec[p]);
  while (p < end && rec[p] >= 32) ++p;
  dest[kept] = '\0';
  while (kept > 0 && dest[kept - 1] == ' ') dest[--kept] = '\0';  // trailing blanks go
  pos = p;
  return kept;
}

void mail_phone_format(char* out, const uint8_t* area, const uint8_t* exch, const uint8_t* num) {
  Text t(out, 14);
  if (!pc::ascii_is_digit(exch[0]))
    t.fixed(area, 3).fixed(exch, 3).fixed(num, 4);                    // "%3.3s%3.3s%4.4s"
  else if (pc::ascii_is_digit(area[0]))
    t.ch('(').fixed(area, 3).ch(')').fixed(exch, 3).ch('-').fixed(num, 4);  // "(%3.3s)%3.3s-%4.4s"
  else
    t.fixed(area, 3).ch('/').fixed(exch, 3).ch('-').fixed(num, 4);    // "%3.3s/%3.3s-%4.4s"
}

namespace {

// The texts of the fixed fields: state, ZIP, phone and fax numbers, Selection Code.
void format_fixed(mail_record& r) {
  const uint8_t* c = r.copy;
  Text(r.state_text, sizeof r.state_text).fixed(c + mo_state, 2);
  build_zip(r);
  mail_phone_format(r.phone_text, c + mo_phone_area, c + mo_phone_exch, c + mo_phone_num);
  Text(r.select_text, sizeof r.select_text).fixed(c + mo_select, 4, true);
  mail_phone_format(r.fax_text, c + mo_fax_area, c + mo_fax_exch, c + mo_fax_num);
}

// The texts the listings compose of the others.
void compose(mail_record& r) {
  Text(r.state_zip, sizeof r.state_zip).str(", ").str(r.state_text).ch(' ').str(r.zip_text);
  build_city_line(r);
  Text line(r.phone_line, sizeof r.phone_line);  // "%-14s  %s  %s"
  line.str(r.phone_text).pad(14 - static_cast<int>(std::strlen(r.phone_text)));
  line.str("  ").str(r.select_text).str("  ").str(r.memo1);
}

}  // namespace

void mail_format(mail_record& r) {
  format_fixed(r);
  compose(r);
}

void mail_unpack(mail_record& r, bool composed) {
  std::memcpy(r.copy, r.rec, mail_rec_size);
  int pos = 0;
  for (int i = 0; i < mf_count; ++i) mail_text_field(mail_field_text(r, i), r.copy, pos);
  format_fixed(r);
  if (!composed) return;
  Text name(r.name_display, sizeof r.name_display);
  if (r.first_name[0] != '\0') name.str(r.first_name).ch(' ');
  name.str(r.last_name);
  compose(r);
}

void mail_blank(mail_record& r) {
  char* texts[] = {r.last_name,  r.first_name, r.company,   r.address1,    r.city,
                   r.memo1,      r.name_display, r.state_text, r.zip_text, r.state_zip,
                   r.city_line,  r.phone_text, r.select_text, r.phone_line};
  for (char* t : texts) t[0] = '\0';
  std::memset(r.rec + mo_state, ' ', 25);  // bytes 200-224
}

bool mail_deleted(const uint8_t* rec) { return rec[mo_select] == '#'; }

// The 256-byte mail record: unpacking the ten packed text fields and building the texts the
// listings show (name, state and ZIP, city line, phone and fax numbers, selection code).
#include <cstdio>
#include <cstring>

#include "lib/mail/maillist.h"

namespace {

constexpr char kept_max = mail_field_size - 1;  // a field keeps at most 35 characters

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
const char* chars(const uint8_t* p) { return reinterpret_cast<const char*>(p); }

void trim_right(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

void build_zip(mail_record& r) {
  if (mail_ctx.zip_style == 2) {
    std::snprintf(r.zip_text, sizeof r.zip_text, "%-9.9s", chars(r.copy + mo_zip));
    return;
  }
  if (is_digit(r.copy[mo_zip_ext])) {
    std::snprintf(r.zip_text, sizeof r.zip_text, "%5.5s-%4.4s", chars(r.copy + mo_zip),
                  chars(r.copy + mo_zip_ext));
  } else {
    std::snprintf(r.zip_text, sizeof r.zip_text, "%5.5s", chars(r.copy + mo_zip));
    std::memset(r.copy + mo_zip_ext, ' ', 4);
  }
}

void build_city_line(mail_record& r) {
  char sep = (is_letter(r.copy[mo_state]) && r.city[0] != '\0') ? ',' : ' ';
  std::snprintf(r.city_line, sizeof r.city_line, "%s%c %s %s", r.city, sep, r.state_text,
                r.zip_text);
}

}  // namespace

char* mail_field_text(mail_record& r, int i) {
  char* fields[mf_count] = {r.last_name, r.first_name, r.company, r.address1, r.address2,
                            r.city,      r.memo1,      r.memo2,   r.memo3,    r.memo4};
  return (i >= 0 && i < mf_count) ? fields[i] : nullptr;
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
  for (; p < end && rec[p] >= 32; ++p)
    if (kept < kept_max) dest[kept++] = static_cast<char>(rec[p]);
  dest[kept] = '\0';
  trim_right(dest);
  pos = p;
  return static_cast<int>(std::strlen(dest));
}

void mail_phone_format(char* out, const uint8_t* area, const uint8_t* exch, const uint8_t* num) {
  const char* format = !is_digit(exch[0]) ? "%3.3s%3.3s%4.4s"
                       : is_digit(area[0]) ? "(%3.3s)%3.3s-%4.4s"
                                           : "%3.3s/%3.3s-%4.4s";
  std::snprintf(out, 14, format, chars(area), chars(exch), chars(num));
}

void mail_format(mail_record& r) {
  const uint8_t* c = r.copy;
  std::snprintf(r.state_text, sizeof r.state_text, "%2.2s", chars(c + mo_state));
  build_zip(r);
  std::snprintf(r.state_zip, sizeof r.state_zip, ", %s %s", r.state_text, r.zip_text);
  build_city_line(r);
  mail_phone_format(r.phone_text, c + mo_phone_area, c + mo_phone_exch, c + mo_phone_num);
  std::snprintf(r.select_text, sizeof r.select_text, "%-4.4s", chars(c + mo_select));
  std::snprintf(r.phone_line, sizeof r.phone_line, "%-14s  %s  %s", r.phone_text, r.select_text,
                r.memo1);
  mail_phone_format(r.fax_text, c + mo_fax_area, c + mo_fax_exch, c + mo_fax_num);
}

void mail_unpack(mail_record& r) {
  std::memcpy(r.copy, r.rec, mail_rec_size);
  int pos = 0;
  for (int i = 0; i < mf_count; ++i) mail_text_field(mail_field_text(r, i), r.copy, pos);
  if (r.first_name[0] == '\0')
    std::snprintf(r.name_display, sizeof r.name_display, "%s", r.last_name);
  else
    std::snprintf(r.name_display, sizeof r.name_display, "%s %s", r.first_name, r.last_name);
  mail_format(r);
}

void mail_blank(mail_record& r) {
  char* texts[] = {r.last_name,  r.first_name, r.company,   r.address1,    r.city,
                   r.memo1,      r.name_display, r.state_text, r.zip_text, r.state_zip,
                   r.city_line,  r.phone_text, r.select_text, r.phone_line};
  for (char* t : texts) t[0] = '\0';
  std::memset(r.rec + mo_state, ' ', 25);  // bytes 200-224
}

bool mail_deleted(const uint8_t* rec) { return rec[mo_select] == '#'; }

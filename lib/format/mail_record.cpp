// The mail record's text area: the stored length rule, reading and storing a field, and the
// check of a stored area.
#include "lib/format/mail_record.h"

#include <cstring>

mail_text_span mail_text_locate(const uint8_t* area, int pos) {
  mail_text_span span{pos < 0 ? 0 : pos, 0, pos};
  if (pos < 0 || pos >= mail_text_area) return span;
  int count = static_cast<uint8_t>(area[pos] - mail_length_bias);
  if (count > mail_length_max) count = mail_length_max;
  span.start = pos + 1;
  int end = span.start + count < mail_text_area ? span.start + count : mail_text_area;
  int p = span.start;
  while (p < end && area[p] >= 32) ++p;
  span.length = p - span.start;
  span.next = p;
  return span;
}

int mail_text_field(char* dest, const uint8_t* area, int& pos) {
  mail_text_span span = mail_text_locate(area, pos);
  // A field longer than its buffer keeps its first 35 characters; the position still moves
  // past all of them, so the fields after it stay in step.
  int kept = span.length < mail_field_size - 1 ? span.length : mail_field_size - 1;
  std::memcpy(dest, area + span.start, static_cast<size_t>(kept));
  while (kept > 0 && dest[kept - 1] == ' ') --kept;  // trailing blanks go
  dest[kept] = '\0';
  pos = span.next;
  return kept;
}

int mail_text_put(uint8_t* area, int pos, const char* text, int n) {
  area[pos] = static_cast<uint8_t>(mail_length_bias + n);
  std::memcpy(area + pos + 1, text, static_cast<size_t>(n));
  return pos + 1 + n;
}

namespace {

// The findings of the field at pos whose length byte is at least 40; false when its stated
// length cannot be trusted, so that the fields after it cannot be located. The stated length is
// the one a reader takes: at most 80.
bool check_stated_field(const uint8_t* area, int field, int pos, std::vector<mail_text_finding>& out) {
  int count = area[pos] - mail_length_bias;
  if (count > mail_length_max) count = mail_length_max;
  int limit = field == mf_city ? mail_city_max : mail_field_max;
  if (count > limit) out.push_back({mail_text_finding_kind::too_long, field, count});
  if (pos + 1 + count > mail_text_area) {
    out.push_back({mail_text_finding_kind::past_area, field});
    return false;
  }
  for (int k = 1; k <= count; ++k) {
    if (area[pos + k] < 32) {
      out.push_back({mail_text_finding_kind::control_character, field});
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<mail_text_finding> mail_text_check(const uint8_t* area) {
  std::vector<mail_text_finding> out;
  int pos = 0;
  for (int field = 0; field < mf_count; ++field) {
    if (pos >= mail_text_area) {
      out.push_back({mail_text_finding_kind::fields_lost, field});
      break;
    }
    if (area[pos] < mail_length_bias) {
      // Read by the length rule like every other field: the check goes on from where a
      // reader goes on.
      out.push_back({mail_text_finding_kind::short_length_byte, field, area[pos]});
    } else if (!check_stated_field(area, field, pos, out)) {
      break;
    }
    pos = mail_text_locate(area, pos).next;
  }
  return out;
}

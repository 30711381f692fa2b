// The mail record's text area: the stored length rule, reading and storing a field, and the
// check of a stored area.
#include "lib/format/mail_record.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first character below 32 in [p, end), or end. Sixteen bytes are tested at once while
// they lie inside the text area (every record passes through here several times).
int first_control(const uint8_t* area, int p, int end) {
#if defined(__SSE2__)
  const __m128i highest_control = _mm_set1_epi8(31);
  while (p < end && p + 16 <= mail_text_area) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(area + p));
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, highest_control), v);
    if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(control)))
      return std::min(end, p + __builtin_ctz(mask));
    p += 16;
  }
#endif
  while (p < end && area[p] >= 32) ++p;
  return std::min(p, end);
}

// Kept inline in the field reader: the span returned through memory cost more than the
// reading itself.
inline mail_text_span locate(const uint8_t* area, int pos) {
  mail_text_span span{pos < 0 ? 0 : pos, 0, pos};
  if (pos < 0 || pos >= mail_text_area) return span;
  int count = mail_stated_length(area[pos]);
  span.start = pos + 1;
  int end = span.start + count < mail_text_area ? span.start + count : mail_text_area;
  int p = first_control(area, span.start, end);
  span.length = p - span.start;
  span.next = p;
  return span;
}

}  // namespace

mail_text_span mail_text_locate(const uint8_t* area, int pos) { return locate(area, pos); }

int mail_text_field(char* dest, const uint8_t* area, int& pos) {
  mail_text_span span = locate(area, pos);
  // A field longer than its buffer keeps its first 35 characters; the position still moves
  // past all of them, so the fields after it stay in step.
  int kept = span.length < mail_field_size - 1 ? span.length : mail_field_size - 1;
  const uint8_t* src = area + span.start;
  if (span.start + 32 <= mail_text_area) {
    // A copy of fixed size costs less than one of the field's own; the bytes past kept are
    // cut off by the NUL below.
    std::memcpy(dest, src, 32);
    if (kept > 32) std::memcpy(dest + 32, src + 32, static_cast<size_t>(kept - 32));
  } else {
    std::memcpy(dest, src, static_cast<size_t>(kept));
  }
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
bool check_stated_field(const uint8_t* area, int field, int pos,
                        std::vector<mail_text_finding>& out) {
  int count = mail_stated_length(area[pos]);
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

// Fuzz target: any 256 bytes unpacked and formatted as a mail record, in both postal code
// styles; the text area read by the length rule (spans inside the area, one after another,
// no character below 32), its 36-byte fields the first 35 characters of each span, the check
// of the area, and the fields stored again reading back the same with nothing else to report.
#include <cstring>
#include <initializer_list>

#include "lib/format/mail_record.h"
#include "lib/io/maillist.h"

namespace {

// The spans of the ten fields, checked as the length rule gives them.
void read_spans(const uint8_t* area, mail_text_span (&spans)[mf_count]) {
  int pos = 0;
  for (mail_text_span& span : spans) {
    span = mail_text_locate(area, pos);
    if (span.length < 0 || span.length > mail_length_max || span.next != span.start + span.length ||
        span.start + span.length > mail_text_area || span.next < pos)
      __builtin_trap();
    for (int i = 0; i < span.length; ++i)
      if (area[span.start + i] < 32) __builtin_trap();
    char field[mail_field_size];
    int at = pos;
    int kept = mail_text_field(field, area, at);
    if (at != span.next || kept > span.length || kept > mail_field_size - 1 ||
        std::memcmp(field, area + span.start, static_cast<size_t>(kept)) != 0)
      __builtin_trap();
    pos = span.next;
  }
}

// The fields stored one after another in a fresh area read back as they were.
void store_again(const uint8_t* area, const mail_text_span (&spans)[mf_count]) {
  uint8_t copy[mail_rec_size] = {};
  int pos = 0;
  for (const mail_text_span& span : spans) {
    if (pos + 1 + span.length > mail_text_area) return;  // read across a lost end: no room
    pos = mail_text_put(copy, pos, reinterpret_cast<const char*>(area + span.start), span.length);
  }
  pos = 0;
  for (const mail_text_span& span : spans) {
    mail_text_span again = mail_text_locate(copy, pos);
    if (again.length != span.length ||
        std::memcmp(copy + again.start, area + span.start, span.length) != 0)
      __builtin_trap();
    pos = again.next;
  }
  // Stored by the rule, the area may hold fields too long for the listings, and nothing else.
  for (const mail_text_finding& f : mail_text_check(copy))
    if (f.kind != mail_text_finding_kind::too_long) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static mail_record r;
  std::memset(r.rec, 0, sizeof r.rec);
  std::memcpy(r.rec, data, size < sizeof r.rec ? size : sizeof r.rec);
  mail_text_span spans[mf_count];
  read_spans(r.rec, spans);
  for (const mail_text_finding& f : mail_text_check(r.rec))
    if (f.field < 0 || f.field >= mf_count) __builtin_trap();
  store_again(r.rec, spans);
  for (uint8_t style : {0, 2}) {
    mail_ctx.zip_style = style;
    mail_unpack(r);
    mail_blank(r);
  }
  return 0;
}

// The Last Name digests of the field pass in key order.
#include "twinsift/name_digest.h"

#include "lib/io/maillist.h"
#include "pc/bytes.h"

uint8_t name_digest_of(const char* last_name) {
  // The six characters the criterion compares, folded as it folds them; past the end of the
  // name zeros, so a shorter name never agrees with a longer one.
  uint64_t folded = 0;
  for (int i = 0; i < 6 && last_name[i] != '\0'; ++i)
    folded |= uint64_t{pc::ascii_upper(static_cast<unsigned char>(last_name[i]))} << (8 * i);
  uint64_t h = folded * 0x9E3779B97F4A7C15u;
  uint8_t digest = static_cast<uint8_t>(h >> 56);
  return digest != 0 ? digest : 1;
}

namespace {

struct sweep {
  name_digests& d;
  uint16_t record_size;
  bool whole = true;
};

void note_record(void* context, uint16_t n, const uint8_t* rec) {
  sweep& s = *static_cast<sweep*>(context);
  if (rf_record_empty(rec, s.record_size)) s.whole = false;
  if (mail_deleted(rec)) {
    s.d.of[n] = 0;
    return;
  }
  char last[mail_field_size];
  int pos = 0;
  mail_text_field(last, rec, pos);
  s.d.of[n] = name_digest_of(last);
}

}  // namespace

bool name_digests_make(name_digests& d) {
  recfile& mf = mail_ctx.mail_file;
  sweep s{d, mf.record_size};
  return mf.record_size == mail_rec_size && rf_sweep(mf, note_record, &s) && s.whole;
}

// Fuzz target: any 256 bytes unpacked and formatted as a mail record, in both postal code
// styles.
#include <cstring>
#include <initializer_list>

#include "lib/mail/maillist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static mail_record r;
  std::memset(r.rec, 0, sizeof r.rec);
  std::memcpy(r.rec, data, size < sizeof r.rec ? size : sizeof r.rec);
  for (uint8_t style : {0, 2}) {
    mail_ctx.zip_style = style;
    mail_unpack(r);
    mail_blank(r);
  }
  return 0;
}

// Fuzz target: a TSMAIL.DAT of any bytes loaded and used to open the mail list; and any text
// stored as a selection record reading back as its first 63 bytes up to a NUL.
#include <cstring>

#include "fuzz/fuzz_machine.h"
#include "lib/dialogue/mail_opening.h"
#include "lib/format/selection.h"
#include "lib/io/maillist.h"
#include "tools/mailtool/mailbuild.h"

namespace {

void store_and_read(const uint8_t* data, size_t size) {
  uint8_t record[sel_record_size];
  sel_record_write(reinterpret_cast<const char*>(data), size, record);
  char text[sel_record_size + 1];
  sel_record_read(record, sizeof record, text);
  size_t len = strnlen(text, sizeof text);
  size_t expected = strnlen(reinterpret_cast<const char*>(data),
                            size < sel_record_size - 1 ? size : sel_record_size - 1);
  if (len != expected || std::memcmp(text, data, len) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  store_and_read(data, size);
  static const std::string mail = mailbuild::mail_file_image(std::vector<mailbuild::Entry>(3));
  LibraryMachine& m = fuzz::machine();
  m.write_file("MAIL.DAT", mail);
  m.write_file("TSMAIL.DAT", fuzz::bytes(data, size));
  fuzz::run_program([] {
    if (mail_open() == 0) mail_next(true);
  });
  return 0;
}

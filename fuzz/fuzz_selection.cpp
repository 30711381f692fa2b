// Fuzz target: a TSMAIL.DAT of any bytes loaded and used to open the mail list.
#include "fuzz/fuzz_machine.h"
#include "lib/mail/maillist.h"
#include "tools/mailtool/mailbuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string mail = mailbuild::mail_file_image(std::vector<mailbuild::Entry>(3));
  LibraryMachine& m = fuzz::machine();
  m.write_file("MAIL.DAT", mail);
  m.write_file("TSMAIL.DAT", fuzz::bytes(data, size));
  fuzz::run_program([] {
    if (mail_open() == 0) mail_next(true);
  });
  return 0;
}

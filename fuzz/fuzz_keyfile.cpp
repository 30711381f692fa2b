// Fuzz target: a KY or KX key file of any bytes (the first input byte picks the kind) in front
// of a small sound mail file, opened and walked in key order to the end; and a KX header's
// words, written and read again, the same words with the other header bytes untouched.
#include <cstring>

#include "fuzz/fuzz_machine.h"
#include "lib/dialogue/mail_opening.h"
#include "lib/format/key_files.h"
#include "lib/io/maillist.h"
#include "tools/mailtool/mailbuild.h"

namespace {

void header_again(const uint8_t* data, size_t size) {
  if (size < kx_header_size) return;
  uint8_t head[kx_header_size];
  std::memcpy(head, data, kx_header_size);
  kx_header h = kx_header_read(head);
  char name[kx_name_size - 1];
  std::memcpy(name, head + kx_name_at, sizeof name);
  kx_header_write(h, name, sizeof name, head);
  kx_header again = kx_header_read(head);
  if (again.date != h.date || again.entry_len != h.entry_len ||
      std::memcmp(head, data, kx_header_size) != 0)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  header_again(data + 1, size - 1);
  static const std::string mail = [] {
    std::vector<mailbuild::Entry> list(5);
    for (size_t i = 0; i < list.size(); ++i)
      list[i].last = "NAME" + std::to_string(i), list[i].deleted = i == 2;
    return mailbuild::mail_file_image(list);
  }();
  const char* name = (data[0] & 1) ? "MAIL.KXA" : "MAIL.KYZ";
  LibraryMachine& m = fuzz::machine();
  m.write_file("MAIL.DAT", mail);
  m.write_file(name, fuzz::bytes(data + 1, size - 1));
  m.write_file("TSMAIL.DAT", mailbuild::selection_image(name));
  fuzz::run_program([&] {
    if (mail_open() < 0) return;
    mail_info_line();
    for (int i = 0; i < 70000 && mail_next((data[0] & 2) != 0) == 1; ++i) {
    }
  });
  return 0;
}

// Fuzz target: the builder's CSV import packed into a mail file, and its check and export of
// a mail file of any bytes.
#include "tools/mailtool/mailbuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<mailbuild::Entry> entries;
  std::string err, csv;
  if (mailbuild::entries_from_csv(text, entries, err) && entries.size() < 2000) {
    std::vector<std::string> cuts;
    std::string mail = mailbuild::mail_file_image(entries, 0, {}, &cuts);
    if (!mailbuild::check_mail(mail).empty()) __builtin_trap();  // what import writes is sound
  }
  mailbuild::check_mail(text);
  mailbuild::csv_from_mail(text, csv, err);
  mailbuild::sorted_keys(text, mailbuild::KeyOn::zip);
  return 0;
}

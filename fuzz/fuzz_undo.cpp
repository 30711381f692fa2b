// Fuzz target: any bytes as an undo journal applied to a mail list (only Selection Code bytes
// may change, and only on records that carried "####"), and as a record file to repair (the
// repaired image always passes the length check, and a mail file has no empty record left).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/format/undo_journal.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace {

// Twelve records, every third one deleted.
std::string deleted_list() {
  std::vector<mailbuild::Entry> entries(12);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].last = "N" + std::to_string(i);
    entries[i].select = i % 3 == 0 ? "####" : "ABCD";
  }
  return mailbuild::mail_file_image(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string list = deleted_list();
  std::string input(reinterpret_cast<const char*>(data), size);

  mailbuild::Journal journal = mailbuild::read_journal(input);
  for (const mailbuild::JournalDamage& d : journal.damaged)
    if (d.line < 1 || d.pass >= static_cast<int>(journal.passes.size())) std::abort();
  for (size_t only = 0; only <= journal.passes.size() && only < 3; ++only) {
    std::vector<size_t> chosen;
    for (size_t i = journal.passes.size(); i-- > 0;)
      if (only == 0 || journal.passes.size() - i == only) chosen.push_back(i);
    std::string image = list;
    mailbuild::undo_passes(image, journal.passes, chosen);
    if (image.size() != list.size()) std::abort();
    for (size_t i = 0; i < image.size(); ++i) {
      if (image[i] == list[i]) continue;
      bool select = i >= 256 && i % 256 >= undo_select_at && i % 256 < undo_select_at + 4;
      if (!select || list.compare(i - i % 256 + undo_select_at, 4, "####") != 0) std::abort();
    }
  }

  // A repaired mail file reads whole: its count agrees and no record inside it is empty.
  std::string repaired, err;
  if (!mailbuild::repair_image(input, repaired, err)) return 0;
  if (!mailbuild::length_fault(repaired).empty()) std::abort();
  if (!mailbuild::is_mail_image(repaired)) return 0;
  mailbuild::blank_records(repaired, mailbuild::empty_records(repaired));
  if (!mailbuild::empty_records(repaired).empty() || !mailbuild::length_fault(repaired).empty())
    std::abort();
  return 0;
}

// Fuzz target: any bytes as an undo journal applied to a mail list (only Selection Code bytes
// may change, and only on records that carried "####"), and as a record file to repair (the
// repaired image always passes the length check).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/mail/undo_journal.h"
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

  int unreadable = 0;
  std::vector<mailbuild::UndoPass> passes = mailbuild::read_journal(input, unreadable);
  for (int only = 0; only <= static_cast<int>(passes.size()) && only < 3; ++only) {
    std::string image = list;
    mailbuild::undo_passes(image, passes, only);
    if (image.size() != list.size()) std::abort();
    for (size_t i = 0; i < image.size(); ++i) {
      if (image[i] == list[i]) continue;
      bool select = i >= 256 && i % 256 >= undo_select_at && i % 256 < undo_select_at + 4;
      if (!select || list.compare(i - i % 256 + undo_select_at, 4, "####") != 0) std::abort();
    }
  }

  std::string repaired, err;
  if (mailbuild::repair_image(input, repaired, err) && !mailbuild::length_fault(repaired).empty()) std::abort();
  return 0;
}

// mailtool repair: a record file whose header's count disagrees with its length gets the
// count of the records it holds, after a backup copy of it is written beside it.
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// NAME.BAK beside NAME.DAT (the extension replaced, or added).
std::string backup_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, stem) + ".BAK";
}

int run_repair(const Args& a) {
  const std::string& path = a.words[0];
  if (path == "-") return usage(a, "repair changes the file itself: name it");
  std::string image, repaired, err;
  if (!mailbuild::read_input(path, image, err)) return fail(err);
  std::string fault = mailbuild::length_fault(image);
  if (fault.empty()) {
    std::printf("%s: the header agrees with the length; nothing to repair\n", path.c_str());
    return done;
  }
  if (!mailbuild::repair_image(image, repaired, err)) return fail(path + ": " + err);
  std::string backup = backup_name(path);
  // The backup never replaces an older one: that may be the only sound copy.
  if (!mailbuild::write_output(backup, image, false, err)) return fail(err + " (the backup; nothing repaired)");
  std::string head = repaired.substr(0, std::min(image.size(), repaired.size()));
  std::vector<mailbuild::Patch> patches =
      mailbuild::patches_between(image.substr(0, head.size()), head);
  if (repaired.size() > head.size()) patches.push_back({head.size(), repaired.substr(head.size())});
  if (!mailbuild::write_in_place(path, patches, static_cast<int64_t>(repaired.size()), err))
    return fail(err + " (the backup " + backup + " holds the file as it was)");
  unsigned records = static_cast<unsigned>(repaired.size() >= 5 ? (static_cast<uint8_t>(repaired[3]) |
                                                                   static_cast<uint8_t>(repaired[4]) << 8) - 1
                                                                : 0);
  std::printf("%s: %s; the count now gives %s (backup: %s)\n", path.c_str(), fault.c_str(),
              counted(records, "record", "records").c_str(), backup.c_str());
  return done;
}

}  // namespace

const Command cmd_repair = {
    "repair", "MAILFILE", "set a damaged header's record count from the file's length",
    "A record file whose header counts records past its end, or fewer than it holds, is\n"
    "refused by the suite's programs (\"Damaged mail file\"). repair first copies it to\n"
    "NAME.BAK beside it (never over an existing backup), then sets the count to the whole\n"
    "records the file holds and ends them with one Ctrl-Z end block. A sound file is left\n"
    "as it is.\n",
    "", 1, 1, run_repair};

}  // namespace mailtool

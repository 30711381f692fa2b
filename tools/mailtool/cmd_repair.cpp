// mailtool repair: a record file whose header's count disagrees with its length gets the
// count of the records it holds, after a backup copy of it is written beside it.
#include <algorithm>

#include "pc/bytes.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// NAME.BAK beside NAME.DAT (the extension replaced, or added).
std::string backup_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  size_t stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, stem) + ".BAK";
}

// What repair mends in the image: a count that disagrees with the length (fault), then the
// empty records inside the list (blanked). False with err when the header cannot be used.
bool mend(const std::string& image, std::string& repaired, std::string& fault,
          std::vector<uint16_t>& blanked, std::string& err) {
  fault = mailbuild::length_fault(image);
  repaired = image;
  if (!fault.empty() && !mailbuild::repair_image(image, repaired, err)) return false;
  if (mailbuild::is_mail_image(repaired)) blanked = mailbuild::empty_records(repaired);
  mailbuild::blank_records(repaired, blanked);
  return true;
}

// The file in place turned from image into repaired: the changed bytes, then its new length.
bool write_repaired(const std::string& path, const std::string& image, const std::string& repaired,
                    std::string& err) {
  size_t common = std::min(image.size(), repaired.size());
  std::vector<mailbuild::Patch> patches =
      mailbuild::patches_between(image.substr(0, common), repaired.substr(0, common));
  if (repaired.size() > common) patches.push_back({common, repaired.substr(common)});
  return mailbuild::write_in_place(path, patches, static_cast<int64_t>(repaired.size()), err);
}

int run_repair(const Args& a) {
  const std::string& path = a.words[0];
  if (path == "-") return usage(a, "repair changes the file itself: name it");
  std::string image, repaired, fault, err;
  std::vector<uint16_t> blanked;
  if (!mailbuild::read_input(path, image, err)) return fail(err);
  if (!mend(image, repaired, fault, blanked, err)) return fail(path + ": " + err);
  if (fault.empty() && blanked.empty()) {
    std::printf(
        "%s: the header agrees with the length and no record inside the list is empty; nothing to "
        "repair\n",
        path.c_str());
    return done;
  }
  std::string backup = backup_name(path);
  // The backup never replaces an older one: that may be the only sound copy.
  if (!mailbuild::write_output(backup, image, false, err))
    return fail(err + " (the backup; nothing repaired)");
  if (!write_repaired(path, image, repaired, err))
    return fail(err + " (the backup " + backup + " holds the file as it was)");
  if (!fault.empty()) {
    unsigned records = mailbuild::header_of(repaired).record_count - 1u;
    std::printf("%s: %s; the count now gives %s (backup: %s)\n", path.c_str(), fault.c_str(),
                counted(records, "record", "records").c_str(), backup.c_str());
  }
  if (!blanked.empty())
    std::printf(
        "%s: %s, empty inside the list, now %s marked deleted (Selection Code ####; backup: %s)\n",
        path.c_str(), mailbuild::empty_records_text(blanked).c_str(),
        blanked.size() == 1 ? "a blank record" : "blank records", backup.c_str());
  return done;
}

}  // namespace

int warn_empty_records(const std::string& path, const std::string& image) {
  std::vector<uint16_t> empty = mailbuild::empty_records(image);
  if (empty.empty()) return done;
  warn(path + ": " + mailbuild::empty_records_text(empty) + (empty.size() == 1 ? " is" : " are") +
       " empty (Ctrl-Z) inside the list and passed over (mailtool repair " + path + " marks " +
       (empty.size() == 1 ? "it" : "them") + " deleted)");
  return failed;
}

const Command cmd_repair = {
    "repair",
    "MAILFILE",
    "mend a header's wrong count and empty records inside the list",
    "A record file whose header counts records past its end, or fewer than it holds, and a\n"
    "mail file with an empty record (its first bytes Ctrl-Z) inside its list, are refused\n"
    "by the suite's programs (\"Damaged mail file\"). repair first copies the file to\n"
    "NAME.BAK beside it (never over an existing backup), then sets the count to the whole\n"
    "records the file holds, ends them with one Ctrl-Z end block, and makes each empty\n"
    "record inside the list a blank record marked deleted (Selection Code ####), so that\n"
    "every record keeps its number: key files point at them. A sound file is left as it is.\n",
    "",
    1,
    1,
    run_repair};

}  // namespace mailtool

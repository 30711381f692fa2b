// mailtool undo: the Selection Codes that twinsift's Auto Delete replaced by "####" put back
// from the undo journal beside the mail file (NAME.UND).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "lib/mail/undo_journal.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// Takes the journal's lock for the whole undo: twinsift holds it through a pass that deletes,
// so an undo never patches a list a pass is writing into, and no pass starts meanwhile.
// The descriptor holding it (-1 when the journal cannot be opened: its read says why), or
// -2 when a pass holds it.
int lock_journal(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? -2 : -1;
}

// The undo itself, the journal locked (when it could be opened).
int undo_with(const std::string& path, const char* journal_name, long only) {
  std::string image, journal, err;
  if (!mailbuild::read_input(path, image, err)) return fail(err);
  // Only a mail file's records have Selection Codes (a key file shares the journal's stem).
  if (!mailbuild::is_mail_image(image)) return fail(path + ": not a mail file (no 256-byte header record)");
  if (std::string fault = mailbuild::length_fault(image); !fault.empty())
    return fail(path + ": " + fault + " (mailtool repair " + path + " first)");
  if (!mailbuild::read_input(journal_name, journal, err)) return fail(err + " (no undo journal)");
  int unreadable = 0;
  std::vector<mailbuild::UndoPass> passes = mailbuild::read_journal(journal, unreadable);
  if (passes.empty()) return fail(std::string(journal_name) + ": no pass in the journal");
  if (only > static_cast<long>(passes.size()))
    return fail(std::string(journal_name) + ": holds " + counted(passes.size(), "pass", "passes") + ", not " +
                std::to_string(only));
  std::string undone = image;
  mailbuild::UndoReport report = mailbuild::undo_passes(undone, passes, static_cast<int>(only));
  if (!mailbuild::write_in_place(path, mailbuild::patches_between(image, undone), -1, err)) return fail(err);
  for (size_t i = passes.size(); i-- > 0;) {
    int age = static_cast<int>(passes.size() - i);
    if (only == 0 || age == only)
      std::printf("pass %d: %s, %s\n", age, passes[i].title.c_str(),
                  counted(passes[i].deletions.size(), "deletion", "deletions").c_str());
  }
  for (const std::string& why : report.left_alone) std::printf("left alone: %s\n", why.c_str());
  if (unreadable > 0)
    std::printf("%s passed over\n", counted(unreadable, "unreadable journal line", "unreadable journal lines").c_str());
  std::printf("%s: %s put back, %s left alone\n", path.c_str(),
              counted(report.restored, "Selection Code", "Selection Codes").c_str(),
              counted(report.left_alone.size(), "record", "records").c_str());
  return done;
}

int run_undo(const Args& a) {
  const std::string& path = a.words[0];
  if (path == "-") return usage(a, "undo changes the mail file itself: name it");
  long only = 0;
  if (!number_option(a, "pass", 1, 1000000, only))
    return bad_value(a, "pass", "1 for the newest pass, 2 for the one before ...");
  std::vector<char> journal_path(path.size() + 8);
  undo_journal_name(path.c_str(), journal_path.data(), journal_path.size());
  int lock = lock_journal(journal_path.data());
  if (lock == -2) return fail(std::string(journal_path.data()) + ": in use by a twinsift pass; nothing put back");
  int status = undo_with(path, journal_path.data(), only);
  if (lock >= 0) ::close(lock);
  return status;
}

}  // namespace

const Command cmd_undo = {
    "undo", "MAILFILE [--pass N]", "put back what twinsift's Auto Delete deleted",
    "twinsift notes every deletion of an Auto Delete pass in NAME.UND beside the mail file\n"
    "before it makes it. undo puts the original Selection Codes back, newest pass first, on\n"
    "the records that still carry \"####\" and are otherwise as the pass left them; it names\n"
    "every record it leaves alone and why. Only those four bytes of a record are written.\n"
    "\n"
    "  --pass N   only the N-th newest pass (1: the last one)\n",
    "pass=", 1, 1, run_undo};

}  // namespace mailtool

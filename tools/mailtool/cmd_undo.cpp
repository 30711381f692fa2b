// mailtool undo: the Selection Codes that twinsift's Auto Delete replaced by "####" put back
// from the undo journal beside the mail file (NAME.UND), each pass once: the journal keeps a
// note of every pass undone.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "lib/format/undo_journal.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// More lines than this of one listing are summed up unless --verbose: a screen's worth.
constexpr size_t listing_lines = 20;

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

// The file a name means on the host, its letter case ignored as DOS ignores it: the name itself
// when it exists or nothing matches, else its one case variant. False with err when several
// files differ only in case (which one is meant is not known).
bool host_name(const std::string& path, bool exact_wins, std::string& found, std::string& err) {
  std::vector<std::string> variants = mailbuild::case_variants(path);
  found = variants.empty() ? path : variants[0];
  if (variants.size() <= 1 || (exact_wins && variants[0] == path)) return true;
  err = variants[0];
  for (size_t i = 1; i < variants.size(); ++i)
    err += (i + 1 == variants.size() ? " and " : ", ") + variants[i];
  return false;
}

// The journal beside a mail file, whatever the case of its name on the host.
bool journal_of(const std::string& mail, std::string& journal, std::string& err) {
  if (host_name(mailbuild::undo_journal_path(mail), false, journal, err)) return true;
  err += ": journals of one list under names that differ only in case; nothing put back";
  return false;
}

// Prints the lines, or their summary when they are more than a screen holds and not verbose.
void print_listing(const std::vector<std::string>& lines, const std::string& summary,
                   bool verbose) {
  if (verbose || lines.size() <= listing_lines) {
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  } else {
    std::printf("%s (--verbose lists them)\n", summary.c_str());
  }
}

void print_left_alone(const mailbuild::UndoReport& report, bool verbose) {
  std::vector<std::string> lines;
  std::map<std::string, size_t> by_why;
  for (const auto& l : report.left_alone) {
    lines.push_back("left alone: record " + std::to_string(l.record) + ": " + l.why);
    ++by_why[l.why];
  }
  std::string summary = "left alone:";
  for (const auto& [why, n] : by_why)
    summary += (summary.back() == ':' ? " " : ", ") + counted(n, "record", "records") + " " + why;
  print_listing(lines, summary, verbose);
}

// The damaged lines among those of the passes chosen: each said, or summed up. How many of
// them count as a failure (all but lines cut short at the end of their pass).
size_t print_damage(const std::string& journal_name, const mailbuild::Journal& j,
                    const std::vector<size_t>& chosen, bool verbose) {
  std::vector<std::string> lines;
  size_t failures = 0, first = 0;
  for (const mailbuild::JournalDamage& d : j.damaged) {
    bool in_chosen = false;
    for (size_t i : chosen) in_chosen = in_chosen || d.pass == static_cast<int>(i);
    if (!in_chosen && d.pass >= 0) continue;
    std::string what = journal_name + " line " + std::to_string(d.line) + ": ";
    if (d.cut) {
      lines.push_back(what +
                      "cut short at the end of its pass, which ended before that deletion; nothing "
                      "to put back");
      continue;
    }
    if (failures++ == 0) first = lines.size();
    lines.push_back(what + d.why + "; nothing put back for it");
  }
  std::string summary =
      journal_name + ": " + counted(lines.size(), "damaged line", "damaged lines") +
      ", nothing put back for them (first: " + (lines.empty() ? "" : lines[first]) + ")";
  print_listing(lines, summary, verbose);
  return failures;
}

// The passes an undo is asked for, newest first: every pass (only = 0) or the only-th newest.
// Those are named.
std::vector<size_t> asked_passes(const std::vector<mailbuild::UndoPass>& passes, long only) {
  std::vector<size_t> asked;
  for (size_t i = passes.size(); i-- > 0;) {
    long age = static_cast<long>(passes.size() - i);
    if (only != 0 && age != only) continue;
    const mailbuild::UndoPass& p = passes[i];
    std::printf("pass %ld (line %d): %s, %s%s\n", age, p.line, p.title.c_str(),
                counted(p.deletions.size(), "deletion", "deletions").c_str(),
                p.undone ? ", undone before" : "");
    asked.push_back(i);
  }
  return asked;
}

// The exit of an undo whose damaged lines were counted: a failure when any was refused.
int damage_status(const std::string& journal_name, size_t damaged) {
  if (damaged == 0) return done;
  return fail(journal_name + ": " + counted(damaged, "damaged line", "damaged lines") +
              " refused; nothing put back for " + (damaged == 1 ? "it" : "them"));
}

// Whether the journal can take undo's notes: asked before the list is written, so that an
// undo the journal could not note is not made at all.
bool journal_writable(const std::string& name, std::string& err) {
  int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  err = name + ": " + std::strerror(errno) + "; nothing put back";
  return false;
}

// Notes in the journal that the chosen passes are undone, on a line of its own each.
bool note_undone(const std::string& journal_name, const std::string& journal,
                 const mailbuild::Journal& j, const std::vector<size_t>& chosen, std::string& err) {
  std::string notes =
      undo_needs_line_break(journal.empty() ? -1 : static_cast<uint8_t>(journal.back())) ? "\r\n"
                                                                                         : "";
  for (size_t i : chosen) {
    char line[256];
    int len = undo_undone_line(line, sizeof line, j.passes[i].line, j.passes[i].title.c_str());
    notes.append(line, static_cast<size_t>(len));
  }
  if (mailbuild::append_durably(journal_name, notes, err)) return true;
  err += " (the Selection Codes are back, but the journal does not note it)";
  return false;
}

// The undo itself, the journal locked (when it could be opened).
int undo_with(const std::string& path, const std::string& journal_name, long only, bool verbose) {
  std::string image, journal, err;
  if (!mailbuild::read_input(path, image, err)) return fail(err);
  // Only a mail file's records have Selection Codes (a key file shares the journal's stem).
  if (!mailbuild::is_mail_image(image))
    return fail(path + ": not a mail file (no 256-byte header record)");
  if (std::string fault = mailbuild::length_fault(image); !fault.empty())
    return fail(path + ": " + fault + " (mailtool repair " + path + " first)");
  if (!mailbuild::read_input(journal_name, journal, err)) return fail(err + " (no undo journal)");
  mailbuild::Journal j = mailbuild::read_journal(journal);
  if (j.passes.empty()) return fail(journal_name + ": no pass in the journal");
  if (only > static_cast<long>(j.passes.size()))
    return fail(journal_name + ": holds " + counted(j.passes.size(), "pass", "passes") + ", not " +
                std::to_string(only));
  std::vector<size_t> asked = asked_passes(j.passes, only), chosen;
  for (size_t i : asked)
    if (!j.passes[i].undone) chosen.push_back(i);
  if (chosen.empty()) {  // a line refused then is still refused: named again, and a failure
    size_t damaged = print_damage(journal_name, j, asked, verbose);
    std::printf("%s: nothing to undo (%s undone before)\n", path.c_str(),
                only ? "that pass was" : "every pass was");
    return damage_status(journal_name, damaged);
  }
  if (!journal_writable(journal_name, err)) return fail(err);
  std::string undone = image;
  mailbuild::UndoReport report = mailbuild::undo_passes(undone, j.passes, chosen);
  if (!mailbuild::write_in_place(path, mailbuild::patches_between(image, undone), -1, err))
    return fail(err);
  if (!note_undone(journal_name, journal, j, chosen, err)) return fail(err);
  print_left_alone(report, verbose);
  size_t damaged = print_damage(journal_name, j, chosen, verbose);
  std::printf("%s: %s put back, %s left alone\n", path.c_str(),
              counted(report.restored, "Selection Code", "Selection Codes").c_str(),
              counted(report.left_alone.size(), "record", "records").c_str());
  return damage_status(journal_name, damaged);
}

int run_undo(const Args& a) {
  if (a.words[0] == "-") return usage(a, "undo changes the mail file itself: name it");
  long only = 0;
  if (!number_option(a, "pass", 1, 1000000, only))
    return bad_value(a, "pass", "1 for the newest pass, 2 for the one before ...");
  std::string path, journal_name, err;
  if (!host_name(a.words[0], true, path, err))
    return fail(err + ": names that differ only in case; name the mail file as the host has it");
  if (!journal_of(path, journal_name, err)) return fail(err);
  int lock = lock_journal(journal_name.c_str());
  if (lock == -2) return fail(journal_name + ": in use by a twinsift pass; nothing put back");
  int status = undo_with(path, journal_name, only, a.has("verbose"));
  if (lock >= 0) ::close(lock);
  return status;
}

}  // namespace

const Command cmd_undo = {
    "undo",
    "MAILFILE [--pass N] [--verbose]",
    "put back what twinsift's Auto Delete deleted",
    "twinsift notes every deletion of an Auto Delete pass in NAME.UND beside the mail file\n"
    "before it makes it. undo puts the original Selection Codes back, newest pass first, on\n"
    "the records that still carry \"####\" and are otherwise as the pass left them. Only those\n"
    "four bytes of a record are written. It then notes in the journal each pass it undid,\n"
    "so that a second undo of it finds nothing to do (a damaged line is named again).\n"
    "Every journal line carries a check:\n"
    "a damaged line is named (its line number and why) and nothing is put back for it, and\n"
    "the exit status is then 1 (a line cut short at the end of its pass is no failure: that\n"
    "deletion was never made). The records left alone and the damaged lines are named one\n"
    "a line, or counted when there are more than 20. The journal and the mail file are\n"
    "found whatever the letter case of their names.\n"
    "\n"
    "  --pass N    only the N-th newest pass (1: the last one)\n"
    "  --verbose   name every record left alone and every damaged line\n",
    "pass= verbose",
    1,
    1,
    run_undo};

}  // namespace mailtool

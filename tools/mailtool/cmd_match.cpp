// mailtool match: the near matches of a mail list, records of one person typed with errors,
// listed as groups, as a CSV of linked pairs, and on request marked deleted but one.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/match.h"
#include "tools/mailtool/match_mark.h"
#include "tools/mailtool/match_report.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// True when both paths name one file (the pairs must never go over the mail file).
bool same_file(const std::string& a, const std::string& b) {
  // Comparing device and inode sees through symbolic links, hard links and different spellings. If
  // either path cannot be looked up the answer is false, which suits a pairs file that does not
  // exist yet.
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Without the option out keeps the caller's default, and it is also left alone when the value is
// refused.
bool score_option(const Args& a, double& out) {
  const std::string* v = a.get("min-score");
  if (!v) return true;
  char* end = nullptr;
  double s = std::strtod(v->c_str(), &end);
  // The range is written as a negated "inside" test because strtod accepts "nan": each comparison
  // with it is false, so the negation refuses it, where s < -100 || s > 100 would let it pass. The
  // empty text needs its own test, since strtod then stops at the terminator and *end looks like a
  // complete number. A value such as 10x fails on *end.
  if (v->empty() || *end || !(s >= -100 && s <= 100)) return false;
  out = s;
  return true;
}

// The last count adds up the members of the groups: a group of two and one of three give "2
// groups" and 5 records. r.persons supplies the number compared.
std::string summary(const std::string& path, const mailmatch::Result& r) {
  size_t in_groups = 0;
  for (const mailmatch::Group& g : r.groups) in_groups += g.members.size();
  return path + ": " + counted(r.persons.size(), "record", "records") + " compared, " +
         counted(r.groups.size(), "group", "groups") + " of near matches (" +
         counted(in_groups, "record", "records") + ")";
}

// mark_groups gets the image the matches were found in together with the path, so the record
// numbers in r refer to exactly those bytes. Records it left alone are listed with their reasons
// and do not make the command fail; only a false return does.
int mark(const std::string& path, const std::string& image, const mailmatch::Result& r,
         FILE* report) {
  mailmatch::MarkReport m;
  std::string err;
  if (!mailmatch::mark_groups(path, image, r, m, err)) return fail(err);
  for (const std::string& why : m.left_alone) std::fprintf(report, "left alone: %s\n", why.c_str());
  std::fprintf(report, "%s: %s marked deleted (mailtool undo %s --pass 1 puts them back)\n",
               path.c_str(), counted(m.marked, "record", "records").c_str(), path.c_str());
  return done;
}

// The order matters: the pairs file, the group list and the summary all come before the marking,
// so a listing that cannot be written ends the command while the mail file is still unchanged.
int run_match(const Args& a) {
  const std::string& path = a.words[0];
  // The path is needed again after the reading, for the comparison with the pairs file and for
  // marking, so standard input cannot stand in for it.
  if (path == "-") return usage(a, "match reads the mail file itself: name it");
  long window = mailmatch::default_window;
  double min_score = mailmatch::link_threshold;
  if (!number_option(a, "window", 1, 1000, window)) return bad_value(a, "window", "1 to 1000");
  if (!score_option(a, min_score)) return bad_value(a, "min-score", "a number from -100 to 100");
  const std::string* pairs = a.get("pairs");
  // The plain text comparison comes first and also covers a path that cannot be looked up, where
  // same_file says false. --force does not lift this refusal.
  if (pairs && *pairs != "-" && (*pairs == path || same_file(*pairs, path)))
    return fail(*pairs + ": is the mail file itself; the pairs go elsewhere");
  std::string image, err;
  if (!mailbuild::read_input(path, image, err)) return fail(err);
  // length_fault returns an empty text when it finds nothing wrong. find_matches, and later
  // mark_groups, work only on an image that has passed both tests.
  if (!mailbuild::is_mail_image(image) || !mailbuild::length_fault(image).empty())
    return fail("Damaged mail file " + path + " (mailtool check " + path + " says what is wrong)");
  mailmatch::Result r = mailmatch::find_matches(image, static_cast<int>(window), min_score);
  // The stream for the summary and the marking messages depends on where the pairs go: with
  // --pairs - standard output carries CSV, which those lines would spoil. Without --pairs the
  // empty name is passed.
  FILE* report = report_stream(pairs ? *pairs : "");
  if (pairs && !mailbuild::write_output(*pairs, mailmatch::pairs_csv(r), a.has("force"), err))
    return fail(err);
  // The groups are left out only when the pairs take standard output; with a pairs file both are
  // produced. errno is read at once, before another call can change it.
  if ((!pairs || *pairs != "-") && !mailmatch::write_groups(stdout, image, r))
    return fail(mailbuild::system_error("standard output", errno));
  std::fprintf(report, "%s\n", summary(path, r).c_str());
  // The only step that changes the mail file, and only with --mark.
  return a.has("mark") ? mark(path, image, r, report) : done;
}

}  // namespace

// One word, the mail file, is required and allowed, which is why run_match takes words[0] without
// a check. mark and force have no = because they are plain switches.
const Command cmd_match = {
    "match",
    "MAILFILE [--pairs FILE] [--mark] [--min-score S] [--window W] [--force]",
    "near matches: records of one person typed with errors",
    "Finds the records of one person that differ by entry errors: typos, letters swapped,\n"
    "first and last name swapped, values left out, a house number or ZIP with a digit wrong\n"
    "or two digits swapped, the address lines swapped, letters a scanner misread. Each\n"
    "record is compared with its neighbours in several sort orders (names, address and\n"
    "ZIP, the sound of the last name), field by field: names, street and city by spelling,\n"
    "house number and ZIP digit by digit, case and accents folded, an empty field neither\n"
    "for nor against. Records of one household (John and Mary Smith at one address, Jr and\n"
    "Sr, neighbours a few doors apart) or namesakes in other towns are kept apart, and a\n"
    "group holds only records that match its survivor. Records already marked deleted take\n"
    "no part. Each group is listed with its records' numbers, names, addresses and city\n"
    "lines, and for each record its score against the one kept and the fields that agreed.\n"
    "Nothing is written to the mail file without --mark.\n"
    "\n"
    "  --pairs FILE   every pair of records within each group as CSV:\n"
    "                 record,other,score,agree,group (record < other); - for\n"
    "                 standard output, where the groups are then left out\n"
    "  --mark         mark every record of a group deleted (Selection Code ####)\n"
    "                 but the one with the most fields filled in (between equals\n"
    "                 the earlier): each is added to DUPELIST.TXT beside the mail\n"
    "                 file and noted in its undo journal as one pass before it is\n"
    "                 written, as twinsift's Auto Delete does, so mailtool undo\n"
    "                 MAILFILE --pass 1 puts them back. Refused while a twinsift\n"
    "                 pass holds the journal\n"
    "  --min-score S  the score a pair needs to be linked (default 10)\n"
    "  --window W     records each one is compared with in every order (default 6)\n"
    "  --force        replace an existing pairs file\n"
    "A damaged mail file is refused (mailtool repair mends its count).\n",
    "pairs= mark min-score= window= force",
    1,
    1,
    run_match};

}  // namespace mailtool

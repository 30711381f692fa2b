// Marking the near matches deleted, as twinsift's Auto Delete deletes: every record of a
// group but its survivor gets the Selection Code "####", after its DUPELIST.TXT entry and its
// undo journal line (one pass) are on the disk.
#pragma once
#include <string>

#include "tools/mailtool/match.h"

namespace mailmatch {

struct MarkReport {
  size_t marked = 0;
  std::vector<std::string> left_alone;  // "record N: why"
};

// Marks the groups' records in the mail file at path, whose contents were read as image.
// Takes the undo journal's lock (refused while twinsift holds it), appends the entries to
// DUPELIST.TXT beside the mail file and the pass to its journal, then writes the four bytes
// of each record that is still as it was read. False with err when nothing could be marked
// safely; nothing is written to the mail file then.
bool mark_groups(const std::string& path, const std::string& image, const Result& r,
                 MarkReport& report, std::string& err);

}  // namespace mailmatch

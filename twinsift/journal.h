// The undo journal of an Auto Delete pass (see lib/format/undo_journal.h for its form): opened,
// with the pass's line on the host, before the pass marks its first record; then one line
// per deletion, held with the rest of a batch until journal_commit hands them on.
#pragma once
#include <cstdint>

#include "lib/io/maillist.h"

// The journal of the current pass.
struct journal_state {
  int fd = -1;                   // its DOS handle, -1 until the pass opens it
  bool failed = false;           // a failure was reported: no more lines this pass
  char name[sel_size + 8] = {};  // its DOS name, once the pass has worked it out
};

// Opens the journal of the current mail file and writes the pass's line, once a pass. True
// when the journal can take the pass's deletions. A failure is reported once ("Can't create
// undo file %s", "Disk write error. ") and every later call of the pass returns false.
bool journal_ready();

// Notes the deletion of mail record n, whose bytes before the deletion are rec (256 bytes), in
// the journal (opened first when needed). False (reported) when the line could not be taken.
bool journal_note(uint16_t n, const uint8_t* rec);

// Hands the lines noted so far to the host and, with to_disk, has them put on the disk. True
// when every line is there (or no journal is open); a failure is reported and stays.
bool journal_commit(bool to_disk);

// The current mail file's journal, when there is one, is a file of this run from its start:
// no printout or picture of the run goes into it, though the pass that opens it comes later.
void journal_claim();

// Closes the pass's journal, if one was opened; a failure is reported with "Disk write error. ".
void journal_close();

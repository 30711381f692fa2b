// The undo journal of an Auto Delete pass (see lib/mail/undo_journal.h for its form): opened
// at the pass's first deletion, one line per deletion handed to the disk before the record
// is, closed with the pass.
#pragma once
#include <cstdint>

// Notes the deletion of mail record n, whose bytes before the deletion are rec (256 bytes),
// in the journal of the current mail file, opening it (and writing the pass's header line)
// first when needed. Returns true when the line is on the disk: only then may the record be
// written. A failure is reported once ("Can't create undo file %s", "Disk write error. ")
// and every later call of the pass returns false.
bool journal_note(uint16_t n, const uint8_t* rec);

// The current mail file's journal, when there is one, is a file of this run from its start:
// no printout or picture of the run goes into it, though the pass that opens it comes later.
void journal_claim();

// Closes the pass's journal, if one was opened; a failure is reported with "Disk write error. ".
void journal_close();

// Forgets the journal without closing it (the harness closes every handle).
void journal_reset();

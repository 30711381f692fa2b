// Listing and deleting the duplicates: the screen line of every group member, the four-line
// entries on the printer or in DUPELIST.TXT, the end of a group, the Selection Code marks
// that delete a record, and the closing steps of a pass.
#pragma once
#include <cstdint>

#include "twinsift/dup.h"

enum list_pass { pass_field, pass_key };

// The output switches and the screen line count, set by the flow before the pass, and where
// DUPELIST.TXT stands.
struct list_state {
  bool printer = false;         // Printer was chosen
  bool disk = false;            // Disk File was chosen and DUPELIST.TXT is open
  int disk_fd = -1;             // its DOS handle, -1 when none
  int screen_lines = 0;         // lines written to the list area since it was last cleared
  bool disk_failed = false;     // the first failed write has been reported
  int64_t disk_length = 0;      // bytes written to DUPELIST.TXT
  int64_t last_select_at = -1;  // where the last entry's Selection Code lies in it, -1: none
  // Run before the listing waits for a key at a full screen: the pass writes what it has
  // deleted, so that what the screen shows deleted is deleted while the program waits.
  void (*before_page_wait)() = nullptr;
};

// Creates (or empties) DUPELIST.TXT in the current directory, held for this program alone
// (deny-all: another pass in the folder can neither empty nor write it meanwhile), and turns
// the disk output on. Returns 0, or the DOS error (negative) when it cannot be.
int list_disk_open();

// The printer title of the pass; nothing without printer output.
void list_title(list_pass pass);

// A view of the current record's texts (the mail context's unpacked record).
dup_view dup_current_view();

// A group member of the field pass: its screen line and, as chosen, its printer or file entry.
// rec and entry are the record's mail record and key entry numbers.
void list_record(const dup_view& v, uint16_t rec, uint16_t entry);
// A group member of the zip-key pass, from the record mail_get has just unpacked.
void list_key_record(uint16_t rec, uint16_t entry);

// The end of a group.
void list_group_end(list_pass pass);

// Counts one screen line; after the 20th clears the list area (waiting for a key first when
// the listing goes to the screen alone).
void list_count_line();

// Hands what DUPELIST.TXT holds to the host and, with to_disk, has it put on the disk. True
// when every entry so far is there (or there is no file listing); a failure is reported once
// ("Disk write error. ") and stays.
bool list_disk_commit(bool to_disk);

// Where the Selection Code of the last entry written to DUPELIST.TXT lies in the file, or -1
// (no file listing, or it failed).
int64_t list_last_select_at();

// Puts the record's Selection Code text (select, 4 characters at most) back in place of the
// "####" of its entry at the given place of DUPELIST.TXT: for a deletion that did not happen.
void list_unmark(int64_t at, const char* select);

// The closing steps, once the pass has written its deletions: the count of near duplicates
// kept (field pass with Auto Delete), the page end, and closing the mail file, the undo
// journal and DUPELIST.TXT (a failed close is reported with "Disk write error. ").
void list_close(list_pass pass);

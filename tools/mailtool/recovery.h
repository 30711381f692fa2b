// Putting a mail list right after a fault: the repair of a header whose record count
// disagrees with the file's length, and the undo of Auto Delete passes from their journal.
// Both work on images in memory; the commands write the results.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mailbuild {

// True when the image starts with a mail file's header record (records of 256 bytes).
bool is_mail_image(const std::string& image);

// The fault of a record file image's count against its length (see rf_length_fault), or ""
// when they agree. An image too short for a header, or with a record size outside 13 to 384,
// is reported as such.
std::string length_fault(const std::string& image);

// The image with its count set from the whole records it holds (an empty record at the end
// is the end block, not a record) and one end block after them; the rest of the header is
// kept. False with err when the image has no usable header.
bool repair_image(const std::string& image, std::string& out, std::string& err);

// The records inside the counted list (1 to count - 1, whole in the image) whose first bytes
// are Ctrl-Z: every reader in record order would end the list at the first of them.
std::vector<uint16_t> empty_records(const std::string& image);

// "record 1000", "3 records (1000, 1500, 2000)": the empty records named for a message, the
// first few of a long run.
std::string empty_records_text(const std::vector<uint16_t>& records);

// Makes each of the records a blank mail record marked deleted (Selection Code "####"), so
// that the list reads whole again and every record keeps its number (key files point at them).
void blank_records(std::string& image, const std::vector<uint16_t>& records);

// The name of the undo journal beside the mail file at mail_path (its extension UND).
std::string undo_journal_path(const std::string& mail_path);

// One Auto Delete pass of a journal: its pass line and its deletion lines.
struct UndoPass {
  std::string title;    // the pass line's text after "TWINSIFT PASS ", without its seal
  int line = 0;         // the pass line's number in the journal, from 1
  bool sealed = false;  // its lines carry seals: a deletion line without one is damage
  bool undone = false;  // a note of undo's says that it was put back
  struct Deletion {
    uint16_t record;
    uint8_t select[4];
    uint32_t fingerprint;
  };
  std::vector<Deletion> deletions;
};

// A journal line that undo does not trust, and so never acts on.
struct JournalDamage {
  int line;          // its number in the journal, from 1
  std::string why;   // "its check does not match", ...
  int pass;          // the index of the pass it lies in, -1 when it belongs to no pass
  bool cut = false;  // a deletion line cut short as the last line of its pass: the pass ended
                     // before that deletion was made (the line reaches the disk first)
};

struct Journal {
  std::vector<UndoPass> passes;  // oldest first
  std::vector<JournalDamage> damaged;
};

// The passes of a journal's text and its damaged lines. Sealed lines must match their seal;
// journals written before the seal are read as they are, but after a sealed pass line every
// deletion line must be sealed. A pass line glued to a line cut before it starts its pass.
Journal read_journal(const std::string& text);

// What an undo did.
struct UndoReport {
  int restored = 0;
  struct LeftAlone {
    uint16_t record;
    const char* why;  // "not marked deleted", ...
  };
  std::vector<LeftAlone> left_alone;
};

// Puts back, newest first, the Selection Codes of the deletions of the chosen passes (indexes
// into passes) on the records that still carry "####" and whose fingerprint is the journal's.
// Only Selection Code bytes of image change.
UndoReport undo_passes(std::string& image, const std::vector<UndoPass>& passes,
                       const std::vector<size_t>& chosen);

// Changes of a file in place: bytes at an offset each, then (length >= 0) the file cut or
// grown to length. The file keeps its identity (links, owner, permissions), and only these
// bytes are written. False with err "PATH: reason".
struct Patch {
  size_t offset;
  std::string bytes;
};
bool write_in_place(const std::string& path, const std::vector<Patch>& patches, int64_t length,
                    std::string& err);

// The patches that turn image `from` into `to` (of the same size): one per differing run.
std::vector<Patch> patches_between(const std::string& from, const std::string& to);

}  // namespace mailbuild

// The current mail list: the selection file TSMAIL.DAT, the mail file opened directly or
// through its KY or KX key file, stepping through its records in key or file order, the
// 256-byte mail record and the texts unpacked and formatted from it for listings.
#pragma once
#include "lib/io/io_layer.h"

#include <cstdint>
#include <string>

#include "lib/format/selection.h"
#include "lib/io/mail_texts.h"
#include "lib/io/recfile.h"

// A mail record as read and the texts unpacked from it.
struct mail_record {
  uint8_t rec[mail_rec_size] = {};  // exactly as read from (and written back to) the file
  uint8_t copy[mail_rec_size];  // copy made at each unpack; formatting reads the fixed fields here
  char last_name[mail_field_size];
  char first_name[mail_field_size];
  char company[mail_field_size];
  char address1[mail_field_size];
  char address2[mail_field_size];
  char city[mail_field_size];
  char memo1[mail_field_size];
  char memo2[mail_field_size];
  char memo3[mail_field_size];
  char memo4[mail_field_size];
  char name_display[100];  // First Name, blank, Last Name; or Last Name alone
  char state_text[3];
  char zip_text[11];
  char state_zip[16];  // ", %s %s"
  char city_line[64];  // "%s%c %s %s"
  char phone_text[14];
  char fax_text[14];
  char select_text[5];
  char phone_line[64];  // "%-14s  %s  %s"
};

// The text field i (mf_last ... mf_memo4) of an unpacked record.
char* mail_field_text(mail_record& r, int i);

// ---- the mail-list context ----
constexpr int sel_size = sel_record_size + 1;  // a record's bytes and a NUL

enum key_kind_t : int { key_none = 0, key_ky = 1, key_kx = 2 };

struct mail_context {
  char sel[sel_records][sel_size] = {};  // the selection file's records 1 to 9
  char mail_name[sel_size] =
      {};                   // the mail file opened: selection record 1, or as its key file names it
  char sel_name[36] = {};   // the whole selection when it holds a dot
  char key_ext[12] = {};    // the selection's text after the dot
  int key_kind = key_none;  // key_none, key_ky, key_kx
  recfile key_file;         // an open KY key file
  int kx_fd = -1;           // DOS handle of an open KX key file, -1 when none
  uint32_t kx_entry_len = 0;
  uint32_t kx_start = 80;        // offset of the first KX entry
  uint16_t key_date = 0;         // KY: its last_update; KX: the header's date
  recfile mail_file;             // the mail file (256-byte records)
  uint16_t next_entry = 1;       // next key entry to read, from 1
  uint16_t next_record = 1;      // next mail record to read, from 1
  uint8_t zip_style = 0;         // mail header byte 63; 2 = foreign postal codes
  mail_record cur;               // the current record
  bool changed_outside = false;  // another program changed the mail file (said once)
};

extern mail_context mail_ctx;

// Loads records 1 to 9 of TSMAIL.DAT into mail_ctx.sel (each taken 64 bytes at most, always
// NUL-terminated; an unreadable record leaves its buffer as it was). A missing file is created
// with record size 64 and eight zero records. Returns 1, or -1 when the file can be neither
// opened nor created.
int sel_load();

// Why mail_open_list refused the current mail list; the message each shows is mail_open's.
enum mail_refusal : int {
  mail_unselected = 1,   // selection record 1 is empty: "No mail file selected"
  mail_missing,          // the key file or the mail file does not open: "%s file not found"
  mail_bad_key_file,     // a key file refused: "Invalid key file %s"
  mail_bad_record_size,  // not a file of 256-byte records: "Invalid record size for mail file"
  mail_damaged,          // a count that disagrees with the length, or an empty record inside
                         // the list: "Damaged mail file %s"
};

// A refusal as mail_open_list found it.
struct mail_open_fault {
  mail_refusal why{};
  char file[sel_size] = {};          // the file refused (empty for mail_unselected)
  std::string host_reason;           // the host's reason for that file's last failed call, or ""
  char detail[sel_size + 120] = {};  // an empty record inside the list: which, and how many
};

// Loads the selection (sel_load) and opens the current mail list it names: the mail file
// itself, or a KY or KX key file and then the mail file it names; mail_name is the mail file's
// name. Returns 0, or -1 with the refusal in fault; on failure everything it opened is closed
// again. A damaged selection file selects nothing. No message: the programs open the list
// with mail_open (lib/dialogue/mail_opening.h), which shows it.
int mail_open_list(mail_open_fault& fault);

// Closes the mail file: with write_back, header and end block as rf_close writes them; else
// the handle alone, nothing written, the file left as it is.
void mail_close_file(bool write_back);

// How much of a record mail_unpack makes.
enum mail_unpacking : int {
  unpack_last,     // the copy and Last Name alone: what a pass on the Last Name alone compares
  unpack_leading,  // the copy, Last Name to Address 1 and zip_text: what a pass compares
  unpack_fields,   // the copy, the ten text fields and the texts of the fixed fields
  unpack_all,      // all of those and the composed texts
};

// Makes the next record in key order (with a key file) or file order the current record,
// unpacked into mail_ctx.cur as mail_unpack does (how); with skip_deleted, records whose
// Selection Code begins with "#" are passed over. Returns 1, or 0 when there are no more (end
// of key, a key entry past the end of the mail file, a record that cannot be read or is empty).
int mail_next(bool skip_deleted, mail_unpacking how = unpack_all);

// Goes on to the next record as mail_next does, without reading it: its number (the key moves
// on with a key file), or 0 at the end of the key or at a key entry past the last record. A
// pass that needs the texts of some records alone reads those with mail_get.
uint16_t mail_skip();

// Reads mail record n into mail_ctx.cur and unpacks it (how); moves no counter. Returns 1, or
// -1 when n is not 1 to record_count - 1 or the record cannot be read.
int mail_get(uint16_t n, mail_unpacking how = unpack_all);

// The file information shown in the header bar after mail_info_label(), built in a static
// buffer (the date goes through prof.sys_date_text).
const char* mail_info_line();
// "KEY FILE: " with a key file, else "FILE: ".
const char* mail_info_label();

// Copies r.rec to r.copy, unpacks the ten text fields (a field running past byte 200 is cut
// there, later fields are empty; a field is kept to 35 characters), builds name_display and
// calls mail_format. With unpack_fields it builds only the texts of the fixed fields
// (state_text, zip_text, phone_text, select_text, fax_text) and leaves name_display,
// state_zip, city_line and phone_line as they were: a pass over every record that shows none
// of them saves their making. With unpack_leading it unpacks Last Name, First Name, Company
// and Address 1 and builds zip_text, and leaves every other text as it was: a pass that
// compares those alone unpacks the rest only of the records it shows. With unpack_last it
// unpacks the Last Name alone.
void mail_unpack(mail_record& r = mail_ctx.cur, mail_unpacking how = unpack_all);

// Builds state_text, zip_text, state_zip, city_line, phone_text, select_text, phone_line and
// fax_text from r.copy and the text fields (zip_style from mail_ctx).
void mail_format(mail_record& r = mail_ctx.cur);

// Empties the text fields read by the listings and the formatted texts, and sets bytes 200-224
// of r.rec to blanks.
void mail_blank(mail_record& r = mail_ctx.cur);

// True when the record's Selection Code marks it deleted.
bool mail_deleted(const uint8_t* rec);

// Sets the mail context back to its start values (no files; handles are not closed).
void mail_reset();

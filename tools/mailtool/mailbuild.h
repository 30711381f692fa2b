// The mail-list builder: packs names and addresses into mail records and mail files, builds
// KY and KX key files, the selection TSMAIL.DAT and PROFILE1.DAT, reads and writes CSV, checks
// mail files and makes the demo and benchmark folders. Host code: images are byte strings that
// the tool writes with plain file I/O and the tests put into their test folders.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/format/mail_record.h"
#include "lib/format/record_file.h"
#include "tools/mailtool/csv_import.h"

namespace mailbuild {

// One name and address as the CSV carries it. Texts are CP437 bytes.
struct Entry {
  std::string last, first, company, address1, address2, city;
  std::string memo[4];
  std::string state;  // 2
  std::string zip;    // "10027", "10027-1234", or a foreign postal code (9)
  std::string phone;  // "212-555-1234", "555-1234", or 10 raw characters
  std::string fax;
  std::string gender;    // 1
  std::string country;   // 3
  std::string title;     // 2
  std::string select;    // 4; a first "#" marks the record deleted
  uint16_t date = 0;     // record date, day number
  bool deleted = false;  // sets the Selection Code to "####" unless it already begins with "#"
};

// The CSV columns, in order (the header line of export; import matches names, case ignored).
extern const char* const csv_columns[];
extern const int csv_column_count;

// Packs an entry into a 256-byte mail record. Fields that do not fit are cut (34 characters,
// City 18, the 200-byte text area: the memos from the last one back, then the other fields,
// and the text field spared_text, 0 to 9, last of all); each cut field's column name is added
// to cuts. Characters below 32 become blanks.
void pack_record(const Entry& e, uint8_t out[mail_rec_size],
                 std::vector<std::string>* cuts = nullptr, bool foreign_zip = false,
                 int spared_text = -1);
// Reads a mail record back into an entry (for export and check). Tolerates any bytes.
Entry unpack_record(const uint8_t rec[mail_rec_size], bool foreign_zip = false);
// The characters a field holds (numbered as csv_columns; Phone and Fax 10 digits, Zip 9).
size_t field_width(int field);
// The entry's values as export writes them, in the csv_columns order.
std::vector<std::string> entry_fields(const Entry& e);

// The header of a record file image (what an image shorter than a header lacks reads as zero).
inline rf_header header_of(const std::string& image) {
  return rf_header_of(reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

// Header values of a record file image that the builder writes: dated 15 JAN 88 and with the
// auxiliary word 1, as a file the suite creates, unless set otherwise. The record size and
// count are the image's own.
struct Header : rf_header {
  Header() {
    last_update = 32156;  // 15 JAN 88
    aux_word = 1;
  }
};

// A record file: record 0 (13 header bytes with record_size and count = records + 1, then
// rest0, cut or zero-padded to the record size), the records (each cut or padded to the size)
// and the 128-byte Ctrl-Z end block.
std::string record_file_image(uint16_t record_size, const std::vector<std::string>& records,
                              const Header& h = {}, const std::string& rest0 = "");

// A mail file of the entries (zip_style 2 for foreign postal codes). Cut reports: one line per
// record cut, "record N: Column, Column".
std::string mail_file_image(const std::vector<Entry>& entries, uint8_t zip_style = 0,
                            const Header& h = {}, std::vector<std::string>* cut_report = nullptr);
// A mail file from already packed 256-byte records.
std::string mail_file_from_records(const std::vector<std::string>& records, uint8_t zip_style = 0,
                                   const Header& h = {});

// Key orders for KY and KX key files.
enum class KeyOn { last, company, address, zip, zipsound };
bool key_on_from_name(const std::string& name, KeyOn& on);
// The 14-byte key text of a record for an order.
//  last:    Last Name (10, upper case, blank-padded), First Name (4)
//  company: Company (14)
//  address: address key (4: the first up to three digits of the house number, blank-filled,
//           and the first letter of the next word), ZIP (5), Last Name (5)
//  zip:     the KYZ zip key, compared on its first 12 bytes: ZIP (5), Last Name (3), address
//           key (4); then First Name (1) and a blank. Records of one ZIP code with the same
//           last name and address therefore have equal 12-byte keys and sort together.
//  zipsound: a KYZ zip key that hears names, compared on its first 12 bytes: ZIP (5), the
//           Soundex code of Last Name (4), First Name (1), two blanks; then two blanks. SMITH
//           and SMYTH, John, of one ZIP code have equal 12-byte keys.
// Letters are upper case; missing characters are blanks.
std::string key_text(const uint8_t rec[256], KeyOn on);
// The address key of an address text (4 characters).
std::string address_key(const std::string& address);

// A KY key file over a mail file image: record size 16, records 1..n the key records of the
// mail file's data records (deleted ones included) sorted on key text, then (last name: ZIP
// and address key; company: address key, ZIP and Last Name 6) so that the exact duplicates
// that twinsift's levels 2 and 3 compare on these fields are neighbours, then record number;
// the last record the mail file's name. The mail file name is stored as given.
std::string ky_image(const std::string& mail_image, const std::string& mail_name, KeyOn on,
                     const Header& h = {});
// A KY key file from explicit entries (record number, key text up to 14 bytes). It holds at
// most max_ky_keys entries (its record count, header and trailer included, is a word); the
// entries past that are left out.
constexpr size_t max_ky_keys = 65533;
struct KeyEntry {
  uint16_t record;
  std::string key;
};
std::string ky_image_from(const std::vector<KeyEntry>& keys, const std::string& mail_name,
                          const Header& h = {}, uint16_t record_size = 16);
// Sorted key entries of a mail file image.
std::vector<KeyEntry> sorted_keys(const std::string& mail_image, KeyOn on);

// A KX key file: 80-byte header (mail file name at 27, date at 73, entry length at 75), then
// the entries (record number word, key text, cut or padded to the entry length).
std::string kx_image(const std::vector<KeyEntry>& keys, const std::string& mail_name,
                     uint16_t date = 32156, uint16_t entry_len = 16);

// TSMAIL.DAT with the selection as record 1 and seven more zero records.
std::string selection_image(const std::string& selection);

// PROFILE1.DAT settings.
struct Profile {
  char drive = 'C';
  char terminal = 'I';      // I, H, A, W
  uint16_t date = 32156;    // system date, day number
  char monitor = 0;         // 'C', 'M' or 0
  char contrast = 0;        // 'H', 'N' or 0
  uint8_t lineprinter = 1;  // page format on
  uint8_t margin = 0;
  uint8_t width = 80;
  uint8_t depth = 60;
  uint8_t gap = 6;
  char line_end = 'B';
  char page_end = 'F';
};
std::string profile_image(const Profile& p);

// Day number of a date (year in full, 1901 on), and of a text: a number, YYYY-MM-DD, or
// D MON YY / D MON YYYY. Returns false for text it cannot read.
uint16_t day_number(int year, int month, int day);
// The day number of the host's date today.
uint16_t today();
bool parse_date(const std::string& text, uint16_t& day);

// CSV: reads rows of a text (RFC 4180 quoting: quotes, doubled quotes, commas and line ends
// inside quotes), and writes one field with the quoting it needs.
std::vector<std::vector<std::string>> csv_parse(const std::string& text);
std::string csv_field(const std::string& field);

// The PC character set beside UTF-8 and Windows-1252. utf8_to_cp437 writes "?" for a character
// the PC set lacks (and sets *lossy); bytes that are not UTF-8 pass as they are.
bool is_utf8(const std::string& text);
std::string utf8_to_cp437(const std::string& text, bool* lossy = nullptr);
std::string windows1252_to_cp437(const std::string& text, bool* lossy = nullptr);
std::string cp437_to_utf8(const std::string& text);
// The base letter of a PC character, upper case: A-Z and a-z, and the accented letters of the
// PC set (Ö and ö give O, ñ N, ß S); 0 for anything else.
char cp437_base_letter(uint8_t byte);
// The Soundex code of a name (PC characters): its first letter and three digits for the
// consonants that follow (ROBERT and RUPERT R163, SMITH and SMYTH S530, ASHCRAFT A261),
// accents folded, anything but letters passed over; four blanks for a name without a letter.
std::string soundex(const std::string& name);

// How a CSV's bytes are read: each row as UTF-8 when it is valid UTF-8 and as Windows-1252
// when it is not (automatic), or every row as PC characters as they are, or as Windows-1252.
enum class Encoding { automatic, cp437, windows1252 };

// Import settings.
struct CsvImport {
  Encoding encoding = Encoding::automatic;
  bool skip_bad_rows = false;  // rows with the wrong number of fields are left out, not refused
  uint8_t zip_style = 0;       // 2: postal codes are foreign, kept as written
  std::vector<ColumnChoice> choices;  // --map: columns put into fields of the user's choice
};

// What an import made of the columns, and the report of every value cut or changed and every
// row left out, line by line.
struct ImportOutcome {
  ColumnPlan plan;
  std::string report;
};

class CsvReader;
// Takes one entry and the CSV line its row starts on, with the plan of the columns and the log
// for what it changes; false stops the import (err set by it).
using EntrySink = std::function<bool(Entry&, long line, const ColumnPlan&, ImportLog&)>;

// Import: CSV rows (a header line naming the columns, then one row per record) to entries,
// given one by one to take. Each value is trimmed (trimmed()); rows with nothing in any
// column are skipped. Warnings say what was left out or changed, once per kind: unknown
// columns and columns without room (named once), a separator other than the comma, rows not
// in UTF-8, and a line per kind and column with the count and the first line (values
// trimmed, cut, kept whole in a Memo, characters the PC set lacks, rows skipped). Refused,
// with err: an empty file, no known column, a --map naming no column or field, rows with
// another number of fields than the header (their lines listed), an unterminated quote, an
// unreadable date, more than 65534 rows, a read error. Messages count CSV lines, never
// records. outcome, when given, gets the plan and the line-by-line report.
bool read_csv_entries(CsvReader& reader, const CsvImport& how, const EntrySink& take,
                      std::vector<std::string>& warnings, std::string& err,
                      ImportOutcome* outcome = nullptr);
// The same, each entry packed into a 256-byte mail record; a cut field is noted in the log.
bool csv_to_records(CsvReader& reader, const CsvImport& how, std::vector<std::string>& records,
                    std::vector<std::string>& warnings, std::string& err,
                    ImportOutcome* outcome = nullptr);
// The same over a text in memory, giving entries; the warnings go to notes.
bool entries_from_csv(const std::string& csv, std::vector<Entry>& out, std::string& err,
                      std::vector<std::string>* notes = nullptr,
                      Encoding encoding = Encoding::automatic);
// Export: a mail file image to CSV (header line, one line per record, deleted records marked
// in the Deleted column, or left out when `deleted` is false), in UTF-8 or in the PC's own
// bytes. With the columns of an import's plan, its columns come back under their own names
// and in their order (a phone number kept whole in a Memo as written), followed by the other
// fields that hold a value in some record; without, every field under its csv_columns name.
// Returns false when the image is not a mail file.
bool csv_from_mail(const std::string& mail_image, std::string& csv, std::string& err,
                   bool utf8 = true, bool deleted = true, const ColumnPlan* columns = nullptr);

// Check: every problem of a mail file image, one line each; empty when it is sound. warnings,
// when given, gets what is not damage but worth a look: a text field's length byte below 40,
// which the suite reads as up to 80 characters (the first such field of each record).
std::vector<std::string> check_mail(const std::string& mail_image,
                                    std::vector<std::string>* warnings = nullptr);

// A planted pair of the demo list: its kind and its records (numbers from 1), whether they
// are apart in file order, and whether the second is already deleted.
struct Planted {
  int kind = 0, first = 0, second = 0;
  bool apart = false, deleted = false;
};
// The demo list: n records (deterministic) with planted duplicates of every kind; the pairs
// planted go to planted.
std::vector<Entry> demo_entries(int n, std::vector<Planted>* planted = nullptr);
// DEMO.TXT: what the demo list holds, and for each planted pair what finds it in twinsift:
// lines "  records A and B: ..." followed by "      found by: SEL Xn[-m], ..." (SEL the
// key file's extension or DAT, X the field letter, n the level; "KYZ Z" the zip-key pass) or
// "      not found: ...".
std::string demo_text(int n, const std::vector<Planted>& planted);
// A list of n records made fast (for the benchmark), deterministic, some duplicates.
std::vector<Entry> big_entries(int n);

// The files of a folder: names and contents.
struct FileImage {
  std::string name, bytes;
};
using Files = std::vector<FileImage>;

// The marker file of a demo folder: scripts/demo replaces only a folder that holds it.
constexpr const char* demo_marker = ".tessaly-demo";

// A demo folder: PROFILE1.DAT, TSMAIL.DAT (selecting DEMO.KYL), DEMO.DAT of n records and its
// key files DEMO.KYL, DEMO.KYC, DEMO.KYA, DEMO.KYZ, DEMO.KXL, DEMO.TXT describing the data,
// the demo marker, and the text files of add_demo_texts.
Files demo_files(int n);
// The demo folder's text files for textkit: ADDRESS.TXT (the first 120 entries of list as
// all-capitals address labels), UNIX.TXT (LF line ends, bytes above 127) and LONG.TXT (one
// entry a line, CR LF).
void add_demo_texts(Files& files, const std::vector<Entry>& list);
// A benchmark folder: PROFILE1.DAT, TSMAIL.DAT (selecting BIG.DAT), BIG.DAT with n records
// and BIG.KYL.
Files big_files(int n);

// Host file helpers.
bool read_file(const std::string& path, std::string& out);
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace mailbuild

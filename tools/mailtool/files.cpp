// The small files beside a mail list (PROFILE1.DAT, TSMAIL.DAT), typed dates, the
// check of a mail file, and host file reading and writing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "lib/format/day_numbers.h"
#include "lib/format/mail_record.h"
#include "lib/format/profile_layout.h"
#include "lib/format/record_file.h"
#include "lib/format/selection.h"
#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace mailbuild {
namespace {

// Builds the small binary companions of a mail list in memory, turns typed dates into 16-bit day
// numbers, and checks a whole mail file held as a string. A typed date goes through the month,
// year and range helpers here before day_number makes its number. The image builders fill
// fixed-size records and return the bytes, leaving the writing to the caller. check_mail takes the
// file from the outside in: header, record size, length, then each record's text area, and gathers
// its findings as sentences instead of stopping at the first bad record.
int month_of(const std::string& name) {
  return name.size() == 3 ? dt_month_of_name(name.c_str()) : 0;
}

// An empty string is refused here because parse_date hands what passes to std::stoul, which throws
// when there is no digit.
bool all_digits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return pc::ascii_is_digit(c); });
}

// Two-digit years always fall in the 1900s: 88 gives 1988 and 5 gives 1905, so 2005 has to be
// typed in full. A year of 0 becomes 1900, which valid() then refuses.
int year_of(int y) { return y < 100 ? 1900 + y : y; }

bool valid(int y, int m, int d) {
  return y >= 1901 && y <= 2079 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

}  // namespace

// Takes the full year, since 1900 is subtracted here: 1988 is passed on as 88. Two-digit years
// must go through year_of first.
uint16_t day_number(int year, int month, int day) { return dt_day_number(year - 1900, month, day); }

uint16_t today() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // std::tm counts years from 1900 and months from 0, while day_number wants the full year and
  // months from 1.
  return day_number(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// Accepts a bare day number, YYYY-MM-DD, or day, month name and year with or without spaces; day
// is written only on success.
bool parse_date(const std::string& text, uint16_t& day) {
  if (all_digits(text)) {
    // Five digits are enough for 65535, and the limit keeps std::stoul from overflowing. 31000 is
    // taken as it stands, 70000 fails the next test, and 19880115 is refused here for its length.
    if (text.size() > 5) return false;
    unsigned long v = std::stoul(text);
    if (v > 0xFFFF) return false;
    day = static_cast<uint16_t>(v);
    return true;
  }
  int y = 0, m = 0, d = 0;
  char mon[4] = {};
  int used = 0;
  // %n stores how many characters were read, so comparing it with the text length refuses anything
  // after the date. This form skips year_of, so 88-01-15 fails the year range.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) == 3 &&
      used == static_cast<int>(text.size()) && valid(y, m, d)) {
    day = day_number(y, m, d);
    return true;
  }
  // The letter limit of 3 fits mon with its closing zero. 5Mar88 gives 5, Mar and 88, hence 1988;
  // "15 January 1988" fails because the year is looked for at "uary".
  if ((std::sscanf(text.c_str(), "%2d %3[A-Za-z] %4d%n", &d, mon, &y, &used) == 3 ||
       std::sscanf(text.c_str(), "%2d%3[A-Za-z]%4d%n", &d, mon, &y, &used) == 3) &&
      used == static_cast<int>(text.size())) {
    // An unknown month name gives 0, which valid() refuses below.
    m = month_of(mon);
    y = year_of(y);
    if (!valid(y, m, d)) return false;
    day = day_number(y, m, d);
    return true;
  }
  return false;
}

std::string selection_image(const std::string& selection) {
  // All the records start as zeros and only the first receives the selection.
  std::vector<std::string> records(sel_fresh_records, std::string(sel_record_size, '\0'));
  sel_record_write(selection.data(), selection.size(),
                   reinterpret_cast<uint8_t*>(records[0].data()));
  return record_file_image(sel_record_size, records);
}

std::string profile_image(const Profile& p) {
  ::Profile record{};
  record.data_drive = p.drive;
  record.terminal[0] = p.terminal;
  record.screen_width = 80;
  record.system_date = p.date;
  record.monitor_type = p.monitor;
  record.contrast = p.contrast;
  record.lineprinter = p.lineprinter;
  record.margin = p.margin;
  record.printer_width = p.width;
  record.page_depth = p.depth;
  record.page_gap = p.gap;
  record.line_end = p.line_end;
  record.page_end = p.page_end;
  std::string out(profile_size, '\0');
  profile_to_bytes(record, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

namespace {

const char* const field_names[mf_count] = {"Last Name", "First Name", "Company", "Address 1",
                                           "Address 2", "City",       "Memo 1",  "Memo 2",
                                           "Memo 3",    "Memo 4"};

// What the check of one record's text area finds: problems, and warnings for what the suite
// reads by its length rule but a careful writer would not store (one a record).
void check_text_area(const uint8_t* rec, const std::string& where,
                     std::vector<std::string>& problems, std::vector<std::string>* warnings) {
  // Limits the length-byte warnings to one a record; problems are not limited.
  bool warned = false;
  for (const mail_text_finding& f : mail_text_check(rec)) {
    const std::string field = where + ": " + field_names[f.field];
    switch (f.kind) {
      case mail_text_finding_kind::fields_lost:
        problems.push_back(where + ": the text fields run past byte 200 (" + field_names[f.field] +
                           " and later fields are lost)");
        break;
      case mail_text_finding_kind::short_length_byte:
        if (warnings && !warned)
          warnings->push_back(field + " has length byte " + std::to_string(f.value) +
                              " (below 40): the suite reads it as up to 80 characters");
        warned = true;
        break;
      case mail_text_finding_kind::too_long:
        problems.push_back(field + " holds " + std::to_string(f.value) + " characters (at most " +
                           std::to_string(f.field == mf_city ? mail_city_max : mail_field_max) +
                           ")");
        break;
      case mail_text_finding_kind::past_area:
        problems.push_back(field + " runs past byte 200");
        break;
      case mail_text_finding_kind::control_character:
        problems.push_back(field + " holds a control character");
        break;
    }
  }
}

}  // namespace

std::vector<std::string> check_mail(const std::string& image, std::vector<std::string>* warnings) {
  std::vector<std::string> out;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(image.data());
  // Must come before header_of, which needs a whole header to read.
  if (image.size() < rf_header_size) {
    out.push_back("the file is shorter than a record file header (" + std::to_string(image.size()) +
                  " bytes)");
    return out;
  }
  const rf_header header = header_of(image);
  uint16_t size = header.record_size, count = header.record_count;
  // Every offset below is a multiple of mail_rec_size, so another record size ends the check here.
  if (size != mail_rec_size) {
    out.push_back("record size " + std::to_string(size) + ", a mail file has " +
                  std::to_string(mail_rec_size));
    return out;
  }
  size_t data_end = static_cast<size_t>(count) * mail_rec_size;
  // A count that disagrees with the length makes the suite refuse the file ("Damaged").
  if (std::string fault = length_fault(image); !fault.empty()) {
    // The stored count is one more than the number of records, as the header takes slot 0: a count
    // of 4 means records 1 to 3. A count of 0 is kept from going negative.
    const int counted_records = count > 0 ? count - 1 : 0;
    out.push_back("the header counts " + std::to_string(counted_records) +
                  (counted_records == 1 ? " record" : " records") + " in " +
                  std::to_string(image.size()) + " bytes: " + fault +
                  " (mailtool repair sets the count from the length)");
  } else if (image.size() < data_end + rf_end_block) {
    out.push_back("the end block after record " + std::to_string(count > 0 ? count - 1 : 0) +
                  " is missing or short");
  }
  for (uint32_t n = 1; n < count; ++n) {
    size_t at = static_cast<size_t>(n) * mail_rec_size;
    // The count may promise more records than the file holds, so the walk stops at the last whole
    // one.
    if (at + mail_rec_size > image.size()) break;
    const uint8_t* rec = p + at;
    std::string where = "record " + std::to_string(n);
    if (rf_record_empty(rec, mail_rec_size)) {
      out.push_back(
          where +
          " is empty (its first bytes are Ctrl-Z) inside the list: the suite refuses the file, and "
          "readers would stop there (mailtool repair marks it deleted)");
      // The text check is skipped for an empty record, but the walk goes on to report later ones.
      continue;
    }
    check_text_area(rec, where, out, warnings);
  }
  return out;
}

// An empty file succeeds with an empty out; a failed open leaves out untouched.
bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace mailbuild

// Packing names and addresses into 256-byte mail records and back, and the record file and
// mail file images that hold them (header, records, Ctrl-Z end block).
#include <algorithm>
#include <cstring>

#include "lib/format/mail_record.h"
#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// The order is that of the t arrays in pack_record and unpack_record. fit_texts names a cut text
// by its index here, so the three lists must change together.
const char* const text_columns[10] = {"Last", "First", "Company", "Address1", "Address2",
                                      "City", "Memo1", "Memo2",   "Memo3",    "Memo4"};

// Control characters cannot be stored: a byte below 32 would end the field early.
std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (static_cast<uint8_t>(c) < 32) c = ' ';
  return out;
}

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Notes a column once per record, though fit_texts can cut the same text twice (to its own limit,
// then to the shared area). A null cuts means the caller wants no report.
void note(std::vector<std::string>* cuts, const char* column) {
  if (cuts && std::find(cuts->begin(), cuts->end(), column) == cuts->end()) cuts->push_back(column);
}

// A fixed field: the text cut or blank-padded to its width.
void put_fixed(uint8_t* dst, const std::string& text, size_t width, const char* column,
               std::vector<std::string>* cuts) {
  std::string t = printable(text);
  if (t.size() > width) {
    note(cuts, column);
    t.resize(width);
  }
  std::memset(dst, ' ', width);
  std::memcpy(dst, t.data(), t.size());
}

// A phone number: 10 or 7 digits with the usual separators, or 10 raw characters.
void put_phone(uint8_t* dst, const std::string& text, const char* column,
               std::vector<std::string>* cuts) {
  // Digits are gathered apart from the separators, so "(212) 555-0100" becomes 2125550100. One
  // character that is neither digit nor separator makes the whole text raw.
  std::string digits;
  bool separators_only = true;
  for (char c : text) {
    if (pc::ascii_is_digit(c))
      digits += c;
    else if (!std::strchr(" -()/.", c))
      separators_only = false;
  }
  // An empty text, or one of separators alone, is stored as blanks and reports no cut.
  if (separators_only && digits.empty()) {
    std::memset(dst, ' ', mail_phone_width);
  } else if (separators_only && digits.size() == mail_phone_width) {
    std::memcpy(dst, digits.data(), mail_phone_width);
  } else if (separators_only && digits.size() == 7) {
    // Seven digits have no area code: "555-0100" is stored as three blanks and 5550100, the form
    // phone_text looks for when reading back.
    std::memset(dst, ' ', 3);
    std::memcpy(dst + 3, digits.data(), 7);
  } else {
    put_fixed(dst, text, mail_phone_width, column, cuts);
  }
}

void put_zip(uint8_t* dst, const std::string& zip, bool foreign, std::vector<std::string>* cuts) {
  // Ten characters do not fit the nine-byte field. Without the dash 10027-1234 is stored whole as
  // 100271234, and unpack_record puts the dash back; a foreign code keeps its punctuation.
  std::string z = zip;
  // US style: 10027-1234 keeps the five digits and the extension side by side.
  if (!foreign && z.size() == 10 && (z[5] == '-' || z[5] == ' ') &&
      std::all_of(z.begin(), z.begin() + 5, pc::ascii_is_digit<char>))
    z.erase(5, 1);
  put_fixed(dst, z, mail_zip_width, "Zip", cuts);
}

// Fits the ten texts into the text area: each to its own limit, then the whole to 200 bytes,
// taking characters from the last fields first and from the spared one (when not -1) last.
void fit_texts(std::string t[10], std::vector<std::string>* cuts, int spared) {
  for (int i = 0; i < 10; ++i) {
    size_t limit = i == mf_city ? mail_city_max : mail_field_max;
    // Control characters turn to blanks before the trim, so trailing ones vanish, and trailing
    // blanks are gone before the limit test and do not count as a cut.
    t[i] = trim_right(printable(t[i]));
    if (t[i].size() > limit) {
      // Trimmed again, since the cut may fall just after a blank inside the text.
      t[i] = trim_right(t[i].substr(0, limit));
      note(cuts, text_columns[i]);
    }
  }
  // Each text is stored behind a length byte, so ten bytes of the area are taken even when all
  // texts are empty.
  size_t total = mf_count;  // the length bytes
  for (int i = 0; i < mf_count; ++i) total += t[i].size();
  // Runs from Memo4 back to Last, then n = -1 stands for the spared text's turn. With a total of
  // 215, a Memo4 of 10 and a Memo3 of 20 characters, Memo4 loses all 10 and Memo3 its last 5.
  for (int n = mf_count - 1; n >= -1 && total > mail_text_area; --n) {
    int i = n < 0 ? spared : n;
    // Passes over the spared text at its ordinary place, and over the extra turn when no text is
    // spared.
    if (i < 0 || (n >= 0 && i == spared)) continue;
    // The loop condition keeps total above the area's size, so this unsigned difference cannot
    // wrap.
    size_t take = std::min(t[i].size(), total - mail_text_area);
    if (take == 0) continue;
    t[i].resize(t[i].size() - take);
    total -= take;
    note(cuts, text_columns[i]);
  }
}

}  // namespace

const char* const csv_columns[] = {"Last",   "First",   "Company", "Address1", "Address2",
                                   "City",   "State",   "Zip",     "Phone",    "Fax",
                                   "Gender", "Country", "Title",   "Select",   "Memo1",
                                   "Memo2",  "Memo3",   "Memo4",   "Date",     "Deleted"};
const int csv_column_count = sizeof csv_columns / sizeof csv_columns[0];

// The widths follow the order of csv_columns up to Memo4. Date and Deleted have no entry and give
// 0, as does an index out of range.
size_t field_width(int field) {
  static const size_t widths[] = {
      mail_field_max,    mail_field_max,     mail_field_max,   mail_field_max,    mail_field_max,
      mail_city_max,     mail_state_width,   mail_zip_width,   mail_phone_width,  mail_phone_width,
      mail_gender_width, mail_country_width, mail_title_width, mail_select_width, mail_field_max,
      mail_field_max,    mail_field_max,     mail_field_max};
  return field >= 0 && field < static_cast<int>(sizeof widths / sizeof widths[0]) ? widths[field]
                                                                                  : 0;
}

void pack_record(const Entry& e, uint8_t out[mail_rec_size], std::vector<std::string>* cuts,
                 bool foreign_zip, int spared_text) {
  // Zeroed first, so that bytes no field writes are the same in each packed record and not left
  // over from the caller's buffer.
  std::memset(out, 0, mail_rec_size);
  std::memset(out + mo_state, ' ', mo_fixed_end - mo_state);  // the fixed fields are blank-padded
  std::string t[mf_count] = {e.last, e.first,   e.company, e.address1, e.address2,
                             e.city, e.memo[0], e.memo[1], e.memo[2],  e.memo[3]};
  // Must come before the texts are stored: it brings them and their length bytes within the text
  // area. A spared_text out of range counts as none.
  fit_texts(t, cuts, spared_text >= 0 && spared_text < mf_count ? spared_text : -1);
  int pos = 0;
  // Texts lie end to end with no fixed offsets; each put returns where the next one starts.
  for (const std::string& s : t)
    pos = mail_text_put(out, pos, s.data(), static_cast<int>(s.size()));
  put_fixed(out + mo_state, e.state, mail_state_width, "State", cuts);
  put_zip(out + mo_zip, e.zip, foreign_zip, cuts);
  put_phone(out + mo_phone_area, e.phone, "Phone", cuts);
  put_phone(out + mo_fax_area, e.fax, "Fax", cuts);
  put_fixed(out + mo_gender, e.gender, mail_gender_width, "Gender", cuts);
  put_fixed(out + mo_country, e.country, mail_country_width, "Country", cuts);
  put_fixed(out + mo_title, e.title, mail_title_width, "Title", cuts);
  put_fixed(out + mo_select, e.select, mail_select_width, "Select", cuts);
  // Has to follow the Select field, which would overwrite the mark. A code already starting with
  // '#' reads as deleted and is left as it is.
  if (e.deleted && out[mo_select] != '#') std::memset(out + mo_select, '#', mail_select_width);
  pc::put_word(out + mo_date, e.date);
}

namespace {

// Ends at the field's width or at a zero byte, whichever comes first, then drops the blank
// padding.
std::string fixed_text(const uint8_t* p, size_t width) {
  std::string s;
  for (size_t i = 0; i < width && p[i] != 0; ++i) s += static_cast<char>(p[i]);
  return trim_right(s);
}

// Reverses put_phone: ten digits read as 212-555-0100, three blanks and seven digits as 555-0100,
// and anything else as the stored text without its padding.
std::string phone_text(const uint8_t* p) {
  std::string raw(reinterpret_cast<const char*>(p), mail_phone_width);
  bool all_digits = std::all_of(raw.begin(), raw.end(), pc::ascii_is_digit<char>);
  if (all_digits) return raw.substr(0, 3) + "-" + raw.substr(3, 3) + "-" + raw.substr(6);
  if (raw.compare(0, 3, "   ") == 0 &&
      std::all_of(raw.begin() + 3, raw.end(), pc::ascii_is_digit<char>))
    return raw.substr(3, 3) + "-" + raw.substr(6);
  return fixed_text(p, mail_phone_width);
}

}  // namespace

Entry unpack_record(const uint8_t rec[mail_rec_size], bool foreign_zip) {
  Entry e;
  std::string* t[mf_count] = {&e.last, &e.first,   &e.company, &e.address1, &e.address2,
                              &e.city, &e.memo[0], &e.memo[1], &e.memo[2],  &e.memo[3]};
  int pos = 0;
  // A text's start is known only from the one before it, so they are read in the order pack_record
  // stored them.
  for (std::string* field : t) {
    mail_text_span span = mail_text_locate(rec, pos);  // every stored character, up to 80
    *field = trim_right(std::string(reinterpret_cast<const char*>(rec + span.start), span.length));
    pos = span.next;
  }
  e.state = fixed_text(rec + mo_state, mail_state_width);
  // A US ZIP with its extension reads as 10027-1234; anything else as the nine bytes stored.
  e.zip = fixed_text(rec + mo_zip, mail_zip_width);
  // Tests the stored bytes, not the trimmed text: a five-digit ZIP has blanks behind it, fails the
  // test and gets no dash.
  if (!foreign_zip && std::all_of(rec + mo_zip, rec + mo_zip + mail_zip_width,
                                  [](uint8_t c) { return pc::ascii_is_digit(c); }))
    e.zip.insert(mo_zip_ext - mo_zip, "-");
  e.phone = phone_text(rec + mo_phone_area);
  e.fax = phone_text(rec + mo_fax_area);
  e.gender = fixed_text(rec + mo_gender, mail_gender_width);
  e.country = fixed_text(rec + mo_country, mail_country_width);
  e.title = fixed_text(rec + mo_title, mail_title_width);
  e.select = fixed_text(rec + mo_select, mail_select_width);
  // The first byte alone decides. select still holds the mark itself, so packing the entry again
  // keeps the record deleted.
  e.deleted = rec[mo_select] == '#';
  e.date = pc::get_word(rec + mo_date);
  return e;
}

std::string record_file_image(uint16_t record_size, const std::vector<std::string>& records,
                              const Header& h, const std::string& rest0) {
  // Record 0 is the header, hence the extra one: three records of 256 bytes take 1024 bytes plus
  // the end block. Zero fill covers whatever the copies below leave short.
  std::string out(static_cast<size_t>(record_size) * (records.size() + 1) + rf_end_block, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
  // rest0 fills the header record behind the header proper. The size test keeps the subtraction
  // from going below zero when a record has no room there.
  std::memcpy(p + rf_header_size, rest0.data(),
              std::min<size_t>(rest0.size(),
                               record_size > rf_header_size ? record_size - rf_header_size : 0));
  rf_header header = h;
  header.record_size = record_size;
  // The count includes the header record and is 16 bits wide, so 65534 records are the most it can
  // state. Size and count in h are replaced.
  header.record_count = static_cast<uint16_t>(records.size() + 1);
  rf_header_write(header, p);
  for (size_t i = 0; i < records.size(); ++i)
    std::memcpy(p + (i + 1) * record_size, records[i].data(),
                std::min<size_t>(records[i].size(), record_size));
  std::memset(p + (records.size() + 1) * record_size, rf_ctrl_z, rf_end_block);
  return out;
}

std::string mail_file_from_records(const std::vector<std::string>& records, uint8_t zip_style,
                                   const Header& h) {
  std::string rest0(mail_rec_size - rf_header_size, '\0');
  // The offset counts from the start of the header record, while rest0 begins after the header
  // proper.
  rest0[mail_header_zip_style - rf_header_size] = static_cast<char>(zip_style);
  return record_file_image(mail_rec_size, records, h, rest0);
}

std::string mail_file_image(const std::vector<Entry>& entries, uint8_t zip_style, const Header& h,
                            std::vector<std::string>* cut_report) {
  std::vector<std::string> records;
  records.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t rec[mail_rec_size];
    std::vector<std::string> cuts;
    // Zip style 2 is the foreign one, whose codes are stored without joining the extension.
    pack_record(entries[i], rec, &cuts, zip_style == 2);
    records.emplace_back(reinterpret_cast<char*>(rec), mail_rec_size);
    if (cut_report && !cuts.empty()) {
      // Numbered from 1, which is also the record's place in the file, as the header is record 0.
      // A line reads "record 3: Address1, Zip".
      std::string line = "record " + std::to_string(i + 1) + ":";
      for (size_t k = 0; k < cuts.size(); ++k) line += (k ? ", " : " ") + cuts[k];
      cut_report->push_back(line);
    }
  }
  return mail_file_from_records(records, zip_style, h);
}

}  // namespace mailbuild

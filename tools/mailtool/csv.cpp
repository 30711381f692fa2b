// CSV out of mail files: the quoting of a field, export with deleted records marked, and rows
// of a text in memory.
#include <algorithm>
#include <cstring>

#include "lib/format/record_file.h"
#include "pc/bytes.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace mailbuild {

std::vector<std::string> entry_fields(const Entry& e) {
  return {e.last,
          e.first,
          e.company,
          e.address1,
          e.address2,
          e.city,
          e.state,
          e.zip,
          e.phone,
          e.fax,
          e.gender,
          e.country,
          e.title,
          e.select,
          e.memo[0],
          e.memo[1],
          e.memo[2],
          e.memo[3],
          e.date ? std::to_string(e.date) : std::string(),
          e.deleted ? "D" : ""};
}

namespace {

// An export column: its header name, the field it comes from, the Memo field that holds a
// phone number kept whole (-1 when none), and which part of Address1 it gives where the CSV
// had a column of house numbers.
enum class Part { whole, house, street };
struct OutColumn {
  std::string name;
  int field, whole_memo;
  Part part = Part::whole;
};

// The columns of the import's plan under their own names, then every other field that holds
// a value in some record.
std::vector<OutColumn> planned_columns(const ColumnPlan& plan, const std::vector<Entry>& entries) {
  std::vector<OutColumn> out;
  std::vector<bool> used(csv_column_count, false);
  bool split = plan.house_column >= 0;
  if (split) used[field::address1] = true;
  for (size_t i = 0; i < plan.names.size(); ++i) {
    int f = plan.fields[i];
    if (split && static_cast<int>(i) == plan.house_column)
      out.push_back({plan.names[i], field::address1, -1, Part::house});
    if (f < 0) continue;
    int k = f == field::phone ? 0 : f == field::fax ? 1 : -1;
    int memo =
        k >= 0 && plan.whole_phone_memo[k] >= 0 ? field::memo1 + plan.whole_phone_memo[k] : -1;
    out.push_back(
        {plan.names[i], f, memo, split && f == field::address1 ? Part::street : Part::whole});
    used[f] = true;
    if (memo >= 0) used[memo] = true;
  }
  // The fields some record holds, found in one walk over the records.
  std::vector<bool> held(csv_column_count, false);
  for (const Entry& e : entries) {
    std::vector<std::string> fields = entry_fields(e);
    for (int f = 0; f < csv_column_count; ++f) held[f] = held[f] || !fields[f].empty();
  }
  for (int f = 0; f < csv_column_count; ++f)
    if (!used[f] && held[f]) out.push_back({csv_columns[f], f, -1});
  return out;
}

std::vector<OutColumn> standard_columns() {
  std::vector<OutColumn> out;
  for (int f = 0; f < csv_column_count; ++f) out.push_back({csv_columns[f], f, -1});
  return out;
}

}  // namespace

std::vector<std::vector<std::string>> csv_parse(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  CsvReader reader(csv_text_source(text));
  std::vector<std::string> row;
  long line = 0;
  while (reader.next(row, line) == CsvReader::row) rows.push_back(row);
  return rows;
}

// Blanks at either end also force quoting, to keep them from being trimmed by other readers. The
// text 5" pipe becomes "5"" pipe".
std::string csv_field(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos &&
      (field.empty() || (field.front() != ' ' && field.back() != ' ')))
    return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool csv_from_mail(const std::string& mail_image, std::string& csv, std::string& err, bool utf8,
                   bool deleted, const ColumnPlan* columns) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(mail_image.data());
  if (!is_mail_image(mail_image)) {
    err = "not a mail file (no 256-byte header record)";
    return false;
  }
  bool foreign = p[mail_header_zip_style] == 2;
  uint16_t count = header_of(mail_image).record_count;
  std::vector<Entry> entries;
  for (uint32_t n = 1; n < count; ++n) {
    size_t at = static_cast<size_t>(n) * mail_rec_size;
    if (at + mail_rec_size > mail_image.size()) break;
    if (rf_record_empty(p + at, mail_rec_size)) continue;  // damage, named by the command
    Entry e = unpack_record(p + at, foreign);
    if (!e.deleted || deleted) entries.push_back(std::move(e));
  }
  std::vector<OutColumn> out = columns ? planned_columns(*columns, entries) : standard_columns();
  for (size_t i = 0; i < out.size(); ++i) csv += (i ? "," : "") + csv_field(out[i].name);
  csv += "\r\n";
  for (const Entry& e : entries) {
    std::vector<std::string> fields = entry_fields(e);
    for (size_t i = 0; i < out.size(); ++i) {
      const OutColumn& c = out[i];
      std::string v = c.whole_memo >= 0 && !fields[c.whole_memo].empty() ? fields[c.whole_memo]
                                                                         : fields[c.field];
      if (c.part != Part::whole) {
        std::string house, street;
        split_house_number(v, house, street);
        v = c.part == Part::house ? house : street;
      }
      csv += (i ? "," : "") + csv_field(utf8 ? cp437_to_utf8(v) : v);
    }
    csv += "\r\n";
  }
  return true;
}

}  // namespace mailbuild

// CSV out of mail files: the quoting of a field, export with deleted records marked, and rows
// of a text in memory.
#include <algorithm>
#include <cstring>

#include "lib/core/recfile_check.h"
#include "pc/bytes.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/recovery.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

std::vector<std::string> entry_fields(const Entry& e) {
  return {e.last,   e.first,   e.company, e.address1, e.address2, e.city,    e.state,
          e.zip,    e.phone,   e.fax,     e.gender,   e.country,  e.title,   e.select,
          e.memo[0], e.memo[1], e.memo[2], e.memo[3],
          e.date ? std::to_string(e.date) : std::string(), e.deleted ? "D" : ""};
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
                  bool deleted) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(mail_image.data());
  if (!is_mail_image(mail_image)) {
    err = "not a mail file (no 256-byte header record)";
    return false;
  }
  bool foreign = p[63] == 2;
  uint16_t count = pc::get_word(p + 3);
  for (int i = 0; i < csv_column_count; ++i) csv += (i ? "," : "") + std::string(csv_columns[i]);
  csv += "\r\n";
  for (uint32_t n = 1; n < count; ++n) {
    size_t at = static_cast<size_t>(n) * 256;
    if (at + 256 > mail_image.size()) break;
    if (rf_record_empty(p + at, 256)) continue;  // damage, named by the command
    Entry e = unpack_record(p + at, foreign);
    if (e.deleted && !deleted) continue;
    std::vector<std::string> fields = entry_fields(e);
    for (size_t i = 0; i < fields.size(); ++i)
      csv += (i ? "," : "") + csv_field(utf8 ? cp437_to_utf8(fields[i]) : fields[i]);
    csv += "\r\n";
  }
  return true;
}

}  // namespace mailbuild

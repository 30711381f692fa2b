// CSV in and out of mail files: RFC 4180 reading and quoting, the column mapping of import,
// and export with deleted records marked.
#include <algorithm>
#include <cstring>

#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

std::string lower_letters(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (pc::ascii_is_letter(c) || pc::ascii_is_digit(c)) out += pc::ascii_lower(c);
  }
  return out;
}

// Column index of a header name (case, blanks and punctuation ignored), or -1.
int column_of(const std::string& name) {
  std::string n = lower_letters(name);
  static const struct { const char* alias; const char* column; } aliases[] = {
      {"lastname", "Last"},     {"firstname", "First"}, {"address", "Address1"},
      {"zipcode", "Zip"},       {"postalcode", "Zip"},  {"selectioncode", "Select"},
      {"memo", "Memo1"},        {"companyname", "Company"},
  };
  for (const auto& a : aliases)
    if (n == a.alias) n = lower_letters(a.column);
  for (int i = 0; i < csv_column_count; ++i)
    if (n == lower_letters(csv_columns[i])) return i;
  return -1;
}

bool truthy(const std::string& s) {
  std::string t = lower_letters(s);
  return t == "d" || t == "y" || t == "yes" || t == "1" || t == "x" || t == "true" ||
         t == "deleted" || s == "*";
}

void set_column(Entry& e, int col, const std::string& v) {
  std::string* texts[] = {&e.last,    &e.first, &e.company, &e.address1, &e.address2,
                          &e.city,    &e.state, &e.zip,     &e.phone,    &e.fax,
                          &e.gender,  &e.country, &e.title, &e.select,   &e.memo[0],
                          &e.memo[1], &e.memo[2], &e.memo[3]};
  if (col < 18) *texts[col] = v;
  else if (col == 19) e.deleted = truthy(v);
}

std::vector<std::string> entry_fields(const Entry& e) {
  return {e.last,   e.first,   e.company, e.address1, e.address2, e.city,    e.state,
          e.zip,    e.phone,   e.fax,     e.gender,   e.country,  e.title,   e.select,
          e.memo[0], e.memo[1], e.memo[2], e.memo[3],
          e.date ? std::to_string(e.date) : std::string(), e.deleted ? "D" : ""};
}

}  // namespace

std::vector<std::vector<std::string>> csv_parse(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark
  auto end_field = [&] { row.push_back(field); field.clear(); any = false; };
  auto end_row = [&] {
    end_field();
    if (!(row.size() == 1 && row[0].empty())) rows.push_back(row);
    row.clear();
  };
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"' && !any) {
      quoted = any = true;
    } else if (c == ',') {
      end_field();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_row();
    } else {
      field += c;
      any = true;
    }
  }
  if (!field.empty() || !row.empty() || quoted) end_row();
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

bool entries_from_csv(const std::string& csv, std::vector<Entry>& out, std::string& err,
                      std::vector<std::string>* notes, Encoding encoding) {
  bool utf8 = encoding == Encoding::utf8 || (encoding == Encoding::automatic && is_utf8(csv));
  std::vector<std::vector<std::string>> rows = csv_parse(csv);
  if (rows.empty()) {
    err = "no header line";
    return false;
  }
  std::vector<int> cols;
  bool known = false;
  for (const std::string& name : rows[0]) {
    cols.push_back(column_of(name));
    known = known || cols.back() >= 0;
  }
  if (!known) {
    err = "the header line names no known column";
    return false;
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    Entry e;
    for (size_t c = 0; c < rows[r].size() && c < cols.size(); ++c) {
      if (cols[c] < 0) continue;
      if (utf8) {
        bool lossy = false;
        rows[r][c] = utf8_to_cp437(rows[r][c], &lossy);
        if (lossy && notes)
          notes->push_back("line " + std::to_string(r + 1) + ": " + csv_columns[cols[c]] +
                           ": a character the PC character set lacks became ?");
      }
      if (cols[c] == 18) {
        if (!rows[r][c].empty() && !parse_date(rows[r][c], e.date)) {
          err = "line " + std::to_string(r + 1) + ": unreadable date \"" + rows[r][c] + "\"";
          return false;
        }
      } else {
        set_column(e, cols[c], rows[r][c]);
      }
    }
    out.push_back(e);
  }
  return true;
}

bool csv_from_mail(const std::string& mail_image, std::string& csv, std::string& err, bool utf8) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(mail_image.data());
  if (mail_image.size() < 256 || pc::get_word(p + 1) != 256) {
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
    if (std::all_of(p + at, p + at + 5, [](uint8_t b) { return b == 0x1A; })) break;
    std::vector<std::string> fields = entry_fields(unpack_record(p + at, foreign));
    for (size_t i = 0; i < fields.size(); ++i)
      csv += (i ? "," : "") + csv_field(utf8 ? cp437_to_utf8(fields[i]) : fields[i]);
    csv += "\r\n";
  }
  return true;
}

}  // namespace mailbuild

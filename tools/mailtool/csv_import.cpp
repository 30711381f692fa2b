// CSV import: the header's column names mapped to mail record fields, each row decoded
// (UTF-8, or Windows-1252 where a row is not UTF-8, or PC bytes as they are) and handed on as
// an entry, and every row the import cannot take named by its line.
#include <algorithm>

#include "pc/bytes.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

constexpr int date_column = 18, deleted_column = 19;
constexpr size_t max_rows = 65534;     // the records a mail file can count
constexpr size_t lines_named = 10;     // bad lines listed in one refusal

std::string lower_letters(const std::string& s) {
  std::string out;
  for (char c : s)
    if (pc::ascii_is_letter(c) || pc::ascii_is_digit(c)) out += pc::ascii_lower(c);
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
  if (col < date_column) *texts[col] = v;
  else if (col == deleted_column) e.deleted = truthy(v);
}

std::string line_list(const std::vector<long>& lines, size_t total) {
  std::string out = total == 1 ? "line " : "lines ";
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? ", " : "") + std::to_string(lines[i]);
  if (total > lines.size()) out += " and " + std::to_string(total - lines.size()) + " more";
  return out;
}

// What the import noticed, said once each when it is done.
struct Findings {
  long first_not_utf8 = 0, first_lossy = 0;
  size_t lossy_lines = 0;
  std::vector<long> bad_lines;
  size_t bad_count = 0;
};

// The columns of the header line: each field's column or -1; warnings for unknown and twice
// named columns. False (with err) when no column is known.
bool map_header(const std::vector<std::string>& header, std::vector<int>& cols,
                std::vector<std::string>& warnings, std::string& err) {
  std::string unknown;
  bool known = false;
  for (const std::string& name : header) {
    int c = column_of(name);
    if (c >= 0 && std::find(cols.begin(), cols.end(), c) != cols.end()) {
      warnings.push_back("line 1: column " + std::string(csv_columns[c]) +
                         " is named twice; the first one is used");
      c = -1;
    } else if (c < 0 && !name.empty()) {
      unknown += (unknown.empty() ? "" : ", ") + name;
    }
    known = known || c >= 0;
    cols.push_back(c);
  }
  if (!known) {
    err = "line 1: the header line names no known column (known: Last, First, Company, "
          "Address1, Address2, City, State, Zip, Phone, Fax, Gender, Country, Title, Select, "
          "Memo1 to Memo4, Date, Deleted)";
    return false;
  }
  if (!unknown.empty()) warnings.push_back("line 1: columns left out (not known): " + unknown);
  return true;
}

// The row's texts in the PC character set.
void decode_row(std::vector<std::string>& fields, Encoding encoding, long line, Findings& f) {
  bool lossy = false;
  bool utf8 = encoding == Encoding::automatic &&
              std::all_of(fields.begin(), fields.end(), [](const std::string& s) { return is_utf8(s); });
  if (encoding == Encoding::automatic && !utf8 && !f.first_not_utf8) f.first_not_utf8 = line;
  if (encoding != Encoding::cp437)
    for (std::string& s : fields) s = utf8 ? utf8_to_cp437(s, &lossy) : windows1252_to_cp437(s, &lossy);
  if (lossy && !f.lossy_lines++) f.first_lossy = line;
}

void say_findings(const Findings& f, std::vector<std::string>& warnings) {
  if (f.first_not_utf8)
    warnings.push_back("line " + std::to_string(f.first_not_utf8) +
                       ": the text is not UTF-8; lines like it are read as Windows-1252");
  if (f.lossy_lines)
    warnings.push_back("line " + std::to_string(f.first_lossy) +
                       (f.lossy_lines > 1 ? " and " + std::to_string(f.lossy_lines - 1) + " more lines" : "") +
                       ": characters the PC character set lacks became ?");
}

}  // namespace

bool read_csv_entries(CsvReader& reader, const CsvImport& how, const EntrySink& take,
                      std::vector<std::string>& warnings, std::string& err) {
  char sep = reader.detect_separator();
  std::vector<std::string> fields;
  long line = 0;
  CsvReader::Status s = reader.next(fields, line);
  if (s == CsvReader::failed) return err = reader.error(), false;
  if (s == CsvReader::end) {
    err = "the file is empty; a header line naming the columns is needed";
    return false;
  }
  if (sep != ',')
    warnings.push_back(std::string("line 1: the fields are separated by ") +
                       (sep == ';' ? "semicolons" : "tabs"));
  std::vector<int> cols;
  if (!map_header(fields, cols, warnings, err)) return false;
  Findings f;
  size_t rows = 0;
  while ((s = reader.next(fields, line)) == CsvReader::row) {
    if (fields.size() != cols.size()) {
      if (how.skip_bad_rows) {
        warnings.push_back("line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                           " fields where the header has " + std::to_string(cols.size()) +
                           "; the row is left out");
      } else if (f.bad_count++ < lines_named) {
        f.bad_lines.push_back(line);
      }
      continue;
    }
    if (f.bad_count) continue;  // refused already; only the bad lines are still looked for
    if (++rows > max_rows) {
      err = "line " + std::to_string(line) + ": more than 65534 rows; a mail file holds at most 65534 records";
      return false;
    }
    decode_row(fields, how.encoding, line, f);
    Entry e;
    for (size_t c = 0; c < fields.size(); ++c) {
      if (cols[c] != date_column) {
        if (cols[c] >= 0) set_column(e, cols[c], fields[c]);
      } else if (!fields[c].empty() && !parse_date(fields[c], e.date)) {
        err = "line " + std::to_string(line) + ": unreadable date \"" + fields[c] + "\"";
        return false;
      }
    }
    if (!take(e, line)) return false;
  }
  if (s == CsvReader::failed) return err = reader.error(), false;
  if (f.bad_count) {
    err = line_list(f.bad_lines, f.bad_count) + ": not " + std::to_string(cols.size()) +
          " fields as in the header; nothing imported (--skip-bad-rows imports the other rows)";
    return false;
  }
  say_findings(f, warnings);
  return true;
}

bool entries_from_csv(const std::string& csv, std::vector<Entry>& out, std::string& err,
                      std::vector<std::string>* notes, Encoding encoding) {
  CsvReader reader(csv_text_source(csv));
  std::vector<std::string> warnings;
  CsvImport how;
  how.encoding = encoding;
  bool ok = read_csv_entries(
      reader, how, [&](Entry& e, long) { return out.push_back(e), true; }, warnings, err);
  if (notes) notes->insert(notes->end(), warnings.begin(), warnings.end());
  return ok;
}

bool csv_to_records(CsvReader& reader, const CsvImport& how, std::vector<std::string>& records,
                    std::vector<std::string>& warnings, std::string& err) {
  std::vector<std::string> cuts;
  return read_csv_entries(
      reader, how,
      [&](Entry& e, long line) {
        uint8_t rec[256];
        cuts.clear();
        pack_record(e, rec, &cuts, how.zip_style == 2);
        records.emplace_back(reinterpret_cast<char*>(rec), 256);
        if (!cuts.empty()) {
          std::string note = "line " + std::to_string(line) + ": cut to fit:";
          for (size_t k = 0; k < cuts.size(); ++k) note += (k ? ", " : " ") + cuts[k];
          warnings.push_back(note);
        }
        return true;
      },
      warnings, err);
}

}  // namespace mailbuild

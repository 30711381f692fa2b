// CSV import: the header's columns planned into mail record fields, each row decoded (UTF-8,
// or Windows-1252 where a row is not UTF-8, or PC bytes as they are), trimmed and handed on as
// an entry, every row the import cannot take named by its line, and every value cut or
// changed noted in the import's log.
#include <algorithm>

#include "tools/mailtool/csv_import.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

constexpr size_t max_rows = 65534;  // the records a mail file can count
constexpr size_t lines_named = 10;  // bad lines listed in one refusal

bool truthy(const std::string& s) {
  std::string t = letters_and_digits(s);
  return t == "d" || t == "y" || t == "yes" || t == "1" || t == "x" || t == "true" ||
         t == "deleted" || s == "*";
}

std::string* text_field(Entry& e, int f) {
  std::string* texts[] = {&e.last,  &e.first,  &e.company, &e.address1, &e.address2, &e.city,
                          &e.state, &e.zip,    &e.phone,   &e.fax,      &e.gender,   &e.country,
                          &e.title, &e.select, &e.memo[0], &e.memo[1],  &e.memo[2],  &e.memo[3]};
  return f >= 0 && f < field::date ? texts[f] : nullptr;
}

// What the import noticed about the whole file, said once each when it is done.
struct Findings {
  long first_not_utf8 = 0;
  std::vector<long> bad_lines;
  size_t bad_count = 0;
};

// The row's texts in the PC character set; lossy[i] tells whether field i lost characters.
void decode_row(std::vector<std::string>& fields, Encoding encoding, long line, Findings& f,
                std::vector<bool>& lossy) {
  lossy.assign(fields.size(), false);
  bool utf8 =
      encoding == Encoding::automatic &&
      std::all_of(fields.begin(), fields.end(), [](const std::string& s) { return is_utf8(s); });
  if (encoding == Encoding::automatic && !utf8 && !f.first_not_utf8) f.first_not_utf8 = line;
  if (encoding == Encoding::cp437) return;
  for (size_t i = 0; i < fields.size(); ++i) {
    bool lost = false;
    fields[i] = utf8 ? utf8_to_cp437(fields[i], &lost) : windows1252_to_cp437(fields[i], &lost);
    lossy[i] = lost;
  }
}

// The value trimmed, with a note when that changed it.
std::string tidy(const std::string& raw, const std::string& column, long line, ImportLog& log) {
  std::string v = trimmed(raw);
  if (v == raw) return v;
  bool control =
      std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<uint8_t>(c) < 32; });
  log.value(column, control ? "with line ends or tabs made blanks" : "trimmed of blanks", line, raw,
            v);
  return v;
}

// A phone or fax number into its fields; one that does not fit them is kept whole in the
// Memo field the plan keeps for it.
void put_number(Entry& e, const ColumnPlan& plan, int f, const std::string& v, long line,
                ImportLog& log) {
  std::string digits;
  PhoneLayout layout = read_phone(v, digits);
  std::string& target = f == field::phone ? e.phone : e.fax;
  int memo = plan.whole_phone_memo[f == field::phone ? 0 : 1];
  const std::string column = plan.column_of(f);
  if (layout == PhoneLayout::empty || layout == PhoneLayout::fits) {
    target = digits;
  } else if (memo >= 0) {
    target = digits;
    e.memo[memo] = v;
    log.value(column,
              "kept whole in " + std::string(csv_columns[field::memo1 + memo]) +
                  " (an extension, or not a number of 7 or 10 digits)",
              line, v, v);
  } else if (layout == PhoneLayout::extension) {
    target = digits;
    log.value(column, "stored without the extension (no Memo field is free)", line, v, digits);
  } else {
    target = v;  // kept as written in the field's 10 characters (and cut when longer)
  }
}

void set_field(Entry& e, const ColumnPlan& plan, int f, const std::string& v, long line,
               ImportLog& log) {
  if (f == field::deleted)
    e.deleted = truthy(v);
  else if (f == field::phone || f == field::fax)
    put_number(e, plan, f, v, line, log);
  else if (std::string* t = text_field(e, f))
    *t = v;
}

// The entry of a row, false with err for an unreadable date.
bool entry_of_row(const std::vector<std::string>& fields, const std::vector<bool>& lossy,
                  const ColumnPlan& plan, long line, Entry& e, ImportLog& log, std::string& err) {
  std::string house;
  for (size_t c = 0; c < fields.size(); ++c) {
    int f = plan.fields[c];
    if (static_cast<int>(c) == plan.house_column) {
      house = tidy(fields[c], plan.names[c], line, log);
      continue;
    }
    if (f < 0) {
      // The header told of every named column left out; a column without a name is told of
      // where it holds something, which is lost.
      if (plan.names[c].empty() && !trimmed(fields[c]).empty())
        log.value("column " + std::to_string(c + 1) + " (no name)",
                  "left out (the header line names no column there)", line, "", trimmed(fields[c]));
      continue;
    }
    std::string v = tidy(fields[c], plan.names[c], line, log);
    if (lossy[c])
      log.value(plan.names[c], "with characters the PC character set lacks made ?", line, "", v);
    if (f != field::date) {
      set_field(e, plan, f, v, line, log);
    } else if (!v.empty() && !parse_date(v, e.date)) {
      err = "line " + std::to_string(line) + ": unreadable date \"" + v + "\"";
      return false;
    }
  }
  e.address1 = with_house_number(house, e.address1);
  return true;
}

bool empty_row(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string& s) { return trimmed(s).empty(); });
}

void say_findings(const Findings& f, const ImportLog& log, std::vector<std::string>& warnings) {
  if (f.first_not_utf8)
    warnings.push_back("line " + std::to_string(f.first_not_utf8) +
                       ": the text is not UTF-8; lines like it are read as Windows-1252");
  for (const std::string& s : log.summary()) warnings.push_back(s);
}

}  // namespace

bool read_csv_entries(CsvReader& reader, const CsvImport& how, const EntrySink& take,
                      std::vector<std::string>& warnings, std::string& err,
                      ImportOutcome* outcome) {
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
  ColumnPlan plan;
  if (!plan_columns(fields, how.choices, plan, warnings, err)) return false;
  const size_t width = plan.names.size();
  const std::string bad_kind =
      "rows left out (not " + std::to_string(width) + " fields as in the header)";
  Findings f;
  ImportLog log;
  std::vector<bool> lossy;
  size_t rows = 0;
  while ((s = reader.next(fields, line)) == CsvReader::row) {
    if (empty_row(fields)) {
      log.row("rows with nothing in any column, skipped", line);
    } else if (fields.size() != width) {
      if (how.skip_bad_rows)
        log.row(bad_kind, line, std::to_string(fields.size()) + " fields");
      else if (f.bad_count++ < lines_named)
        f.bad_lines.push_back(line);
    } else if (!f.bad_count) {  // once refused, only the bad lines are still looked for
      if (++rows > max_rows) {
        err = "line " + std::to_string(line) +
              ": more than 65534 rows; a mail file holds at most 65534 records";
        return false;
      }
      decode_row(fields, how.encoding, line, f, lossy);
      Entry e;
      if (!entry_of_row(fields, lossy, plan, line, e, log, err)) return false;
      if (!take(e, line, plan, log)) return false;
    }
  }
  if (s == CsvReader::failed) return err = reader.error(), false;
  if (f.bad_count) {
    err = line_list(f.bad_lines, f.bad_count) + ": not " + std::to_string(width) +
          " fields as in the header; nothing imported (--skip-bad-rows imports the other rows)";
    return false;
  }
  say_findings(f, log, warnings);
  if (outcome) *outcome = {plan, log.report()};
  return true;
}

bool entries_from_csv(const std::string& csv, std::vector<Entry>& out, std::string& err,
                      std::vector<std::string>* notes, Encoding encoding) {
  CsvReader reader(csv_text_source(csv));
  std::vector<std::string> warnings;
  CsvImport how;
  how.encoding = encoding;
  bool ok = read_csv_entries(
      reader, how,
      [&](Entry& e, long, const ColumnPlan&, ImportLog&) { return out.push_back(e), true; },
      warnings, err);
  if (notes) notes->insert(notes->end(), warnings.begin(), warnings.end());
  return ok;
}

namespace {

// The cuts packing made, each as a note of its column.
void note_cuts(const Entry& e, const uint8_t rec[256], const std::vector<std::string>& cuts,
               bool foreign, const ColumnPlan& plan, long line, ImportLog& log) {
  if (cuts.empty()) return;
  std::vector<std::string> given = entry_fields(e),
                           stored = entry_fields(unpack_record(rec, foreign));
  for (const std::string& c : cuts) {
    int f = field_named(c);
    size_t width = field_width(f);
    std::string kind = given[f].size() > width ? "cut to " + std::to_string(width) + " characters"
                                               : "cut to fit the 200 bytes the text fields share";
    log.value(plan.column_of(f), kind, line, given[f], stored[f]);
  }
}

// The text field (6 to 9) of the Memo holding a number kept whole, which the 200-byte fit
// cuts last of all; -1 when none holds one.
int spared_memo(const Entry& e, const ColumnPlan& plan) {
  for (int m : plan.whole_phone_memo)
    if (m >= 0 && !e.memo[m].empty()) return 6 + m;
  return -1;
}

}  // namespace

bool csv_to_records(CsvReader& reader, const CsvImport& how, std::vector<std::string>& records,
                    std::vector<std::string>& warnings, std::string& err, ImportOutcome* outcome) {
  std::vector<std::string> cuts;
  bool foreign = how.zip_style == 2;
  return read_csv_entries(
      reader, how,
      [&](Entry& e, long line, const ColumnPlan& plan, ImportLog& log) {
        uint8_t rec[mail_rec_size];
        cuts.clear();
        pack_record(e, rec, &cuts, foreign, spared_memo(e, plan));
        records.emplace_back(reinterpret_cast<char*>(rec), mail_rec_size);
        note_cuts(e, rec, cuts, foreign, plan, line, log);
        return true;
      },
      warnings, err, outcome);
}

}  // namespace mailbuild

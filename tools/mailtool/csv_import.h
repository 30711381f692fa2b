// The pieces of a CSV import: which column goes into which mail record field (the header names
// people's exports use, --map choices, free Memo fields), the columns file that lets export
// give the columns back under their own names, the values as a spreadsheet's TRIM leaves them,
// phone numbers read in their common layouts, and the log of what was cut or changed.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mailbuild {

// Fields are numbered as csv_columns lists them.
namespace field {
constexpr int last = 0, address1 = 3, city = 5, phone = 8, fax = 9, memo1 = 14, date = 18,
              deleted = 19;
}

// The field a name stands for (a csv_columns name or one of the header names known for it;
// case, blanks and punctuation ignored), or -1.
int field_named(const std::string& name);

// A --map choice: the CSV column `column` goes into the field `field`.
struct ColumnChoice {
  std::string column, field;
};
// Reads COLUMN=FIELD; false when there is no '=' or a side is empty.
bool column_choice(const std::string& text, ColumnChoice& out);

// Where each column of a CSV goes.
struct ColumnPlan {
  std::vector<std::string> names;      // the header's column names, as written
  std::vector<int> fields;             // per column: the field it fills, or -1 when left out
  int whole_phone_memo[2] = {-1, -1};  // Phone, Fax: the Memo (0 to 3) keeping a number whole
  // A column of house numbers (Street Number, House No.): its value goes in front of the
  // street in Address1, as the suite's address passes and near matches read it; -1 when none.
  int house_column = -1;
  // The name of the column whose values a field holds ("" when none does).
  std::string column_of(int field) const;
};

// The plan for a header line: the choices first, then the known names, then Email and Notes
// columns into the Memo fields no column fills, then one free Memo each for phone and fax
// numbers kept whole. What is left out is said in warnings ("line 1: ..."). False with err when
// no column is known, or a choice names a column the header lacks or a field that does not
// exist, or two choices fill one field.
bool plan_columns(const std::vector<std::string>& header, const std::vector<ColumnChoice>& choices,
                  ColumnPlan& plan, std::vector<std::string>& warnings, std::string& err);

// The columns file beside a mail file: MAIL.DAT gives MAIL.COL ("" when the mail file's own
// extension is COL). Its text: the header's names, then the fields they went into (a number
// kept whole as "Phone+Memo3", the house numbers as "House"), as two CSV lines, then the
// record count of the mail file.
std::string columns_file_name(const std::string& mail_path);
std::string columns_file_text(const ColumnPlan& plan, size_t records);
// False when the text is not such a file.
bool read_columns_file(const std::string& text, ColumnPlan& plan, size_t& records);

// Address1 of a house number and a street ("12" and "Oak Ave" give "12 Oak Ave"; either may
// be empty; a street that starts with the number already is kept as it is), and the two taken
// apart again (the first word when it starts with a digit is the house number).
std::string with_house_number(const std::string& house, const std::string& street);
void split_house_number(const std::string& address1, std::string& house, std::string& street);

// The letters and digits of a text, in lower case: a header name or a flag as people vary
// it ("E-mail", "e mail" and "EMAIL" give "email").
std::string letters_and_digits(const std::string& s);

// A value as a spreadsheet's TRIM leaves it: control characters (line ends, tabs) made blanks,
// no blanks at either end and single blanks inside.
std::string trimmed(const std::string& text);

// A phone number in the layouts people write: ten digits after an optional +1 or 1, or seven,
// with blanks, dots, dashes, slashes and brackets, and perhaps an extension after it (x123,
// ext. 123, extension 123, #123).
enum class PhoneLayout { empty, fits, extension, other };
// The layout of text; digits gets "AAA-EEE-NNNN" or "EEE-NNNN" for fits and extension.
PhoneLayout read_phone(const std::string& text, std::string& digits);

// What an import noticed. Each note has a kind and, for a value, its column; the summary says
// each kind and column once with the count and the first line, and the report lists every
// note by its line.
class ImportLog {
 public:
  // A value of column changed in the way kind says ("cut to 34 characters"); texts in the PC
  // character set, before left out of the report when it is empty.
  void value(const std::string& column, const std::string& kind, long line,
             const std::string& before, const std::string& after);
  // A row left out, kind saying why ("empty rows skipped").
  void row(const std::string& kind, long line, const std::string& detail = "");
  // One line each: "COLUMN: N values KIND, first at line L"; "KIND: lines A, B and C".
  std::vector<std::string> summary() const;
  // "line L: COLUMN: KIND: "before" -> "after"" and "line L: KIND", in the order noticed.
  const std::string& report() const { return report_; }

 private:
  struct Tally {
    size_t count = 0;
    std::vector<long> lines;  // the first few
  };
  std::vector<std::pair<std::string, std::string>> order_;  // column (empty for a row), kind
  std::map<std::pair<std::string, std::string>, Tally> tallies_;
  std::string report_;
  void count(const std::string& column, const std::string& kind, long line);
};

// "line 4", "lines 4, 9 and 12", "lines 4, 5, ... and 7 more": the lines of total cases.
std::string line_list(const std::vector<long>& lines, size_t total);

}  // namespace mailbuild

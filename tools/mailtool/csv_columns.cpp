// Which CSV column goes into which mail record field, and the columns file that keeps the
// header's own names for export.
#include <algorithm>

#include "pc/bytes.h"
#include "tools/mailtool/csv_import.h"
#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// Turns a CSV header line into a ColumnPlan and carries that plan to and from the columns file
// kept beside a mail file. plan_columns runs its passes over one shared plan in a fixed order:
// --map choices, known header names, house numbers, then the columns and phone numbers that need a
// free Memo. What an earlier pass has filled is closed to the later ones, so the order decides who
// wins. The codes -2 and -3 pass from field_of_header to the placing passes and are not stored in
// plan.fields, which holds a field number or -1.
constexpr int memo_bound = -2;   // Email and Notes: a free Memo field, when there is one
constexpr int house_bound = -3;  // house numbers: in front of the street in Address1
// Stands in the columns file where a field name would; read_columns_file compares it exactly, so
// changing it makes files already written with it unreadable.
constexpr char house_target[] = "House";
// The Memo fields are numbered in a row from field::memo1, 14 to 17, with Date next at 18.
constexpr int memo_count = 4;

// Header names as address books, spreadsheets and mail services export them, in the form
// letters_and_digits gives, beside the csv_columns names themselves.
const struct {
  // Compared as it stands with a normalised header name, so an entry must be in lower case without
  // blanks or punctuation to match.
  const char* name;
  const char* field;  // a csv_columns name, "" for a free Memo field, "#" for house numbers
} known_names[] = {
    {"lastname", "Last"},
    {"surname", "Last"},
    {"familyname", "Last"},
    {"lname", "Last"},
    {"firstname", "First"},
    {"givenname", "First"},
    {"forename", "First"},
    {"fname", "First"},
    {"companyname", "Company"},
    {"organisation", "Company"},
    {"organization", "Company"},
    {"organisationname", "Company"},
    {"organizationname", "Company"},
    {"org", "Company"},
    {"business", "Company"},
    {"businessname", "Company"},
    {"employer", "Company"},
    {"address", "Address1"},
    {"address1", "Address1"},
    {"addressline1", "Address1"},
    {"street", "Address1"},
    {"streetaddress", "Address1"},
    {"street1", "Address1"},
    {"streetaddress1", "Address1"},
    {"homestreet", "Address1"},
    {"businessstreet", "Address1"},
    {"mailingaddress", "Address1"},
    {"homeaddress", "Address1"},
    {"addr1", "Address1"},
    {"address2", "Address2"},
    {"addressline2", "Address2"},
    {"street2", "Address2"},
    {"streetaddress2", "Address2"},
    {"homestreet2", "Address2"},
    {"businessstreet2", "Address2"},
    {"addr2", "Address2"},
    {"town", "City"},
    {"towncity", "City"},
    {"citytown", "City"},
    {"locality", "City"},
    {"homecity", "City"},
    {"businesscity", "City"},
    {"suburb", "City"},
    {"province", "State"},
    {"stateprovince", "State"},
    {"region", "State"},
    {"county", "State"},
    {"homestate", "State"},
    {"businessstate", "State"},
    {"zipcode", "Zip"},
    {"postalcode", "Zip"},
    {"postcode", "Zip"},
    {"zippostalcode", "Zip"},
    {"homepostalcode", "Zip"},
    {"businesspostalcode", "Zip"},
    {"telephone", "Phone"},
    {"tel", "Phone"},
    {"phonenumber", "Phone"},
    {"homephone", "Phone"},
    {"businessphone", "Phone"},
    {"workphone", "Phone"},
    {"mobile", "Phone"},
    {"mobilephone", "Phone"},
    {"cell", "Phone"},
    {"cellphone", "Phone"},
    {"primaryphone", "Phone"},
    {"telephonenumber", "Phone"},
    {"faxnumber", "Fax"},
    {"businessfax", "Fax"},
    {"homefax", "Fax"},
    {"facsimile", "Fax"},
    {"sex", "Gender"},
    {"countryregion", "Country"},
    {"countrycode", "Country"},
    {"homecountry", "Country"},
    {"businesscountry", "Country"},
    {"salutation", "Title"},
    {"nameprefix", "Title"},
    {"prefix", "Title"},
    {"selectioncode", "Select"},
    {"selection", "Select"},
    {"memo", "Memo1"},
    {"email", ""},
    {"emailaddress", ""},
    {"email1", ""},
    {"emailaddress1", ""},
    {"notes", ""},
    {"note", ""},
    {"comments", ""},
    {"comment", ""},
    {"remarks", ""},
    {"streetnumber", "#"},
    {"streetno", "#"},
    {"streetnum", "#"},
    {"housenumber", "#"},
    {"houseno", "#"},
    {"housenum", "#"},
    {"buildingnumber", "#"},
    {"civicnumber", "#"},
};

// The field of a header name, memo_bound for Email and Notes, house_bound for house numbers,
// or -1.
int field_of_header(const std::string& name) {
  // The table is searched before field_named because field_named gives -1 for the "" and "#"
  // entries, which would lose the difference between Email, a house number and an unknown name.
  std::string n = letters_and_digits(name);
  for (const auto& k : known_names)
    if (n == k.name)
      return *k.field == '#' ? house_bound : *k.field ? field_named(k.field) : memo_bound;
  return field_named(name);
}

int column_named(const std::vector<std::string>& header, const std::string& name) {
  // An exact match anywhere in the header beats a loose one: with columns "Phone" and "PHONE", the
  // name "PHONE" picks the second.
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  std::string n = letters_and_digits(name);
  // Without the test for an empty n, a name made of punctuation alone would match the first column
  // whose name has no letters or digits.
  for (size_t i = 0; i < header.size(); ++i)
    if (!n.empty() && letters_and_digits(header[i]) == n) return static_cast<int>(i);
  return -1;
}

// Sees fields filled by a column, not the Memos set aside in whole_phone_memo; free_memo checks
// those itself.
bool taken(const ColumnPlan& plan, int f) {
  return std::find(plan.fields.begin(), plan.fields.end(), f) != plan.fields.end();
}

// The first Memo field that no column fills, or -1.
int free_memo(const ColumnPlan& plan, int after = -1) {
  // The result counts from 0 to 3, so callers add field::memo1 to get a field number. Looking at
  // whole_phone_memo keeps Fax from being given the Memo that Phone has just received.
  for (int m = after + 1; m < memo_count; ++m)
    if (!taken(plan, field::memo1 + m) && plan.whole_phone_memo[0] != m &&
        plan.whole_phone_memo[1] != m)
      return m;
  return -1;
}

bool apply_choices(const std::vector<ColumnChoice>& choices, ColumnPlan& plan, std::string& err) {
  for (const ColumnChoice& c : choices) {
    int col = column_named(plan.names, c.column);
    // The field side may also be a known header name, so "zipcode" means Zip; "email" has no fixed
    // field and is refused.
    int f = field_named(c.field);
    // The comma operator sets err first and then returns false, here and in the refusals below.
    if (col < 0)
      return err = "--map " + c.column + "=" + c.field + ": the header has no column " + c.column,
             false;
    if (f < 0)
      return err = "--map " + c.column + "=" + c.field + ": no field " + c.field +
                   " (fields: Last, First, Company, Address1, Address2, City, State, Zip, Phone, "
                   "Fax, Gender, Country, Title, Select, Memo1 to Memo4, Date, Deleted)",
             false;
    // The plan comes in with -1 for each column, so a field number here was put there by an
    // earlier choice.
    if (plan.fields[col] >= 0)
      return err = "--map: column " + plan.names[col] + " is mapped twice", false;
    if (taken(plan, f))
      return err = "--map: two columns go into " + std::string(csv_columns[f]), false;
    plan.fields[col] = f;
  }
  return true;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Known names in header order, a field once: a later column naming a filled field is left out.
void place_known(const std::vector<bool>& chosen, ColumnPlan& plan,
                 std::vector<std::string>& warnings) {
  for (size_t i = 0; i < plan.names.size(); ++i) {
    // A column placed by --map is passed over, or its own header name would move it: "Phone"
    // mapped to Memo1 stays in Memo1.
    int f = chosen[i] ? -1 : field_of_header(plan.names[i]);
    // Also skips the Memo-bound and house number columns, which the later passes place.
    if (f < 0) continue;
    if (taken(plan, f))
      warnings.push_back("line 1: column " + plan.names[i] + " is left out: " + plan.column_of(f) +
                         " fills " + csv_columns[f] +
                         " already (--map COLUMN=FIELD puts it elsewhere)");
    else
      plan.fields[i] = f;
  }
}

// The first column of house numbers goes in front of the street; a second one is left out.
void place_house(const std::vector<bool>& chosen, ColumnPlan& plan,
                 std::vector<std::string>& warnings) {
  for (size_t i = 0; i < plan.names.size(); ++i) {
    if (chosen[i] || field_of_header(plan.names[i]) != house_bound) continue;
    // The column's entry in plan.fields stays -1; house_column alone marks it.
    if (plan.house_column < 0)
      plan.house_column = static_cast<int>(i);
    else
      warnings.push_back("line 1: column " + plan.names[i] + " is left out: " +
                         plan.names[plan.house_column] + " gives the house numbers already");
  }
}

// Email and Notes into the Memo fields left free, then a Memo each for whole phone numbers.
void place_memo_bound(const std::vector<bool>& chosen, ColumnPlan& plan,
                      std::vector<std::string>& warnings) {
  std::vector<std::string> no_room;
  // Runs after place_known so that columns named for a Memo keep it: Email, Memo1, Notes puts
  // Email into Memo2 and Notes into Memo3.
  for (size_t i = 0; i < plan.names.size(); ++i) {
    if (chosen[i] || field_of_header(plan.names[i]) != memo_bound) continue;
    int m = free_memo(plan);
    if (m < 0)
      no_room.push_back(plan.names[i]);
    else
      plan.fields[i] = field::memo1 + m;
  }
  if (!no_room.empty())
    warnings.push_back("line 1: columns left out (no Memo field is free): " + joined(no_room));
  // Columns come before this spare use, and Phone before Fax. With one Memo left and both numbers
  // present, Phone gets it and the entry for Fax stays -1.
  for (int k = 0; k < 2; ++k)
    if (taken(plan, k == 0 ? field::phone : field::fax)) plan.whole_phone_memo[k] = free_memo(plan);
}

}  // namespace

int field_named(const std::string& name) {
  std::string n = letters_and_digits(name);
  for (int i = 0; i < csv_column_count; ++i)
    if (n == letters_and_digits(csv_columns[i])) return i;
  // The table's targets are csv_columns names, so the inner call finds its answer in the loop
  // above: "Post Code" becomes "postcode", then Zip, field 7.
  for (const auto& k : known_names)
    if (n == k.name && *k.field) return field_named(k.field);
  return -1;
}

bool column_choice(const std::string& text, ColumnChoice& out) {
  // Splitting at the last '=' lets a column name contain one: "a=b=Zip" gives column "a=b" and
  // field "Zip".
  size_t eq = text.rfind('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
  out = {text.substr(0, eq), text.substr(eq + 1)};
  return true;
}

std::string with_house_number(const std::string& house, const std::string& street) {
  if (house.empty()) return street;
  if (street.empty()) return house;
  // The number must be a whole word of the street: "12" leaves "12 Oak Ave" alone, but "120 Oak
  // Ave" becomes "12 120 Oak Ave".
  if (street.compare(0, house.size(), house) == 0 &&
      (street.size() == house.size() || street[house.size()] == ' '))
    return street;
  return house + " " + street;
}

void split_house_number(const std::string& address1, std::string& house, std::string& street) {
  size_t blank = address1.find(' ');
  if (address1.empty() || !pc::ascii_is_digit(address1[0])) {
    house.clear();
    street = address1;
    return;
  }
  // With no blank, find gives npos and the whole text is the house number: "12" gives "12" and an
  // empty street. "PO Box 7" has already gone whole into street above.
  house = address1.substr(0, blank);
  street = blank == std::string::npos ? "" : address1.substr(blank + 1);
}

std::string ColumnPlan::column_of(int f) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == f) return names[i];
  // A Memo that keeps whole numbers has no column of its own, so it answers with the name of the
  // Phone or Fax column that feeds it.
  for (int k = 0; k < 2; ++k)
    if (whole_phone_memo[k] >= 0 && f == field::memo1 + whole_phone_memo[k])
      return column_of(k == 0 ? field::phone : field::fax);
  return "";
}

bool plan_columns(const std::vector<std::string>& header, const std::vector<ColumnChoice>& choices,
                  ColumnPlan& plan, std::vector<std::string>& warnings, std::string& err) {
  // Assigning a new plan also puts house_column and whole_phone_memo back to -1, so a plan used
  // before carries nothing over.
  plan = ColumnPlan{header, std::vector<int>(header.size(), -1)};
  if (!apply_choices(choices, plan, err)) return false;
  // Taken before the known names are placed, while a filled entry can still only come from --map.
  std::vector<bool> chosen;
  for (int f : plan.fields) chosen.push_back(f >= 0);
  place_known(chosen, plan, warnings);
  place_house(chosen, plan, warnings);
  place_memo_bound(chosen, plan, warnings);
  std::vector<std::string> unknown;
  // Tests for exactly -1 because Memo-bound and house number columns, like repeated fields, have
  // had their own warnings when left out.
  for (size_t i = 0; i < header.size(); ++i)
    if (plan.fields[i] < 0 && field_of_header(header[i]) == -1 && !header[i].empty())
      unknown.push_back(header[i]);
  // House numbers alone are enough for a plan, though their entry in plan.fields is -1.
  if (plan.house_column < 0 &&
      !std::any_of(plan.fields.begin(), plan.fields.end(), [](int f) { return f >= 0; })) {
    err =
        "line 1: the header line names no known column (known: Last, First, Company, "
        "Address1, Address2, City, State, Zip, Phone, Fax, Gender, Country, Title, Select, "
        "Memo1 to Memo4, Date, Deleted, and the names mailtool import --help lists)";
    return false;
  }
  if (!unknown.empty())
    warnings.push_back("line 1: columns left out (not known; --map COLUMN=FIELD keeps one): " +
                       joined(unknown));
  return true;
}

std::string columns_file_name(const std::string& mail_path) {
  size_t slash = mail_path.rfind('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = mail_path.rfind('.');
  // A dot before the base name belongs to a directory: "mail.d/LIST" gives "mail.d/LIST.COL".
  if (dot == std::string::npos || dot < base) return mail_path + ".COL";
  std::string ext = mail_path.substr(dot + 1);
  // Here the columns file would fall on the mail file itself, so there is no name to give.
  if (letters_and_digits(ext) == "col") return "";
  // The first letter of the extension sets the case: "list.dat" gives "list.col", "LIST.DAT" gives
  // "LIST.COL".
  bool lower = !ext.empty() && ext[0] >= 'a' && ext[0] <= 'z';
  return mail_path.substr(0, dot + 1) + (lower ? "col" : "COL");
}

std::string columns_file_text(const ColumnPlan& plan, size_t records) {
  std::string names, fields;
  for (size_t i = 0; i < plan.names.size(); ++i) {
    int f = plan.fields[i];
    // A column left out gets an empty target rather than none, so both lines keep the same number
    // of cells, as read_columns_file demands.
    std::string target = f >= 0                                     ? csv_columns[f]
                         : static_cast<int>(i) == plan.house_column ? house_target
                                                                    : "";
    int k = f == field::phone ? 0 : f == field::fax ? 1 : -1;
    // With whole_phone_memo[0] at 2, the Phone column is written as "Phone+Memo3".
    if (k >= 0 && plan.whole_phone_memo[k] >= 0)
      target += "+" + std::string(csv_columns[field::memo1 + plan.whole_phone_memo[k]]);
    names += (i ? "," : "") + csv_field(plan.names[i]);
    fields += (i ? "," : "") + csv_field(target);
  }
  return names + "\r\n" + fields + "\r\n" + std::to_string(records) + "\r\n";
}

bool read_columns_file(const std::string& text, ColumnPlan& plan, size_t& records) {
  std::vector<std::vector<std::string>> rows = csv_parse(text);
  if (rows.size() != 3 || rows[0].size() != rows[1].size() || rows[2].size() != 1) return false;
  const std::string& count = rows[2][0];
  // One to six digits and nothing else, so std::stoul below can neither throw nor overflow.
  if (count.empty() || count.size() > 6 ||
      !std::all_of(count.begin(), count.end(), pc::ascii_is_digit<char>))
    return false;
  // records and plan are filled before the targets are checked, so a false result can leave both
  // changed; use them only after true.
  records = std::stoul(count);
  plan = ColumnPlan{rows[0], {}};
  for (const std::string& target : rows[1]) {
    if (target == house_target) {
      if (plan.house_column >= 0) return false;
      // fields has one entry per column read so far, so its size is this column's index; the -1
      // pushed next keeps later columns in step with their names.
      plan.house_column = static_cast<int>(plan.fields.size());
      plan.fields.push_back(-1);
      continue;
    }
    size_t plus = target.find('+');
    int f = target.empty() ? -1 : field_named(target.substr(0, plus));
    if (!target.empty() && f < 0) return false;
    if (plus != std::string::npos) {
      // "Memo3" is field 16 and gives 2. An unknown name gives -15 and Date gives 4, both refused
      // by the range test below.
      int m = field_named(target.substr(plus + 1)) - field::memo1;
      if ((f != field::phone && f != field::fax) || m < 0 || m >= memo_count) return false;
      plan.whole_phone_memo[f == field::phone ? 0 : 1] = m;
    }
    plan.fields.push_back(f);
  }
  return true;
}

}  // namespace mailbuild

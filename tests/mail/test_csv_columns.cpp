// Where a CSV's columns go: the header names exports use, --map, the free Memo fields for
// Email, Notes and whole phone numbers, what is refused, and the columns file export reads.
#include <gtest/gtest.h>

#include "tools/mailtool/mailbuild.h"

namespace {

using mailbuild::ColumnChoice;
using mailbuild::ColumnPlan;

// The field names of a plan, "-" for a column left out; whole-number Memos as "Phone+MemoN".
std::vector<std::string> targets(const ColumnPlan& plan) {
  std::vector<std::string> out;
  for (size_t i = 0; i < plan.fields.size(); ++i) {
    int f = plan.fields[i];
    // A negative entry marks a column that is left out; any other entry is an index into
    // csv_columns.
    std::string t = f < 0 ? "-" : mailbuild::csv_columns[f];
    // Only phone and fax have a slot in whole_phone_memo, 0 and 1; -1 keeps every other field from
    // indexing it.
    int k = f == mailbuild::field::phone ? 0 : f == mailbuild::field::fax ? 1 : -1;
    // The stored Memo number counts from zero and is negative when the number got no Memo: a phone
    // entry of 2 reads csv_columns[memo1 + 2] and gives "Phone+Memo3".
    if (k >= 0 && plan.whole_phone_memo[k] >= 0)
      t += "+" +
           std::string(mailbuild::csv_columns[mailbuild::field::memo1 + plan.whole_phone_memo[k]]);
    out.push_back(t);
  }
  return out;
}

// Each name is planned as a one-column header, so no other column can compete for its field. Case,
// spaces, hyphens and underscores vary between the entries on purpose.
TEST(CsvColumns, HeaderNamesOfCommonExports) {
  struct Case {
    const char* name;
    const char* field;
  } cases[] = {
      {"Surname", "Last"},
      {"Family Name", "Last"},
      {"LAST_NAME", "Last"},
      {"Given Name", "First"},
      {"first-name", "First"},
      {"Organisation", "Company"},
      {"Organization", "Company"},
      {"Street Address", "Address1"},
      {"Street", "Address1"},
      {"Address Line 2", "Address2"},
      {"Town", "City"},
      {"Province", "State"},
      {"Postcode", "Zip"},
      {"Postal Code", "Zip"},
      {"ZIP", "Zip"},
      {"Tel", "Phone"},
      {"Mobile", "Phone"},
      {"Telephone", "Phone"},
      {"Fax Number", "Fax"},
      {"Country/Region", "Country"},
      {"Salutation", "Title"},
      {"Memo 3", "Memo3"},
      {"Selection Code", "Select"},
      {"Deleted", "Deleted"},
  };
  for (const Case& c : cases) {
    ColumnPlan plan;
    std::vector<std::string> warnings;
    std::string err;
    // A failed plan ends the whole test here, since targets(plan)[0] below needs an entry to
    // exist.
    ASSERT_TRUE(mailbuild::plan_columns({c.name}, {}, plan, warnings, err))
        << c.name << ": " << err;
    // A lone phone or fax column also claims a free Memo, so "Tel" comes back as "Phone+Memo1" and
    // is cut at the plus to "Phone". Without a plus, find gives npos and substr keeps the whole
    // name.
    EXPECT_EQ(targets(plan)[0].substr(0, targets(plan)[0].find('+')), c.field) << c.name;
    EXPECT_TRUE(warnings.empty()) << c.name;
  }
}

// The cases fix the order in which Memos are claimed. With Email mapped to Memo2 and cell to Fax,
// Notes gets Memo1 as the first one free, and the whole fax number follows in Memo3. When Memo1 to
// Memo3 and Email use up all four, Notes is dropped with a warning, while Phone just loses its
// "+Memo" part silently.
TEST(CsvColumns, MapEmailAndNotesAndWholeNumbersShareTheFreeMemos) {
  struct Case {
    const char* name;
    std::vector<std::string> header;
    // Pairs of column and field; the column is matched without regard to case, as "cell" finds
    // "Cell".
    std::vector<ColumnChoice> choices;
    // One entry per header column, in header order and in the notation of targets().
    std::vector<std::string> targets;
    std::vector<std::string> warnings;
  } cases[] = {
      {"Email and Notes in the first free Memos, then the phone's",
       {"Last", "E-mail", "Notes", "Tel"},
       {},
       {"Last", "Memo1", "Memo2", "Phone+Memo3"},
       {}},
      {"a Memo column keeps its Memo",
       {"Memo", "Email", "Phone", "Fax"},
       {},
       {"Memo1", "Memo2", "Phone+Memo3", "Fax+Memo4"},
       {}},
      {"--map first, known names after it",
       {"Last", "Email", "Notes", "Cell"},
       {{"Email", "Memo2"}, {"cell", "Fax"}},
       {"Last", "Memo2", "Memo1", "Fax+Memo3"},
       {}},
      {"--map puts an unknown column anywhere",
       {"Last", "Fav colour"},
       {{"Fav colour", "Memo 4"}},
       {"Last", "Memo4"},
       {}},
      {"no Memo left for Notes",
       {"Last", "Memo1", "Memo2", "Memo3", "Email", "Notes", "Phone"},
       {},
       {"Last", "Memo1", "Memo2", "Memo3", "Memo4", "-", "Phone"},
       {"line 1: columns left out (no Memo field is free): Notes"}},
      {"a second column for a filled field",
       {"Phone", "Mobile"},
       {},
       {"Phone+Memo1", "-"},
       {"line 1: column Mobile is left out: Phone fills Phone already (--map COLUMN=FIELD puts it "
        "elsewhere)"}},
      {"a column taken by --map",
       {"Email", "Memo1"},
       {{"Email", "Memo1"}},
       {"Memo1", "-"},
       {"line 1: column Memo1 is left out: Email fills Memo1 already (--map COLUMN=FIELD puts it "
        "elsewhere)"}},
      {"unknown columns named once",
       {"Last", "Age", "", "Shoe"},
       {},
       {"Last", "-", "-", "-"},
       {"line 1: columns left out (not known; --map COLUMN=FIELD keeps one): Age, Shoe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnPlan plan;
    std::vector<std::string> warnings;
    std::string err;
    ASSERT_TRUE(mailbuild::plan_columns(c.header, c.choices, plan, warnings, err)) << err;
    EXPECT_EQ(targets(plan), c.targets);
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST(CsvColumns, RefusedPlans) {
  struct Case {
    const char* name;
    std::vector<std::string> header;
    std::vector<ColumnChoice> choices;
    // Only the start of the message, so the list of fields after "(fields: Last," can change
    // without touching this test.
    const char* err;
  } cases[] = {
      {"no column known", {"Age", "Shoe"}, {}, "line 1: the header line names no known column"},
      {"a map naming no column",
       {"Last", "Email"},
       {{"Emial", "Memo2"}},
       "--map Emial=Memo2: the header has no column Emial"},
      {"a map naming no field",
       {"Last", "Email"},
       {{"Email", "Memo9"}},
       "--map Email=Memo9: no field Memo9 (fields: Last,"},
      {"two maps into one field",
       {"A", "B"},
       {{"A", "Memo1"}, {"B", "Memo1"}},
       "--map: two columns go into Memo1"},
      {"one column mapped twice",
       {"A"},
       {{"A", "Memo1"}, {"A", "Memo2"}},
       "--map: column A is mapped twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnPlan plan;
    std::vector<std::string> warnings;
    std::string err;
    EXPECT_FALSE(mailbuild::plan_columns(c.header, c.choices, plan, warnings, err));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; any other text gives npos.
    EXPECT_EQ(err.rfind(c.err, 0), 0u) << err;
  }
  ColumnChoice choice;
  // The split is at the last equals sign, so a column name may itself contain one.
  EXPECT_TRUE(mailbuild::column_choice("E=mail=Memo2", choice));
  EXPECT_EQ(choice.column, "E=mail");
  EXPECT_EQ(choice.field, "Memo2");
  // No equals sign, an empty column and an empty field are each refused.
  for (const char* bad : {"Email", "=Memo2", "Email="})
    EXPECT_FALSE(mailbuild::column_choice(bad, choice)) << bad;
}

TEST(CsvColumns, ColumnsFileBesideTheMailFile) {
  // The new extension follows the case of the old one.
  EXPECT_EQ(mailbuild::columns_file_name("club/MAIL.DAT"), "club/MAIL.COL");
  EXPECT_EQ(mailbuild::columns_file_name("list.dat"), "list.col");
  // A dot in a folder name does not count as an extension, so .COL is appended.
  EXPECT_EQ(mailbuild::columns_file_name("a.b/LIST"), "a.b/LIST.COL");
  // Here the columns file would have the mail file's own name, so the answer is an empty name.
  EXPECT_EQ(mailbuild::columns_file_name("LIST.COL"), "");
  ColumnPlan plan, back;
  std::vector<std::string> warnings;
  std::string err;
  // The mapped name contains a comma to force quoting in the file, and Shoe is unknown so that one
  // column is left out.
  ASSERT_TRUE(mailbuild::plan_columns({"Name, last", "Email", "Tel", "Shoe"},
                                      {{"Name, last", "Last"}}, plan, warnings, err));
  std::string text = mailbuild::columns_file_text(plan, 12);
  // Three CRLF lines: the header names, their targets and the record count. Shoe's target is the
  // empty piece after the last comma.
  EXPECT_EQ(text, "\"Name, last\",Email,Tel,Shoe\r\nLast,Memo1,Phone+Memo2,\r\n12\r\n");
  size_t records = 0;
  // Reading the text back must restore the names, the targets with their whole-number Memo, and
  // the count.
  ASSERT_TRUE(mailbuild::read_columns_file(text, back, records));
  EXPECT_EQ(records, 12u);
  EXPECT_EQ(back.names, plan.names);
  EXPECT_EQ(targets(back), targets(plan));
  // In order: an empty file, no count line, more targets than names, an unknown field, a Memo
  // added to a field that is not a phone or fax, an added field that is not a Memo, and a count
  // that is not a number.
  for (const char* bad :
       {"", "Last\r\nLast\r\n", "Last\r\nLast,First\r\n1\r\n", "Last\r\nShoe\r\n1\r\n",
        "Last\r\nLast+Memo1\r\n1\r\n", "Last\r\nPhone+City\r\n1\r\n", "Last\r\nLast\r\nmany\r\n"})
    EXPECT_FALSE(mailbuild::read_columns_file(bad, back, records)) << bad;
}

}  // namespace

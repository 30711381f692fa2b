// Values as the import takes them: TRIM's blanks, and phone numbers in the layouts people
// write, with what does not fit the three phone fields told apart.
#include <gtest/gtest.h>

#include "tools/mailtool/csv_import.h"

namespace {

using mailbuild::PhoneLayout;

// Blanks at both ends go and a run inside shrinks to one. Tabs, line feeds and carriage returns
// count as blanks, so a cell holding a tab, Tab, two tabs, bed and a CR LF comes out as "Tab bed".
// Text of nothing but blanks gives an empty string.
TEST(ImportValues, TrimmedAsASpreadsheetTrims) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"  White", "White"},
      {"White  ", "White"},
      {"12   Oak  Ave", "12 Oak Ave"},
      {"   ", ""},
      {"", ""},
      {"Ann,\nJr.", "Ann, Jr."},
      {"\tTab\t\tbed\r\n", "Tab bed"},
      {"a b", "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(mailbuild::trimmed(c.text), c.trimmed) << c.text;
}

// A number fits with seven or ten digits, and a 1 in front of ten is dropped, so 1-503-555-0199
// gives 503-555-0199. An extension needs digits after its mark: a bare x makes the layout other.
// After a plus sign the country code comes first, so +503 555 0199 is other although it has ten
// digits.
TEST(ImportValues, PhoneLayouts) {
  struct Case {
    const char* text;
    PhoneLayout layout;
    // For an extension this is the number without it; for other and empty it is an empty string.
    const char* digits;
  } cases[] = {
      {"+1 503 555 0199", PhoneLayout::fits, "503-555-0199"},
      {"+1 (503) 555-0199", PhoneLayout::fits, "503-555-0199"},
      {"1-503-555-0199", PhoneLayout::fits, "503-555-0199"},
      {"1 503 555 0199", PhoneLayout::fits, "503-555-0199"},
      {"+15035550199", PhoneLayout::fits, "503-555-0199"},
      {"(503) 555-0199", PhoneLayout::fits, "503-555-0199"},
      {"(503)555-0199", PhoneLayout::fits, "503-555-0199"},
      {"503.555.0199", PhoneLayout::fits, "503-555-0199"},
      {"503/555-0199", PhoneLayout::fits, "503-555-0199"},
      {"5035550199", PhoneLayout::fits, "503-555-0199"},
      {"555-0199", PhoneLayout::fits, "555-0199"},
      {"503-555-0199 x123", PhoneLayout::extension, "503-555-0199"},
      {"503-555-0199x5", PhoneLayout::extension, "503-555-0199"},
      {"(503) 555-0199 ext. 123", PhoneLayout::extension, "503-555-0199"},
      {"503 555 0199, Ext 9", PhoneLayout::extension, "503-555-0199"},
      {"503-555-0199 extension 12", PhoneLayout::extension, "503-555-0199"},
      {"503-555-0199 #4", PhoneLayout::extension, "503-555-0199"},
      {"555-0199 x2", PhoneLayout::extension, "555-0199"},
      {"+44 20 7946 0958", PhoneLayout::other, ""},
      {"+49 30 1234567", PhoneLayout::other, ""},
      {"+503 555 0199", PhoneLayout::other, ""},  // a country code other than 1
      {"2-503-555-0199", PhoneLayout::other, ""},
      {"503-555-019", PhoneLayout::other, ""},
      {"555-CALL", PhoneLayout::other, ""},
      {"503-555-0199 (home)", PhoneLayout::other, ""},
      {"503-555-0199 x", PhoneLayout::other, ""},
      {"", PhoneLayout::empty, ""},
  };
  for (const Case& c : cases) {
    // Starts with old text, so that a read_phone that leaves its output alone on an unreadable or
    // empty number fails here.
    std::string digits = "stale";
    EXPECT_EQ(mailbuild::read_phone(c.text, digits), c.layout) << c.text;
    EXPECT_EQ(digits, c.digits) << c.text;
  }
}

}  // namespace

// Day numbers to date texts and typed dates to day numbers.
#include <cstring>
#include <string>

#include "lib/io/dates.h"
#include "tests/support/library_test.h"

namespace {

class Dates : public LibraryTest {};

std::string format(uint16_t day) {
  char buf[12];
  return dt_format(day, buf);
}

TEST_F(Dates, FormatsDayNumbers) {
  struct Case {
    uint16_t day;
    const char* text;
  } cases[] = {
      {366, "1 JAN 1"},
      {32142, "1 JAN 88"},
      {32201, "29 FEB 88"},
      {32203, "2 MAR 88"},
      {32507, "31 DEC 88"},
      {32508, "1 JAN 89"},
      {32767, "17 SEP 89"},
      {32768, "18 SEP 89"},
      {36524, "31 DEC 99"},
      {36525, "1 JAN 2000"},
      {36585, "1 MAR 2000"},
      {65535, "5 JUN 2079"},
      {dt_day_number(5, 5, 1), "1 MAY 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.day), c.text) << c.day;
}

TEST_F(Dates, EveryDateTextReadsBack) {
  char buf[12];
  for (uint32_t day = 0; day <= 0xFFFF; ++day) {
    std::memset(buf, 'x', sizeof buf);
    dt_format(static_cast<uint16_t>(day), buf);
    ASSERT_NE(std::memchr(buf, '\0', sizeof buf), nullptr) << day;
    // Every date from 1 January 1901 on comes back from its text, four-digit years included.
    if (day >= 366) {
      ASSERT_EQ(dt_parse(buf), day) << buf;
    }
  }
}

TEST_F(Dates, ParsesTypedDates) {
  struct Case {
    const char* typed;
    uint16_t day;
  } cases[] = {
      {"1 JAN 88", 32142},
      {"15 JAN 88", 32156},
      {"15-jan-88", 32156},
      {"15JAN88", 32156},
      {"01/15/88", 32156},
      {"1-15-88", 32156},
      {"  15 Jan 88", 32156},
      {"15 JAN 00", 32156},  // year 00 counts as 1988
      {"15 JAN xx", 32156},  // so does a year that is no number
      {"31 FEB 88", 32203},  // runs on into March
      {"2/30/88", 32202},
      {"0/15/88", 32156},  // month 0 acts as January
      {"13/1/88", 32508},  // month 13 as January of the next year
      {"1 MAY 5", dt_day_number(5, 5, 1)},
      {"15 JAN 1988", 32156},
      {"01/15/1988", 32156},
      {"1 JAN 2000", 36525},
      {"5-jun-2079", 65535},
      {"011988", dt_day_number(88, 1, 19)},     // six digits: still month, day, two-digit year
      {"1/15/1850", dt_day_number(50, 1, 18)},  // outside 1901 to 2079: read as two-digit forms
      {"0 JAN 88", dt_bad_date},
      {"32 JAN 88", dt_bad_date},
      {"15 XYZ 88", dt_bad_date},
      {"14/1/88", dt_bad_date},
      {"99999999999 JAN 88", dt_bad_date},
      {"", dt_bad_date},
  };
  for (const Case& c : cases) EXPECT_EQ(dt_parse(c.typed), c.day) << '"' << c.typed << '"';
}

TEST_F(Dates, ShortEntriesTakeMonthAndYearFromTheDateText) {
  struct Case {
    const char* date_text;
    const char* typed;
    uint16_t day;
  } cases[] = {
      {"12 JAN 88", "15", 32156},
      {"5 JAN 88", "15", 32156},  // becomes 15JAN 88
      {"12 JAN 88", "5", 32146},  // one digit: as if typed 05
      {"12 JAN 88", "05", 32146},
      {"12 JAN 88", "00", dt_bad_date},
      {"12 JAN 2000", "15", 36539},
      {"", "15", dt_day_number(15, 0, 0)},  // nothing to complete from: 15 read as the year
  };
  for (const Case& c : cases) {
    std::strcpy(prof.sys_date_text, c.date_text);
    EXPECT_EQ(dt_parse(c.typed), c.day) << c.date_text << " / " << c.typed;
  }
}

TEST_F(Dates, OddEntriesStayInsideTheirBuffers) {
  std::string long_text(200, '7');
  const char* odd[] = {
      "J", "A", "/", "JA88", "-", "  ", "12/", "/15/88", long_text.c_str(), "\xff\xfe\xfd"};
  std::strcpy(prof.sys_date_text, "12 JAN 88");
  for (const char* text : odd) dt_parse(text);  // the sanitizers judge these
  EXPECT_EQ(dt_parse("JA88"), dt_bad_date);
}

}  // namespace

// UNCAPS: the word reading rules, every row of the abbreviation tables, the digit and
// apostrophe rules, the end of the file, Ctrl-Z, NUL and runs longer than the word area.
#include <gtest/gtest.h>

#include "tests/textkit/fixture.h"

using namespace textkit_test;

namespace {

std::string uncaps(const std::string& input) {
  int ended = -1;
  std::string out = copy_with(choose_uncaps, input, &ended);
  EXPECT_EQ(ended, 0) << input;
  return out;
}

struct row {
  std::string in, out;
};

void expect_rows(const std::vector<row>& rows) {
  for (auto& r : rows) EXPECT_EQ(uncaps(r.in), r.out) << "from " << r.in;
}

TEST(Uncaps, NamesAndAddresses) {
  expect_rows({
      {"JOHN SMITH\r\n", "John Smith\r\n"},
      {"JOHN MCDONALD, 12B NE MAIN ST\r\n", "John McDonald, 12B NE Main St\r\n"},
      {"123 NE MAIN ST\r\n", "123 NE Main St\r\n"},
      {"PO BOX 12\r\n", "PO Box 12\r\n"},
      {"RR 2\r\n", "RR 2\r\n"},
      {"BANK OF AMERICA\r\n", "Bank of America\r\n"},
      {"SMITH AND JONES\r\n", "Smith and Jones\r\n"},
      {"AT HOME\r\n", "at Home\r\n"},
      {"IBM CORP\r\n", "IBM Corp\r\n"},
      {"APT 4B\r\n", "Apt 4B\r\n"},
      {"21ST\r\n", "21st\r\n"},
      {"john smith\r\n", "John Smith\r\n"},  // lower case in is cased the same
      {"a  b,\tc\r\n", "A  B,\tC\r\n"},     // every other delimiter is a word of its own
  });
}

// Every row of the two tables, each before a blank, and the same letters in other words.
TEST(Uncaps, AbbreviationTables) {
  expect_rows({
      {"SE SW NE NW US GM RR PO II IV \r\n", "SE SW NE NW US GM RR PO II IV \r\n"},
      {"OF AT AT&T \r\n", "of at AT&T \r\n"},
      {"IBM ITT ITE III USX USA USN GTE RFD RCA CPA DHL DDS DXC APO ATT \r\n",
       "IBM ITT ITE III USX USA USN GTE RFD RCA CPA DHL DDS DXC APO ATT \r\n"},
      {"AND ATT. ATT, \r\n", "and Att. ATT, \r\n"},
      // Not in the tables: other letters, other lengths, or the letters of a row elsewhere.
      {"SA NA UT GO RA PA AS ID IX DXX DEC ANDY BIBM AT. \r\n", "Sa Na Ut Go Ra Pa As Id Ix Dxx Dec Andy Bibm At. \r\n"},
      {"OFTEN AT, ATTIC \r\n", "Often At, Attic \r\n"},
  });
}

TEST(Uncaps, McAndMacNames) {
  expect_rows({
      {"MCDONALD MACDONALD MACHINE MACK MACE MACAW MAC \r\n", "McDonald MacDonald Machine MacK Mace Macaw Mac \r\n"},
      {"MCX MC MAC, MACKIE MACIE\r\n", "McX Mc Mac, Mackie Macie\r\n"},
      // M words longer than three take no other rule: MUSA is not looked up as USA.
      {"MUS MIBM\r\n", "Mus Mibm\r\n"},
  });
}

TEST(Uncaps, DigitAndApostropheRules) {
  expect_rows({
      {"12B 1ST 2ND 3RD 4TH 10A, 7X7 A1B\r\n", "12B 1st 2nd 3rd 4th 10A, 7X7 A1B\r\n"},
      {"JOHN'S O'BRIEN DON'T O'NEIL\r\n", "John's O'Brien Don't O'Neil\r\n"},
      {"ROCK 'N' ROLL\r\n", "Rock 'n' Roll\r\n"},
  });
}

// A word ended by the end of the file or a Ctrl-Z is looked up as if a blank followed it;
// nothing after a Ctrl-Z reaches the output.
TEST(Uncaps, EndOfFileAndCtrlZ) {
  expect_rows({
      {"USA", "USA"},
      {"MAIN NE", "Main NE"},
      {"HOME AT", "Home at"},
      {"12B", "12B"},
      {"MACK", "MacK"},
      {"USA\x1aJUNK HERE", "USA"},
      {"ONE\r\n\x1a\r\nTWO\r\n", "One\r\n"},
      {"", ""},
      {"\x1a", ""},
  });
}

// NUL and bytes above 127 are delimiters and data: written as they are.
TEST(Uncaps, NulAndHighBytesAreWritten) {
  expect_rows({
      {std::string("JOHN\0SMITH", 10), std::string("John\0Smith", 10)},
      {"CAF\xc9 OLE\xff", "Caf\xc9 Ole\xff"},
  });
}

// A run of letters and digits far longer than the word area comes out as an unlimited area
// would give it: the first letter a capital, the rest lower case, the digit rule intact.
TEST(Uncaps, RunsLongerThanTheWordArea) {
  for (size_t n : {size_t{127}, size_t{128}, size_t{129}, size_t{300}, size_t{100000}}) {
    std::string run(n, 'X');
    std::string want = "X" + std::string(n - 1, 'x');
    EXPECT_EQ(uncaps(run + " USA\r\n"), want + " USA\r\n") << n;
    EXPECT_EQ(uncaps("MAC" + run), "MacX" + std::string(n, 'x').substr(1)) << n;
    // a digit at the end of one part, the letter after it at the start of the next
    std::string digits(n, '7');
    EXPECT_EQ(uncaps(digits + "B X"), digits + "B X") << n;
  }
}

// The words reach the screen as con_puts writes them, after a line break: a line feed goes
// to the teletype as CR LF, so a CR LF of the file arrives as CR CR LF.
TEST(Uncaps, WordsShownOnTheScreen) {
  machine m;
  copy_on(m, choose_uncaps, "JOHN MCDONALD\r\nPO BOX 12\n");
  EXPECT_NE(m.backend.teletype_log.find("\r\nJohn McDonald\r\r\nPO Box 12\r\n"), std::string::npos)
      << m.backend.teletype_log;
}

}  // namespace

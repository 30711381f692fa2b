// UNCAPS: the word reading rules, every row of the abbreviation tables, the digit and
// apostrophe rules, the end of the file, Ctrl-Z, NUL and runs longer than the word area.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/textkit/fixture.h"
#include "tests/textkit/uncaps_model.h"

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
      {"a  b,\tc\r\n", "A  B,\tC\r\n"},      // every other delimiter is a word of its own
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
      {"SA NA UT GO RA PA AS ID IX DXX DEC ANDY BIBM AT. \r\n",
       "Sa Na Ut Go Ra Pa As Id Ix Dxx Dec Andy Bibm At. \r\n"},
      {"OFTEN AT, ATTIC \r\n", "Often At, Attic \r\n"},
  });
}

TEST(Uncaps, McAndMacNames) {
  expect_rows({
      {"MCDONALD MACDONALD MACHINE MACK MACE MACAW MAC \r\n",
       "McDonald MacDonald Machine MacK Mace Macaw Mac \r\n"},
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

// Texts of the words UNCAPS cares for (every abbreviation, its near misses, Mc and Mac names,
// digits before letters, apostrophes), with any byte between them now and then, long runs,
// and sizes that put words across the copy's read blocks.
std::string random_text(std::mt19937& rng, size_t size) {
  static const char* const words[] = {
      "SE",   "SW",       "NE",   "NW",   "US",      "GM",      "RR",    "PO",     "II",
      "IV",   "OF",       "AT",   "AT&T", "IBM",     "ITT",     "ITE",   "III",    "USX",
      "USA",  "USN",      "GTE",  "RFD",  "RCA",     "CPA",     "DHL",   "DDS",    "DXC",
      "APO",  "ATT",      "ATT.", "AND",  "SA",      "OFT",     "ANDY",  "IBMX",   "MC",
      "MCX",  "MCDONALD", "MAC",  "MACK", "MACE",    "MACHINE", "MACIE", "MACAW",  "MACKIE",
      "JOHN", "SMITH",    "BOX",  "MAIN", "ST",      "AVE",     "APT",   "4B",     "12B",
      "1ST",  "21ST",     "7X7",  "A1B",  "O'BRIEN", "DON'T",   "'N'",   "JOHN'S", "NY",
      "CA",   "TX",       "IL",   "OH",   "OR",      "MA",      "ME",    "MI",     "MN",
      "MS",   "A",        "I",    "M",    "X",       "se",      "Ibm",   "mAC",    "usa",
      "12",   "0",        "99999"};
  static const char* const gaps[] = {" ",  " ", " ", "\r\n", ", ", ".", "  ",
                                     "\t", "-", "&", "'",    "\n", "#"};
  std::string text;
  while (text.size() < size) {
    unsigned pick = rng() % 100;
    if (pick < 3) {
      text += static_cast<char>(rng() % 256);  // any byte: NUL, Ctrl-Z, above 127 ...
    } else if (pick < 4) {
      text += std::string(1 + rng() % 5000, "MXa7"[rng() % 4]);
    } else {
      text += words[rng() % (sizeof words / sizeof *words)];
    }
    text += gaps[rng() % (sizeof gaps / sizeof *gaps)];
  }
  text.resize(size);
  return text;
}

// The model first agrees with the cases the rules give by hand, then the copy with the model.
TEST(Uncaps, AgreesWithAModelOfItsRules) {
  EXPECT_EQ(uncaps_model::uncaps("JOHN MCDONALD, 12B NE MAIN ST\r\nPO BOX 12 AT&T AND ATT. USA"),
            "John McDonald, 12B NE Main St\r\nPO Box 12 AT&T and Att. USA");
  std::mt19937 rng(20270104);
  std::vector<size_t> sizes;
  for (int i = 0; i < 150; ++i) sizes.push_back(rng() % 400);
  // Around the read block of 256 KB, and a few blocks long.
  for (int i = 0; i < 6; ++i) sizes.push_back(256 * 1024 - 8 + rng() % 16);
  for (int i = 0; i < 3; ++i) sizes.push_back(600 * 1024 + rng() % 4096);
  for (size_t size : sizes) {
    std::string text = random_text(rng, size);
    // Ctrl-Z ends the copy: keep it to a few texts, so that most run to their end.
    if (rng() % 8 != 0)
      for (char& c : text)
        if (c == '\x1a') c = 'Z';
    std::string got = uncaps(text), want = uncaps_model::uncaps(text);
    ASSERT_EQ(got.size(), want.size()) << "size " << size;
    size_t differ = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
    ASSERT_EQ(differ, got.size()) << "size " << size << ", first difference at " << differ
                                  << " in \"" << text.substr(differ < 20 ? 0 : differ - 20, 40)
                                  << "\"";
  }
}

// Each byte of words the rules look at, one after another at the end of the first read
// block (256 KB less a few bytes), and a run longer than the word area across it.
TEST(Uncaps, WordsAcrossTheEndOfAReadBlock) {
  const std::string words =
      "MACK USA 12B O'NEIL DON'T AT&T ATT. PO " + std::string(100, 'X') + "7B MCX\r\n";
  std::mt19937 rng(7);
  const std::string filler = random_text(rng, 256 * 1024);
  for (size_t at = 256 * 1024 - words.size() - 16; at <= 256 * 1024; ++at) {
    std::string text = filler.substr(0, at - 1) + " " + words + "END";
    ASSERT_EQ(uncaps(text), uncaps_model::uncaps(text)) << "words from byte " << at;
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

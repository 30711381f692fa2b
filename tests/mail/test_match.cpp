// The near-match finder: pairs that must link (one per kind of entry error) and households
// that must not, the folding of records, digit and spelling distances, groups that never
// join people who do not match, recall and precision on generated lists, and the command:
// its listing, --pairs, --mark with undo, and the input it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mail/mailtool_command.h"
#include "support/dupelist.h"
#include "support/list_generator.h"
#include "support/process.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/match.h"

namespace {

using mailbuild::Entry;
using mailtest::mailtool;
using testsupport::ProcessResult;
using testsupport::TempFolder;

// The state is IL even for towns elsewhere, so it tells no two of these records apart. The phone
// is left unset, and addr2 comes last although it is the second address line.
Entry person(const std::string& first, const std::string& last, const std::string& addr1,
             const std::string& city, const std::string& zip, const std::string& addr2 = "") {
  Entry e;
  e.first = first;
  e.last = last;
  e.address1 = addr1;
  e.address2 = addr2;
  e.city = city;
  e.state = "IL";
  e.zip = zip;
  return e;
}

const Entry john = person("John", "Smith", "12 Main Street", "Springfield", "62701");
// Serves the cases that john cannot: a four-digit house number with digits to swap, longer names,
// and a second address line to exchange with the first.
const Entry maria = person("Maria", "Gonzalez", "4410 Lakeview Drive", "Peoria", "61614", "Apt 3");

// The entry is packed first, so normalise reads the 256 stored bytes as it would from a list and
// not the strings of the Entry.
mailmatch::Person folded(const Entry& e, uint16_t n = 1) {
  uint8_t rec[256];
  mailbuild::pack_record(e, rec);
  return mailmatch::normalise(rec, n, false);
}

// The groups the finder makes of these records alone.
std::vector<mailmatch::Group> groups_of(const std::vector<Entry>& entries) {
  // The tests read member numbers as positions in entries, counted from 0, unlike the record
  // numbers in a list file, which start at 1.
  return mailmatch::find_matches(mailbuild::mail_file_image(entries)).groups;
}

// Two records make one group or none, so the count answers yes or no. The finder sees just these
// two, with no other records to show which names are common; the test of ANN and ANNA depends on
// that difference.
bool linked(const Entry& a, const Entry& b) { return groups_of({a, b}).size() == 1; }

// e is a copy, so the shared john and maria stay as they are; f takes that copy by reference and
// edits it in place.
template <class F>
Entry changed(Entry e, F f) {
  f(e);
  return e;
}

// The fields outside the named error have to carry the link. A missing first name, town or ZIP
// must count as unknown and not as a difference.
TEST(NearMatch, EveryKindOfEntryErrorStillLinks) {
  struct Case {
    const char* kind;
    Entry original, copy;
  } cases[] = {
      {"typo in the last name", john, changed(john, [](Entry& e) { e.last = "Smiht"; })},
      {"letter left out of the first name", maria,
       changed(maria, [](Entry& e) { e.first = "Mria"; })},
      {"swapped letters in the street", maria,
       changed(maria, [](Entry& e) { e.address1 = "4410 Lakeveiw Drive"; })},
      {"first and last name swapped", maria,
       changed(maria, [](Entry& e) { std::swap(e.first, e.last); })},
      {"first name missing", maria, changed(maria, [](Entry& e) { e.first = ""; })},
      {"city and ZIP missing", john, changed(john, [](Entry& e) { e.city = e.zip = ""; })},
      {"house number with a digit wrong", maria,
       changed(maria, [](Entry& e) { e.address1 = "4416 Lakeview Drive"; })},
      {"house number with two digits swapped", maria,
       changed(maria, [](Entry& e) { e.address1 = "4140 Lakeview Drive"; })},
      {"ZIP with a digit wrong", john, changed(john, [](Entry& e) { e.zip = "62761"; })},
      {"ZIP with two digits swapped", john, changed(john, [](Entry& e) { e.zip = "62710"; })},
      {"address lines swapped", maria,
       changed(maria, [](Entry& e) { std::swap(e.address1, e.address2); })},
      {"scanner letters for digits", maria,
       changed(maria, [](Entry& e) { e.address1 = "44l0 Lakeview Drive"; })},
      {"scanner digits for letters", maria, changed(maria, [](Entry& e) { e.last = "G0nza1ez"; })},
      {"case and street word spelt otherwise", john,
       changed(john,
               [](Entry& e) {
                 // These are differences of writing and not mistakes: capitals, and a street word
                 // shortened with a full stop. Folding has to take them away before the names and
                 // streets are compared.
                 e.last = "SMITH";
                 e.address1 = "12 main st.";
               })},
      {"accents of the PC set", person("J\x81rgen", "M\x81ller", "8 Oak Road", "Dover", "19901"),
       person("Jurgen", "MULLER", "8 Oak Rd", "Dover", "19901")},
      {"a short form of the first name", person("Tom", "Clark", "7 Birch Ln", "Salem", "97301"),
       person("Thomas", "Clark", "7 Birch Lane", "Salem", "97301")},
      {"scanner letters run together", person("Janet", "Morgan", "8 Oak Road", "Dover", "19901"),
       person("Jariet", "Morgari", "8 Oak Road", "Dover", "19901")},
      {"a generation word with its letters swapped",
       changed(john, [](Entry& e) { e.first = "John Jr"; }),
       changed(john, [](Entry& e) { e.first = "John RJ"; })},
      {"a generation word with a key beside it hit",
       changed(john, [](Entry& e) { e.last = "Smith Jr."; }),
       changed(john, [](Entry& e) { e.last = "Smith Je."; })},
      {"two errors at once", maria,
       changed(maria,
               [](Entry& e) {
                 // The letters r and i change places, and so do the last two digits of 61614. Last
                 // name, house number and street are left to hold the pair together.
                 e.first = "Maira";
                 e.zip = "61641";
               })},
  };
  for (const Case& c : cases) EXPECT_TRUE(linked(c.original, c.copy)) << c.kind;
}

// The counterpart of the test above: a rule loosened there to link more copies may show up here.
// Generation words tie the two together, since RJ has to be read as a mistyped Jr and link, while
// RS must not link with Jr.
TEST(NearMatch, HouseholdsNeighboursAndNamesakesStayApart) {
  struct Case {
    const char* kind;
    Entry a, b;
  } cases[] = {
      {"husband and wife at one address", john, changed(john, [](Entry& e) { e.first = "Mary"; })},
      {"Jr and Sr", changed(john, [](Entry& e) { e.first = "John Jr"; }),
       changed(john, [](Entry& e) { e.first = "John Sr"; })},
      {"Jr in the last name, the father without",
       changed(john, [](Entry& e) { e.last = "Smith Jr"; }), john},
      {"Jr and a mistyped Sr", changed(john, [](Entry& e) { e.first = "John Jr"; }),
       changed(john, [](Entry& e) { e.first = "John RS"; })},
      {"a Jr with a key beside it hit, in the last name, and the father without",
       changed(john, [](Entry& e) { e.last = "Smith Je."; }), john},
      {"neighbours two doors apart", john,
       person("Peter", "Brown", "14 Main Street", "Springfield", "62701")},
      {"neighbours of one family two doors apart", john,
       changed(john,
               [](Entry& e) {
                 // 12 and 14 count as near numbers for digits_near, and last name, street, town
                 // and ZIP agree, so the first name has to keep these two apart.
                 e.first = "Paul";
                 e.address1 = "14 Main Street";
               })},
      {"the same name in another town", john,
       person("John", "Smith", "930 Elm Avenue", "Dayton", "45402")},
      {"the same name and street in another town", john,
       person("John", "Smith", "12 Main Street", "Dayton", "45402")},
      {"the same name elsewhere in town", john,
       person("John", "Smith", "77 Cedar Court", "Springfield", "62704")},
      {"the same name in town, another street, house and ZIP a digit off", john,
       person("John", "Smith", "13 Cedar Court", "Springfield", "62702")},
  };
  // In the last row the names are equal, and 12 and 13, like 62701 and 62702, are one digit apart,
  // so the street is what speaks against the link.
  for (const Case& c : cases) EXPECT_FALSE(linked(c.a, c.b)) << c.kind;
}

TEST(NearMatch, ARecordWithoutFirstNameJoinsNeitherOfAHousehold) {
  Entry mary = changed(john, [](Entry& e) { e.first = "Mary"; });
  Entry no_first = changed(john, [](Entry& e) { e.first = ""; });
  // The record without a first name could be either; John's own copy still joins him.
  std::vector<mailmatch::Group> g =
      groups_of({john, mary, no_first, changed(john, [](Entry& e) { e.zip = "62710"; })});
  // The one group holds position 0, John, and 3, his copy with two ZIP digits swapped. Joining 2
  // to John would be a guess, and marking would then delete what may be Mary's record.
  ASSERT_EQ(g.size(), 1u);
  ASSERT_EQ(g[0].members.size(), 2u);
  EXPECT_EQ(g[0].members[0], 0u);
  EXPECT_EQ(g[0].members[1], 3u);
}

TEST(NearMatch, TwoNamesakesOfOneTownStayApartThoughOneNumberIsShared) {
  // Thomas Price of Garden St and Thomas Price of Lake Avenue: 1 Garden St links with 1 Lake
  // Avenue by its number alone, yet the other copies of each address do not link across.
  auto price = [](const char* addr, const char* zip) {
    return person("Thomas", "Price", addr, "Baton Rouge", zip);
  };
  // Positions 0 to 2 are Garden St, 3 and 4 Lake Avenue. The house numbers 5, 4 and 1 are one
  // digit apart, and the last record has no ZIP that could speak against anyone.
  std::vector<Entry> list = {price("5 Garden St", "70806"), price("4 Garden St", "70806"),
                             price("1 Garden St", "70806"), price("1 Lake Avenue", "70805"),
                             price("1 Lake Avenue", "")};
  for (const auto& g : groups_of(list)) {
    std::set<uint32_t> m(g.members.begin(), g.members.end());
    // True when a group has members from both streets. No group is asked for, so the test guards
    // against joining too much and not against finding too little.
    EXPECT_FALSE((m.count(0) || m.count(1) || m.count(2)) && (m.count(3) || m.count(4)))
        << "Garden St and Lake Avenue in one group";
  }
}

TEST(NearMatch, AChainNeverJoinsPeopleWhoDoNotMatch) {
  // J Smith matches John and Jane Smith at one address; John and Jane do not match.
  Entry jane = changed(john, [](Entry& e) { e.first = "Jane"; });
  Entry initial = changed(john, [](Entry& e) { e.first = "J"; });
  // Whether J Smith goes to John, to Jane or to neither is left open; what must not happen is that
  // the initial serves as a bridge between them.
  for (const auto& g : groups_of({john, initial, jane})) {
    std::set<uint32_t> m(g.members.begin(), g.members.end());
    EXPECT_FALSE(m.count(0) && m.count(2)) << "John and Jane in one group";
  }
}

TEST(NearMatch, TwoCopiesWithDifferentErrorsOfOneNameJoinTheirOriginal) {
  // MILY and EMLIY are each one error from EMILY but two from each other; Mary at the same
  // address is another person and stays out.
  Entry emily = changed(john, [](Entry& e) { e.first = "Emily"; });
  // MARY is two letters from MILY, the same distance as MILY from EMLIY. Two bad copies may join
  // at that distance because of the original they share, and Mary has no such tie.
  Entry mary = changed(john, [](Entry& e) { e.first = "Mary"; });
  std::vector<mailmatch::Group> g =
      groups_of({emily, changed(emily, [](Entry& e) { e.first = "Mily"; }), mary,
                 changed(emily, [](Entry& e) { e.first = "Emliy"; })});
  ASSERT_EQ(g.size(), 1u);
  // The members stand in list order, and the full set shows both bad copies in and position 2,
  // Mary, out.
  EXPECT_EQ(g[0].members, (std::vector<uint32_t>{0, 1, 3}));
  EXPECT_EQ(g[0].survivor, 0u);
  // Where the survivor is itself a bad copy (PIOTER of PIOTR), Dieter of the same house is two
  // letters from it, not one, and is another person.
  Entry pioter = changed(john, [](Entry& e) { e.first = "Pioter"; });
  Entry piotr = changed(john, [](Entry& e) { e.first = "Piotr"; });
  Entry dieter = changed(john, [](Entry& e) { e.first = "Dieter"; });
  // PIOTER comes first and no record has more fields, which makes it the survivor. DIETER differs
  // from it in the first and third letters, so nearness to the survivor must not be stretched to
  // two.
  for (const auto& group : groups_of({pioter, piotr, piotr, dieter}))
    EXPECT_EQ(std::count(group.members.begin(), group.members.end(), 3u), 0) << "Dieter joined";
}

TEST(NearMatch, TwoSpellingsCommonInTheListAreTwoNames) {
  // ANN and ANNA are one letter apart, but each stands in several records: two people.
  std::vector<Entry> list;
  const char* towns[] = {"Salem", "Dover", "Troy", "Reno"};
  const char* streets[] = {"Oak", "Elm", "Ash", "Bay"};
  // These eight records make both first names common without matching each other. For i = 0 they
  // are Ann Lee at 10 Oak Street and Anna Ward at 15 Oak Street, both in Salem: neighbours with
  // different last names.
  for (int i = 0; i < 4; ++i) {
    std::string street = std::string(" ") + streets[i] + " Street";
    list.push_back(person("Ann", "Lee", std::to_string(10 + 20 * i) + street, towns[i],
                          std::to_string(10000 + 111 * i)));
    list.push_back(person("Anna", "Ward", std::to_string(15 + 20 * i) + street, towns[i],
                          std::to_string(20000 + 111 * i)));
  }
  // With these two, each first name stands in five records. The pair agrees in everything but the
  // one letter.
  list.push_back(person("Ann", "Baker", "5 Pine Road", "Eugene", "97401"));
  list.push_back(person("Anna", "Baker", "5 Pine Road", "Eugene", "97401"));
  EXPECT_TRUE(mailmatch::find_matches(mailbuild::mail_file_image(list)).groups.empty());
  // Alone, the same pair reads as a typing error.
  EXPECT_TRUE(linked(list[8], list[9]));
}

TEST(NearMatch, RecordsAlreadyDeletedTakeNoPart) {
  Entry gone = john;
  // Apart from this mark the record equals john, and two equal records do make a group, as the
  // next test shows. The mark alone must take it out.
  gone.deleted = true;
  EXPECT_TRUE(groups_of({john, gone}).empty());
}

TEST(NearMatch, TheSurvivorHasTheMostFieldsThenComesFirst) {
  // The phone is the one field more, so position 1 wins over the earlier 0; with two equal records
  // the tie goes to the first. The choice matters because --mark deletes the members of a group
  // other than its survivor.
  Entry fuller = changed(john, [](Entry& e) { e.phone = "217-555-1234"; });
  std::vector<mailmatch::Group> g = groups_of({john, fuller, john});
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].survivor, 1u);
  g = groups_of({john, john});
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].survivor, 0u);
}

TEST(NearMatchFolding, RecordsReadAsTheComparisonNeedsThem) {
  // The flat is in the first address line and the street in the second, to make the folding choose
  // between them. \x82 and \x93 are e with an acute and o with a circumflex in PC code page 437.
  mailmatch::Person p = folded(
      person("j\x82r\x93me", "O'Brien Jr.", "Apt 4", "St. Cloud", "5630l", "12B Main Street"));
  EXPECT_STREQ(p.first, "JEROME");
  // The apostrophe is dropped, and Jr. is taken out of the name and kept in suffix, so that the
  // generation can be compared apart from the spelling.
  EXPECT_STREQ(p.last, "OBRIEN");
  EXPECT_NE(p.suffix, 0);
  EXPECT_STREQ(p.house, "12B");  // the line with the house number is the street line
  EXPECT_STREQ(p.street, "MAIN ST");
  EXPECT_STREQ(p.line2, "APT 4");
  EXPECT_STREQ(p.city, "ST CLOUD");
  // The fifth character typed was a small letter L, read as 1 because a ZIP is made of digits.
  EXPECT_STREQ(p.zip, "56301");
  // The Soundex code of OBRIEN: the letter O is kept, B gives 1, R gives 6, the vowels give
  // nothing and N gives 5.
  EXPECT_STREQ(p.sound, "O165");
  // The letter O between two digits becomes 0, which makes the word a house number. North and
  // Avenue are brought to one short form, as Street is above, so that either way of writing
  // compares equal.
  mailmatch::Person q = folded(person("", "", "1O4 North Avenue", "", ""));
  EXPECT_STREQ(q.house, "104");
  EXPECT_STREQ(q.street, "N AVE");
}

TEST(NearMatchDistances, DigitsAndSpellings) {
  // Near means one digit changed, added or left out, or two neighbours swapped. 4410 to 4140 is
  // one swap; 4410 to 1440 carries the 1 over two places, and 123 to 321 swaps digits that are not
  // neighbours. An empty number is not near "1", although one digit would make them equal.
  struct Digits {
    const char *a, *b;
    bool near;
  } digits[] = {
      {"62701", "62701", true},  {"62701", "62761", true}, {"62701", "26701", true},
      {"62701", "6270", true},   {"12", "124", true},      {"12", "14", true},
      {"62701", "62170", false}, {"12", "21", true},       {"4410", "4140", true},
      {"4410", "1440", false},   {"", "1", false},         {"123", "321", false},
  };
  for (const Digits& d : digits)
    EXPECT_EQ(mailmatch::digits_near(d.a, d.b), d.near) << d.a << " " << d.b;
  // Swapping two neighbouring letters counts as one edit: SMIHT is 1 from SMITH, and JONHSNO, with
  // two swaps, is 2 from JOHNSON. A distance without swaps would give 2 for the first.
  struct Edits {
    const char *a, *b;
    int distance;
  } edits[] = {
      {"SMITH", "SMITH", 0},  {"SMITH", "SMIHT", 1},    {"SMITH", "SMYTH", 1},
      {"SMITH", "SMITHE", 1}, {"SMITH", "SMTH", 1},     {"JOHNSON", "JONHSNO", 2},
      {"MARY", "GARY", 1},    {"JEREMY", "JEFFREY", 3}, {"A", "", 1},
  };
  // The 2 passed in is the limit of interest, and the expected value is capped one above it.
  // JEREMY to JEFFREY, at 3, lies past the limit.
  for (const Edits& e : edits)
    EXPECT_EQ(mailmatch::edit_distance(e.a, e.b, 2), std::min(e.distance, 3)) << e.a;
}

// Pairs of records of one person among those the finder groups, against all such pairs.
struct Measured {
  // Pairs and not records: found counts those inside the groups, right those of them that are one
  // person, and truth those in the list. right / truth is the recall and right / found the
  // precision.
  long found = 0, right = 0, truth = 0;
  // People of whom no record would be left if each group were cut down to its survivor.
  int people_lost = 0;
};

Measured measure(const listgen::List& list) {
  Measured m;
  mailmatch::Result r = mailmatch::find_matches(mailbuild::mail_file_image(list.entries));
  std::set<int> kept;
  std::set<uint16_t> marked;
  for (const mailmatch::Group& g : r.groups) {
    for (size_t i = 0; i < g.members.size(); ++i) {
      // Treats a group as --mark would, with the survivor left and the others deleted. Record
      // numbers start at 1 while list.person starts at 0, hence the - 1 in the lookups.
      if (g.members[i] != g.survivor) marked.insert(r.persons[g.members[i]].record);
      for (size_t j = i + 1; j < g.members.size(); ++j) {
        // A group of k records gives k * (k - 1) / 2 pairs, 3 for three and 6 for four. A stranger
        // in a group of four thus adds three wrong pairs, so a wrong member weighs more in a
        // larger group.
        ++m.found;
        m.right += list.person[r.persons[g.members[i]].record - 1] ==
                   list.person[r.persons[g.members[j]].record - 1];
      }
    }
  }
  // One unmarked record is enough to keep a person, and the set counts that person once however
  // many copies remain.
  for (size_t n = 1; n <= list.entries.size(); ++n)
    if (!marked.count(static_cast<uint16_t>(n))) kept.insert(list.person[n - 1]);
  m.truth = listgen::true_pairs(list);
  // Takes the person numbers to run from 0 without gaps, so that the largest plus 1 is the number
  // of people. The list must not be empty, as the result of max_element is read at once.
  m.people_lost =
      static_cast<int>(*std::max_element(list.person.begin(), list.person.end()) + 1 - kept.size());
  return m;
}

TEST(NearMatchOnGeneratedLists, FindsNineInTenPairsAtHighPrecisionAndKeepsEveryone) {
  // The seeds are fixed, so a failure can be repeated, and several lists keep the limits below
  // from resting on the luck of one.
  for (uint32_t seed : {11u, 12u, 13u}) {
    listgen::Options o;
    o.seed = seed;
    Measured m = measure(listgen::generate(o));
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The whole-number division rounds down: 455 true pairs would ask for 409. The recall is
    // needed beside the precision below, which a finder that grouped nothing would meet with 0 of
    // 0.
    EXPECT_GE(m.right, m.truth * 90 / 100) << m.right << " of " << m.truth;
    EXPECT_GE(m.right, m.found * 98 / 100) << m.right << " right of " << m.found;
    EXPECT_LE(m.people_lost, 2);
  }
}

TEST(ListGenerator, KeepsTheTruthAndIsTheSameForASeed) {
  listgen::Options o;
  o.seed = 5;
  o.people = 300;
  o.records = 750;
  listgen::List a = listgen::generate(o), b = listgen::generate(o);
  ASSERT_EQ(a.entries.size(), 750u);
  EXPECT_EQ(listgen::truth_csv(a), listgen::truth_csv(b));
  std::set<int> people(a.person.begin(), a.person.end());
  EXPECT_EQ(people.size(), 300u);
  // With 300 people, 450 of the 750 records are beyond a person's first. A second record adds one
  // true pair and a third adds two; at most 300 can be second records, so the total has to be
  // above 450.
  EXPECT_GT(listgen::true_pairs(a), 450);
}

// ---- the command ----

const std::vector<Entry> club = {person("Anna", "Baker", "12 Oak Ave", "Springfield", "62701"),
                                 person("Paul", "Young", "5 Elm St", "Dayton", "45402"),
                                 person("Anna", "Baker", "12 Oak Avenue", "Springfield", "62701"),
                                 person("Anne", "Bakr", "12 Oak Av", "Springfield", "62701"),
                                 person("Lucy", "Martin", "88 Pine Rd", "Dayton", "45402")};

// Records 1, 3 and 4 of club are one woman in three spellings. Records 2 and 5 share the town of
// Dayton and nothing else, and must stay out.
TEST(MatchCommand, ListsGroupsAndWritesEveryPairOfAGroup) {
  TempFolder f;
  f.write("MAIL.DAT", mailbuild::mail_file_image(club));
  ProcessResult r = mailtool(f, {"match", "MAIL.DAT", "--pairs", "pairs.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("group 1: 3 records\n  1      Anna Baker"), std::string::npos) << r.out;
  // The five records fill the same fields, so the first of the group is the one kept.
  EXPECT_NE(r.out.find("Springfield, IL 62701   kept"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("score "), std::string::npos);
  EXPECT_NE(r.out.find("MAIL.DAT: 5 records compared, 1 group of near matches (3 records)"),
            std::string::npos);
  std::string csv = f.read("pairs.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "record,other,score,agree,group");
  // The newline in front ties the text to the start of a row, so that it cannot match in the
  // middle of another. The pair 3,4 is wanted as well, not just the pairs with the survivor.
  for (const char* row : {"\n1,3,", "\n1,4,", "\n3,4,"})
    EXPECT_NE(csv.find(row), std::string::npos) << row;
  // One header and three rows, so records 2 and 5 appear in no pair.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
  EXPECT_EQ(f.read("MAIL.DAT"),
            mailbuild::mail_file_image(club));  // nothing written without --mark
  // To standard output, without the listing; an existing file is not replaced.
  r = mailtool(f, {"match", "MAIL.DAT", "--pairs", "-"});
  // Equality with the file shows that the listing is kept off standard output when the pairs go
  // there.
  EXPECT_EQ(r.out, csv);
  EXPECT_NE(mailtool(f, {"match", "MAIL.DAT", "--pairs", "pairs.csv"}).status, 0);
}

TEST(MatchCommand, MarkThenUndoGivesTheListBackByteForByte) {
  TempFolder f;
  std::string original = mailbuild::mail_file_image(club);
  f.write("MAIL.DAT", original);
  ProcessResult r = mailtool(f, {"match", "MAIL.DAT", "--mark"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Three records in the group less the one kept.
  EXPECT_NE(r.out.find("2 records marked deleted"), std::string::npos) << r.out;
  std::string marked = f.read("MAIL.DAT");
  ASSERT_EQ(marked.size(), original.size());
  for (int n = 1; n <= 5; ++n) {
    // Deletion is four # characters in the Selection Code at offset 237, so record 3 is tested at
    // byte 3 * 256 + 237 = 1005. The size was checked first because these offsets assume that
    // marking changes bytes in place.
    bool deleted = marked.compare(n * 256 + 237, 4, "####") == 0;
    EXPECT_EQ(deleted, n == 3 || n == 4) << "record " << n;
  }
  // The marked records are also listed in DUPELIST.TXT, by record numbers counted from 1, and the
  // survivor is not among them.
  EXPECT_EQ(testsupport::dupelist_records(f.read("DUPELIST.TXT")), (std::vector<int>{3, 4}));
  EXPECT_EQ(f.read("MAIL.UND").rfind("TWINSIFT PASS ", 0), 0u);
  // A second run finds nothing more: the marked records take no part.
  r = mailtool(f, {"match", "MAIL.DAT", "--mark"});
  EXPECT_NE(r.out.find("0 groups"), std::string::npos) << r.out;
  // Pass 1 is the first --mark. The run in between marked nothing and must not get in the way of
  // taking that pass back.
  r = mailtool(f, {"undo", "MAIL.DAT", "--pass", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(f.read("MAIL.DAT"), original);
}

TEST(MatchCommand, RefusesWhatItMustNotDo) {
  TempFolder f;
  f.write("MAIL.DAT", mailbuild::mail_file_image(club));
  std::string damaged = mailbuild::mail_file_image(club);
  // Takes off the 128-byte tail and the last record: 6 * 256 + 128 = 1664 bytes become 1280, the
  // header and four records.
  damaged.resize(damaged.size() - 128 - 256);  // the header counts a record more than there is
  f.write("CUT.DAT", damaged);
  ProcessResult r = mailtool(f, {"match", "CUT.DAT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Damaged mail file CUT.DAT"), std::string::npos) << r.err;
  // Both spellings name one file. --force is given so that the refusal cannot come from the rule
  // about existing files, and it must hold all the same, or the pairs would replace the list they
  // were made from.
  for (const char* target : {"MAIL.DAT", "./MAIL.DAT"}) {
    r = mailtool(f, {"match", "MAIL.DAT", "--pairs", target, "--force"});
    EXPECT_EQ(r.status, 1) << target;
    EXPECT_NE(r.err.find("is the mail file itself"), std::string::npos) << r.err;
  }
  EXPECT_EQ(f.read("MAIL.DAT"), mailbuild::mail_file_image(club));
  // Status 2 is for an option value that cannot be used, a window of 0 or a score that is no
  // number; a list that cannot be read gives 1, like the damaged one.
  EXPECT_EQ(mailtool(f, {"match", "MAIL.DAT", "--window", "0"}).status, 2);
  EXPECT_EQ(mailtool(f, {"match", "MAIL.DAT", "--min-score", "ten"}).status, 2);
  EXPECT_EQ(mailtool(f, {"match", "NONE.DAT"}).status, 1);
}

TEST(MatchCommand, MarkIsRefusedWhileAPassHoldsTheJournal) {
  TempFolder f;
  std::string original = mailbuild::mail_file_image(club);
  f.write("MAIL.DAT", original);
  // The journal is created empty for the lock to be taken on. The descriptor has to stay open
  // while mailtool runs, because closing it gives up the lock.
  int held = ::open(f.write("MAIL.UND", "").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // flock binds the lock to this opening of the file, so another process that opens MAIL.UND and
  // asks for the lock is held off. A read-only descriptor is enough for an exclusive lock.
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // as twinsift holds it through a pass that deletes
  ProcessResult r = mailtool(f, {"match", "MAIL.DAT", "--mark"});
  ::close(held);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("in use by a twinsift pass"), std::string::npos) << r.err;
  // The lock has to be tried before anything is written: the list, the journal and DUPELIST.TXT
  // all show no trace of the refused run.
  EXPECT_EQ(f.read("MAIL.DAT"), original);
  EXPECT_EQ(f.read("MAIL.UND"), "");
  EXPECT_EQ(f.read("DUPELIST.TXT"), "");
}

TEST(MatchCommand, AnEmptyListGivesNoPairs) {
  TempFolder f;
  f.write("EMPTY.DAT", mailbuild::mail_file_image({}));
  // With the pairs on standard output the summary moves to standard error, where it is looked for
  // below. --mark is added to show that having nothing to mark is a success and leaves the file as
  // it was.
  ProcessResult r = mailtool(f, {"match", "EMPTY.DAT", "--pairs", "-", "--mark"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The heading is written even without pairs, so whatever reads the output still finds its
  // columns.
  EXPECT_EQ(r.out, "record,other,score,agree,group\n");
  EXPECT_NE(r.err.find("0 records compared, 0 groups"), std::string::npos) << r.err;
  EXPECT_EQ(f.read("EMPTY.DAT"), mailbuild::mail_file_image({}));
}

}  // namespace

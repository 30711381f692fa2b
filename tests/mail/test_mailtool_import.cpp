// mailtool import and init on the lists people export from spreadsheets and address books:
// each bad input checked in the record stored, in the export and in the warnings; the round
// trip of a whole list; the report; and the list's header date.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "mail/mailtool_command.h"
#include "support/process.h"
#include "tools/mailtool/mailbuild.h"

namespace {

using mailtest::mailtool;
using testsupport::ProcessResult;
using testsupport::TempFolder;

// The pointer goes into mail's own buffer, so it is good for as long as that string lives
// unchanged. Record 0 is the header, which puts the first person of a list at n = 1, byte 256.
// Nothing here checks n against the size.
const uint8_t* record(const std::string& mail, size_t n) {
  return reinterpret_cast<const uint8_t*>(mail.data()) + 256 * n;
}

// A list is a 256-byte header, the records and a 128-byte tail: one record makes 256 + 256 + 128 =
// 640 bytes, and (640 - 128) / 256 - 1 = 1. The early 0 below 384 bytes keeps the unsigned
// arithmetic from wrapping to a huge count on an empty or cut file.
size_t records_in(const std::string& mail) {
  return mail.size() < 384 ? 0 : (mail.size() - 128) / 256 - 1;
}

// The date is a 16-bit day number, low byte first. record() gives unsigned bytes, so a low byte of
// 128 or more does not spread its sign over the high one.
uint16_t header_date(const std::string& mail) {
  return record(mail, 0)[7] | record(mail, 0)[8] << 8;
}

// Tests compare the whole of standard error with this, so wording, order and the absence of
// further lines are all checked, and an empty vector demands silence. The prefix names in.csv, so
// a test using it must give its input that name.
std::string warnings_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "mailtool: in.csv: " + l + "\n";
  return out;
}

TEST(MailtoolImport, EachPhoneLayoutIsStoredInItsFieldsAndExportedWhole) {
  // An extension still fills the ten digit bytes as well as the Memo, while the foreign number
  // leaves them blank; both give this same warning.
  const std::string kept =
      "Phone: 1 value kept whole in Memo1 (an extension, or not a number of 7 or 10 digits), first "
      "at line 2";
  struct Case {
    const char* written;
    const char* stored;  // the ten bytes of area code, exchange and number
    const char* memo;    // Memo 1
    const char* exported;
    std::vector<std::string> warnings;
  } cases[] = {
      {"+1 503 555 0199", "5035550199", "", "503-555-0199", {}},
      {"1-503-555-0199", "5035550199", "", "503-555-0199", {}},
      {"(503) 555-0199", "5035550199", "", "503-555-0199", {}},
      {"503.555.0199", "5035550199", "", "503-555-0199", {}},
      {"+15035550199", "5035550199", "", "503-555-0199", {}},
      {"555-0199", "   5550199", "", "555-0199", {}},
      {"503-555-0199 x123", "5035550199", "503-555-0199 x123", "503-555-0199 x123", {kept}},
      {"(503) 555-0199 ext. 12",
       "5035550199",
       "(503) 555-0199 ext. 12",
       "(503) 555-0199 ext. 12",
       {kept}},
      {"+44 20 7946 0958", "          ", "+44 20 7946 0958", "+44 20 7946 0958", {kept}},
      {"  503  555 0199 ",
       "5035550199",
       "",
       "503-555-0199",
       {"Phone: 1 value trimmed of blanks, first at line 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    TempFolder f;
    // The quotes make plain that blanks at either end belong to the value, which the last row of
    // the table needs.
    f.write("in.csv", std::string("Last,Phone\r\nA,\"") + c.written + "\"\r\n");
    ProcessResult r = mailtool(f, {"import", "in.csv", "M.DAT"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warnings_of(c.warnings));
    std::string mail = f.read("M.DAT");
    ASSERT_EQ(records_in(mail), 1u);
    // From offset 211 come the area code (3), exchange (3) and number (4) without separators. The
    // raw bytes are read so that the padding of 555-0199, three blanks and then 5550199, is seen
    // as stored.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record(mail, 1)) + 211, 10), c.stored);
    EXPECT_EQ(mailbuild::unpack_record(record(mail, 1)).memo[0], c.memo);
    ASSERT_EQ(mailtool(f, {"export", "M.DAT", "out.csv"}).status, 0);
    // The header has no Memo1 column even when Memo 1 is in use: a number kept whole comes back
    // under Phone in place of the ten digits, so the extension is neither lost nor given twice.
    EXPECT_EQ(f.read("out.csv"), std::string("Last,Phone\r\nA,") + c.exported + "\r\n");
  }
  // In a record too full for the text area, the number kept whole is cut last of all.
  {
    // The characters come to 5 * 34 + 20 + 23 = 213, yet 23 bytes are over and not 13: the 200
    // shared bytes also carry ten that are not characters. After the cuts 4 * 34 + 31 + 23 = 190
    // characters are left, which with those ten fill the space exactly.
    TempFolder f;
    std::string x34(34, 'x');
    f.write("in.csv", "Last,First,Company,Address1,Address2,Notes,Phone\r\n" + x34 + "," + x34 +
                          "," + x34 + "," + x34 + "," + x34 +
                          ",a note of twenty-two,503-555-0199 ext. 12345\r\n");
    ProcessResult r = mailtool(f, {"import", "in.csv", "M.DAT"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The string from f.read lasts to the end of this statement, so the record has to be unpacked
    // within it; a pointer kept from record() would dangle.
    mailbuild::Entry e = mailbuild::unpack_record(record(f.read("M.DAT"), 1));
    // Notes is a column with a Memo of its own, the first, so the phone goes into the second and
    // stays there even when Notes is cut to nothing.
    EXPECT_EQ(e.memo[1], "503-555-0199 ext. 12345");
    EXPECT_EQ(e.memo[0], "") << "the 23 bytes over come from Notes (20) and Address2 (3)";
    EXPECT_EQ(e.address2, std::string(31, 'x'));
    EXPECT_EQ(
        r.err,
        warnings_of(
            {"Phone: 1 value kept whole in Memo2 (an extension, or not a number of 7 or 10 "
             "digits), "
             "first at line 2",
             "Notes: 1 value cut to fit the 200 bytes the text fields share, first at line 2",
             "Address2: 1 value cut to fit the 200 bytes the text fields share, first at line 2"}));
  }
  // With every Memo filled by a column, an extension cannot be kept and says so.
  TempFolder f;
  // The import still succeeds with the ten digits alone, and the warning says what was lost
  // instead of where the number was kept.
  f.write("in.csv", "Last,Phone,Memo1,Memo2,Memo3,Memo4\r\nA,503-555-0199 x9,a,b,c,d\r\n");
  ProcessResult r = mailtool(f, {"import", "in.csv", "M.DAT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, warnings_of({"Phone: 1 value stored without the extension (no Memo field is "
                                "free), first at line 2"}));
}

TEST(MailtoolImport, TextsAreTrimmedEmptyRowsSkippedAndColumnsKeptUnderTheirNames) {
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> args;
    // The initialisers go by position: last, first, company, address1, address2, city, then the
    // four Memos. Empty strings hold the places in front of a later field.
    mailbuild::Entry first;  // the first record's texts as stored
    size_t records;
    std::string exported;  // the export of that list
    std::vector<std::string> warnings;
  } cases[] = {
      {"leading blanks",
       "Last,First\r\n  White,  Ann\r\n",
       {},
       {"White", "Ann"},
       1,
       "Last,First\r\nWhite,Ann\r\n",
       {"Last: 1 value trimmed of blanks, first at line 2",
        "First: 1 value trimmed of blanks, first at line 2"}},
      {"blank runs inside",
       "Last,Address1\r\nWhite,\"12   Oak  Ave \"\r\n",
       {},
       {"White", "", "", "12 Oak Ave"},
       1,
       "Last,Address1\r\nWhite,12 Oak Ave\r\n",
       {"Address1: 1 value trimmed of blanks, first at line 2"}},
      {"empty rows",
       "Last,First,City\r\nA,B,C\r\n,,\r\n , ,\r\nD,E,F\r\n,,,\r\n",
       {},
       {"A", "B", "", "", "", "C"},
       2,
       "Last,First,City\r\nA,B,C\r\nD,E,F\r\n",
       {"rows with nothing in any column, skipped: lines 3, 4, 6"}},
      {"Street Address and other names",
       "Surname,Given Name,Street Address,Town,Postcode\r\nWhite,Ann,12 Oak Ave,Salem,97301\r\n",
       {},
       {"White", "Ann", "", "12 Oak Ave", "", "Salem"},
       1,
       "Surname,Given Name,Street Address,Town,Postcode\r\nWhite,Ann,12 Oak Ave,Salem,97301\r\n",
       {}},
      {"Email and Notes in free Memos",
       "Last,Email,Notes\r\nWhite,ann@x.org,likes cats\r\n",
       {},
       {"White", "", "", "", "", "", {"ann@x.org", "likes cats"}},
       1,
       "Last,Email,Notes\r\nWhite,ann@x.org,likes cats\r\n",
       {}},
      {"Email and Notes with --map",
       "Last,Email,Notes\r\nWhite,ann@x.org,likes cats\r\n",
       {"--map", "Email=Memo2", "--map=Notes=Memo4"},
       {"White", "", "", "", "", "", {"", "ann@x.org", "", "likes cats"}},
       1,
       "Last,Email,Notes\r\nWhite,ann@x.org,likes cats\r\n",
       {}},
      {"an unknown column kept with --map",
       "Last,Fav\r\nWhite,blue\r\n",
       {"--map", "Fav=Company"},
       {"White", "", "blue"},
       1,
       "Last,Fav\r\nWhite,blue\r\n",
       {}},
      {"an unknown column left out",
       "Last,Fav\r\nWhite,blue\r\n",
       {},
       {"White"},
       1,
       "Last\r\nWhite\r\n",
       {"line 1: columns left out (not known; --map COLUMN=FIELD keeps one): Fav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    f.write("in.csv", c.csv);
    std::vector<std::string> args = {"import", "in.csv", "M.DAT"};
    // The cases with options give --map in both its forms, as two arguments and joined by an
    // equals sign, the latter holding a second equals sign inside its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = mailtool(f, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warnings_of(c.warnings));
    std::string mail = f.read("M.DAT");
    ASSERT_EQ(records_in(mail), c.records);
    mailbuild::Entry e = mailbuild::unpack_record(record(mail, 1));
    // State, ZIP and phone are not compared here; the ZIP of the renamed columns is checked
    // through the export below. Comparing vectors prints all ten texts when one differs.
    EXPECT_EQ(
        std::vector<std::string>({e.last, e.first, e.company, e.address1, e.address2, e.city,
                                  e.memo[0], e.memo[1], e.memo[2], e.memo[3]}),
        std::vector<std::string>({c.first.last, c.first.first, c.first.company, c.first.address1,
                                  c.first.address2, c.first.city, c.first.memo[0], c.first.memo[1],
                                  c.first.memo[2], c.first.memo[3]}));
    ASSERT_EQ(mailtool(f, {"export", "M.DAT", "out.csv"}).status, 0);
    // The export is given no --map and still writes Email or Fav above the right field, so the
    // headings and the fields they went to must be kept at import. A column left out then does not
    // return.
    EXPECT_EQ(f.read("out.csv"), c.exported);
  }
}

TEST(MailtoolImport, AWholeListComesBackFromInitAndExportAsItWent) {
  // A byte-order mark, CRLF, quoted commas, accented names, Email, Phone and Notes columns.
  const std::string csv =
      "Last Name,First Name,Organisation,Street Address,Town,State,Postcode,Tel,E-mail,Notes\r\n"
      "M\xc3\xbcller,Zo\xc3\xab,\"Acme, Inc.\",12 Oak "
      "Ave,Salem,OR,97301,503-555-0199,zoe@acme.example,\"met at the fair, 1987\"\r\n"
      "Brown,Bob,,5 Elm St,Dayton,OH,45402-1234,937-555-0100 x12,,\r\n"
      "Dupont,Claire,,1 Rue de Rivoli,Paris,,75001,+33 1 42 68 53 00,claire@example.fr,\r\n";
  TempFolder f;
  // These are the three bytes of the UTF-8 byte-order mark. They must not become part of the first
  // heading, and the export is compared with csv, which lacks them.
  f.write("in.csv", "\xEF\xBB\xBF" + csv);
  ProcessResult r = mailtool(f, {"init", "in.csv", "club"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(mailtool(f, {"export", "club/MAIL.DAT", "out.csv"}).status, 0);
  // For Brown and Dupont the phone comes back from a Memo, which has to be told apart from the
  // Memos that hold E-mail and Notes.
  EXPECT_EQ(f.read("out.csv"), csv);
  // Once twinsift has deleted a record, its Selection Code and the Deleted mark come after.
  std::string mail = f.read("club/MAIL.DAT");
  // Record 2 is Bob Brown. The Selection Code is four bytes at offset 237, so byte 2 * 256 + 237 =
  // 749 of the file; putting four bytes for four leaves every later offset as it was.
  mail.replace(2 * 256 + 237, 4, "####");
  f.write("club/MAIL.DAT", mail);
  r = mailtool(f, {"export", "club/MAIL.DAT", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& back = r.out;
  EXPECT_EQ(back.substr(0, back.find("\r\n")), csv.substr(0, csv.find("\r\n")) + ",Select,Deleted");
  // After x12 come an empty E-mail, an empty Notes, the code and the mark, hence three commas
  // before the code.
  EXPECT_NE(back.find("x12,,,####,D\r\n"), std::string::npos) << back;
  // A columns file that is not this list's is passed over, said once.
  f.write("club/MAIL.COL", "Last\r\nLast\r\n7\r\n");
  // A columns file that does not fit is no failure: the status stays 0, the list goes to standard
  // output and the notice to standard error.
  r = mailtool(f, {"export", "club/MAIL.DAT", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "mailtool: club/MAIL.COL: not the columns file of this list (the standard columns are "
            "written)\n");
  // With position 0, rfind can match at the very start and nowhere else, so this tests the prefix.
  EXPECT_EQ(r.out.rfind("Last,First,Company,", 0), 0u) << r.out;
}

// The four rows are the ways the two columns can meet: both filled, no number, no street, and a
// street that already begins with its number, which must not become "5 5 elm st".
TEST(MailtoolImport, AColumnOfHouseNumbersGoesInFrontOfTheStreetAndComesBackApart) {
  // Lists made for record linkage keep the house number in a column of its own.
  const std::string csv =
      "rec_id,given_name,surname,street_number,address_1,address_2,suburb,postcode,state\r\n"
      "rec-1,anna,baker,12,oak avenue,,springfield,62701,il\r\n"
      "rec-2,tom,clark,,birch lane,flat 2,salem,97301,or\r\n"
      "rec-3,lucy,martin,88,,,dayton,45402,oh\r\n"
      "rec-4,paul,young,5,5 elm st,,dayton,45402,oh\r\n";
  TempFolder f;
  f.write("in.csv", csv);
  ProcessResult r = mailtool(f, {"init", "in.csv", "club"});
  ASSERT_EQ(r.status, 0) << r.err;
  // rec_id is left out and may be warned of, so standard error is searched for this one heading
  // instead of being compared whole.
  EXPECT_EQ(r.err.find("street_number"), std::string::npos) << r.err;  // not left out
  std::string mail = f.read("club/MAIL.DAT");
  ASSERT_EQ(records_in(mail), 4u);
  const char* address1[] = {"12 oak avenue", "birch lane", "88", "5 elm st"};
  // Records count from 1, after the header, and the array from 0, hence n - 1.
  for (size_t n = 1; n <= 4; ++n)
    EXPECT_EQ(mailbuild::unpack_record(record(mail, n), false).address1, address1[n - 1]) << n;
  r = mailtool(f, {"export", "club/MAIL.DAT", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // rec_id was left out at import; the house numbers come back in their own column (a street
  // that repeated its number gives it once).
  EXPECT_EQ(r.out,
            "given_name,surname,street_number,address_1,address_2,suburb,postcode,state\r\n"
            "anna,baker,12,oak avenue,,springfield,62701,il\r\n"
            "tom,clark,,birch lane,flat 2,salem,97301,or\r\n"
            "lucy,martin,88,,,dayton,45402,oh\r\n"
            "paul,young,5,elm st,,dayton,45402,oh\r\n");
}

TEST(MailtoolImport, LongAddressesGiveOneSummaryLineAndTheReportEveryCut) {
  std::string csv = "Last,Street Address\r\n";
  for (int i = 0; i < 2000; ++i)
    csv += "N" + std::to_string(i) + "," + std::to_string(1000 + i) +
           " Long Meadow Brook Lane Extension North\r\n";
  TempFolder f;
  f.write("in.csv", csv);
  ProcessResult r = mailtool(f, {"import", "in.csv", "M.DAT", "--report", "cuts.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The summary gives a count and the first line, so it stays one line however long the list is;
  // the single cuts go to the report.
  EXPECT_EQ(r.err,
            warnings_of({"Street Address: 2000 values cut to 34 characters, first at line 2"}));
  std::string report = f.read("cuts.txt");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2000);
  // The cut falls at a character and not at a word: "1000 Long Meadow Brook Lane " is 28
  // characters and "Extens" makes 34.
  EXPECT_EQ(report.substr(0, report.find('\n') + 1),
            "line 2: Street Address: cut to 34 characters: \"1000 Long Meadow Brook Lane Extension "
            "North\" -> "
            "\"1000 Long Meadow Brook Lane Extens\"\n");
  EXPECT_NE(report.find("line 2001: Street Address: cut"), std::string::npos);
  std::string mail = f.read("M.DAT");
  ASSERT_EQ(records_in(mail), 2000u);
  EXPECT_EQ(mailbuild::unpack_record(record(mail, 2000)).address1,
            "2999 Long Meadow Brook Lane Extens");
  ASSERT_EQ(mailtool(f, {"export", "M.DAT", "out.csv"}).status, 0);
  EXPECT_NE(f.read("out.csv").find("\r\nN1999,2999 Long Meadow Brook Lane Extens\r\n"),
            std::string::npos);
}

TEST(MailtoolImport, TheReportListsEachChangeAndIsNeverWrittenOverTheList) {
  TempFolder f;
  f.write("in.csv",
          "Last,City,Tel\r\n  White,A City Whose Name Is Long,+44 20 7946 0958\r\n,,\r\n");
  ProcessResult r = mailtool(f, {"import", "in.csv", "M.DAT", "--report", "r.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      f.read("r.txt"),
      "line 2: Last: trimmed of blanks: \"  White\" -> \"White\"\n"
      "line 2: Tel: kept whole in Memo1 (an extension, or not a number of 7 or 10 digits): "
      "\"+44 20 7946 0958\" -> \"+44 20 7946 0958\"\n"
      "line 2: City: cut to 18 characters: \"A City Whose Name Is Long\" -> \"A City Whose Name\"\n"
      "line 3: rows with nothing in any column, skipped\n");
  // A hard link gives in.csv a second name with nothing in common with the first, so comparing
  // paths as text would miss that they are one file.
  ASSERT_EQ(link((f.path() + "/in.csv").c_str(), (f.path() + "/twin.csv").c_str()), 0);
  // The rows with --force show that it does not lift the ban on overwriting the run's own input or
  // output. N.COL and club/MAIL.KYL do not exist yet; the command would write them itself, so
  // planned files must be compared too.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {{"import", "in.csv", "N.DAT", "--report", "twin.csv", "--force"},
       "mailtool: twin.csv: the report would be written over in.csv\n"},
      {{"import", "in.csv", "N.DAT", "--report", "in.csv", "--force"},
       "mailtool: in.csv: the report would be written over in.csv\n"},
      {{"import", "in.csv", "M.DAT", "--report", "./M.DAT", "--force"},
       "mailtool: ./M.DAT: the report would be written over M.DAT\n"},
      {{"import", "in.csv", "N.DAT", "--report", "N.COL"},
       "mailtool: N.COL: the report would be written over N.COL\n"},
      {{"import", "in.csv", "N.DAT", "--report", "r.txt"},
       "mailtool: r.txt: already exists (--force replaces it)\n"},
      {{"init", "in.csv", "club", "--report", "club/MAIL.KYL"},
       "mailtool: club/MAIL.KYL: the report would be written over club/MAIL.KYL\n"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.args[3]);
    r = mailtool(f, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
  }
  // The refusals come before any writing: the input keeps its header, M.DAT keeps the one record
  // of the first import, and neither N.DAT nor club is made.
  EXPECT_EQ(f.read("in.csv").substr(0, 5), "Last,");
  EXPECT_EQ(records_in(f.read("M.DAT")), 1u);
  struct stat st;
  EXPECT_NE(stat((f.path() + "/N.DAT").c_str(), &st), 0);
  EXPECT_NE(stat((f.path() + "/club").c_str(), &st), 0);
  // init's report may go into the folder it makes.
  ASSERT_EQ(mailtool(f, {"init", "in.csv", "made", "--report", "made/REPORT.TXT"}).status, 0);
  // import and init report the same changes for the same input.
  EXPECT_EQ(f.read("made/REPORT.TXT"), f.read("r.txt"));
  // The list and the report cannot share one stream. This is a usage error, status 2, where the
  // refusals above give 1.
  r = mailtool(f, {"import", "in.csv", "-", "--report", "-"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--report -: standard output carries the mail file"), std::string::npos)
      << r.err;
}

TEST(MailtoolImport, MapChoicesThatCannotBeKept) {
  TempFolder f;
  f.write("in.csv", "Last,Email\r\nA,a@b\r\n");
  // The status tells what the choice clashes with: 2 for a --map that is wrong by itself,
  // malformed or naming no field, and 1 for one that fails against the header or against another
  // --map.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--map", "Email"},
       2,
       "mailtool init: --map=Email: COLUMN=FIELD expected (mailtool init --help)\n"},
      {{"--map", "Email=Memo9"},
       2,
       "mailtool init: --map=Email=Memo9: no field Memo9 (fields: Last, First,"},
      {{"--map", "Emial=Memo2"},
       1,
       "mailtool: in.csv: --map Emial=Memo2: the header has no column Emial\n"},
      {{"--map", "Email=Memo2", "--map", "Last=Memo2"},
       1,
       "mailtool: in.csv: --map: two columns go into Memo2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args = {"init", "in.csv", "club"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = mailtool(f, args);
    EXPECT_EQ(r.status, c.status);
    // The start of the message is enough, since the one for Memo9 goes on to list the fields.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    struct stat st;
    // stat failing means that the folder was not made, so the choices are checked before init
    // creates anything.
    EXPECT_NE(stat((f.path() + "/club").c_str(), &st), 0) << "nothing written";
  }
}

TEST(MailtoolImport, TheListIsDatedTheDayItWasMade) {
  TempFolder f;
  f.write("in.csv", "Last\r\nA\r\n");
  ASSERT_EQ(mailtool(f, {"init", "in.csv", "club"}).status, 0);
  std::string profile = f.read("club/PROFILE1.DAT");
  // Plain char may be signed; without the casts a byte of 128 or more would turn negative and set
  // the high bits of the result.
  uint16_t made = static_cast<uint8_t>(profile[62]) | static_cast<uint8_t>(profile[63]) << 8;
  // The day of the run cannot be written into the test, so a lower bound shows that the clock was
  // read, and the list and key file are then held to the same number.
  EXPECT_GT(made, mailbuild::day_number(2024, 1, 1));
  EXPECT_EQ(header_date(f.read("club/MAIL.DAT")), made);
  EXPECT_EQ(header_date(f.read("club/MAIL.KYL")), made)
      << "the key file's date, shown when it is selected";
  // Into a folder with a profile: that profile's date; --date before either.
  mkdir((f.path() + "/old").c_str(), 0777);
  // This makes a profile dated 1991. The import that follows gives no date and so must take it
  // from the folder its list goes into.
  ASSERT_EQ(mailtool(f, {"profile", "old/PROFILE1.DAT", "--date", "1991-03-04"}).status, 0);
  ASSERT_EQ(mailtool(f, {"import", "in.csv", "old/M.DAT"}).status, 0);
  EXPECT_EQ(header_date(f.read("old/M.DAT")), mailbuild::day_number(1991, 3, 4));
  ASSERT_EQ(mailtool(f, {"import", "in.csv", "M.DAT"}).status, 0);
  // No profile lies beside this M.DAT, so the date falls back to the day of the run, as for init.
  EXPECT_EQ(header_date(f.read("M.DAT")), made);
  ASSERT_EQ(mailtool(f, {"import", "in.csv", "D.DAT", "--date", "1988-01-15"}).status, 0);
  // A plain number, so the check does not lean on day_number. From 1 January 1900, 88 years are 88
  // * 365 + 21 leap days = 32141, 14 more days make 32155, and counting the first day as 1 gives
  // 32156.
  EXPECT_EQ(header_date(f.read("D.DAT")), 32156);
}

}  // namespace

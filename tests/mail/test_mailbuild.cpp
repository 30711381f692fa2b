// The mail-list builder: records packed as the suite's reader unpacks them, what it cuts and
// reports, CSV round trips, the key texts and key files, the check of damaged files, and the
// demo list's planted duplicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "lib/io/maillist.h"
#include "tools/mailtool/mailbuild.h"

namespace {

using mailbuild::Entry;
using mailbuild::KeyOn;

// Fills every text field except the second and third memos, so the packing tests also meet empty
// fields between full ones. The company holds a comma and quotes to put the CSV quoting to work.
Entry full_entry() {
  Entry e;
  e.last = "O'Brien";
  e.first = "Mary Ann";
  e.company = "Acme, \"Tools\" & Co";
  e.address1 = "1234 Main St";
  e.address2 = "Apt 5";
  e.city = "NEW YORK";
  e.memo[0] = "first memo";
  e.memo[3] = "last memo";
  e.state = "NY";
  e.zip = "10027-1234";
  e.phone = "212-555-1234";
  e.fax = "555-9876";
  e.gender = "F";
  e.country = "USA";
  e.title = "Dr";
  e.select = "VIP";
  // Day number of 15 JAN 88, as the date test below reads it.
  e.date = 32156;
  return e;
}

// The 256-byte record of a name and address.
std::string packed(const char* last, const char* first, const char* address, const char* zip) {
  Entry e;
  e.last = last;
  e.first = first;
  e.address1 = address;
  e.zip = zip;
  // pack_record writes through a bare pointer, so the string must have its full 256 bytes before
  // the call.
  std::string r(256, '\0');
  mailbuild::pack_record(e, reinterpret_cast<uint8_t*>(r.data()));
  return r;
}

mail_record unpacked(const uint8_t rec[256]) {
  mail_record r;
  // The raw bytes go in first, because mail_unpack gets nothing but the record and makes its text
  // fields from them.
  std::memcpy(r.rec, rec, 256);
  mail_unpack(r);
  return r;
}

TEST(MailBuild, PackedRecordsReadBackThroughTheSuitesUnpacker) {
  mail_reset();
  Entry e = full_entry();
  uint8_t rec[256];
  std::vector<std::string> cuts;
  mailbuild::pack_record(e, rec, &cuts);
  EXPECT_TRUE(cuts.empty());
  // A length byte is 40 plus the length, so seven characters are stored as 47.
  EXPECT_EQ(rec[0], 40 + 7);  // O'Brien
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), 7), "O'Brien");
  // One length byte and seven characters fill bytes 0 to 7, which puts the next length byte at 8.
  EXPECT_EQ(rec[8], 40 + 8);  // the First Name follows at once
  mail_record r = unpacked(rec);
  // The order must be that of the suite's field numbers, since the loop uses one index for both:
  // names, company, addresses, city, then the four memos.
  const std::string texts[] = {e.last, e.first,   e.company, e.address1, e.address2,
                               e.city, e.memo[0], e.memo[1], e.memo[2],  e.memo[3]};
  for (int i = 0; i < mf_count; ++i) EXPECT_EQ(mail_field_text(r, i), texts[i]) << i;
  EXPECT_STREQ(r.zip_text, "10027-1234");
  EXPECT_STREQ(r.phone_text, "(212)555-1234");
  // Without an area code its three places stay blank and a slash follows them.
  EXPECT_STREQ(r.fax_text, "   /555-9876");
  // Select has four places and is filled up with blanks.
  EXPECT_STREQ(r.select_text, "VIP ");
  // The date is stored low byte first: 156 + 125 * 256 = 32156.
  EXPECT_EQ(rec[250] | rec[251] << 8, 32156);
  // Gender, country and title stand side by side without length bytes: one, three and two
  // characters from byte 231.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 231), 6), "FUSADr");
}

// Ten texts of 228 characters: 38 over the text area with their length bytes.
Entry crowded() {
  // The sum is 5 * 34 + 18 + 4 * 10 = 228, and ten length bytes make it 238. Each text is within
  // its own limit, so any cut comes from the shared 200 bytes alone.
  Entry e;
  e.last = e.first = e.company = e.address1 = e.address2 = std::string(34, 'x');
  e.city = std::string(18, 'c');
  e.memo[0] = e.memo[1] = e.memo[2] = e.memo[3] = std::string(10, 'm');
  return e;
}

TEST(MailBuild, FieldsThatDoNotFitAreCutAndNamed) {
  struct Case {
    const char* name;
    Entry entry;
    std::vector<std::string> cut;
    // Counted from 0 in packing order, so 8 is Memo3; -1 spares no field.
    int spared = -1;  // the text field the 200-byte fit takes from last
  } cases[] = {
      {"35-character last name",
       [] {
         Entry e;
         // One character more than a last name may have; the next case holds exactly the 34
         // allowed.
         e.last = std::string(35, 'L');
         return e;
       }(),
       {"Last"}},
      {"34 characters fit",
       [] {
         Entry e;
         e.last = std::string(34, 'L');
         return e;
       }(),
       {}},
      {"19-character city",
       [] {
         Entry e;
         // City has a lower limit than the names and addresses: 18 characters.
         e.city = std::string(19, 'C');
         return e;
       }(),
       {"City"}},
      {"text area over 200: the memos go first", crowded(), {"Memo4", "Memo3", "Memo2", "Memo1"}},
      {"text area over 200: a spared memo goes last",
       crowded(),
       {"Memo4", "Memo2", "Memo1", "City"},
       8},
      {"long fixed fields",
       [] {
         Entry e;
         // State takes two characters and Select four, so both are one too long and both must be
         // named, in this order.
         e.state = "NYC";
         e.select = "ABCDE";
         return e;
       }(),
       {"State", "Select"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t rec[256];
    std::vector<std::string> cuts;
    // For the crowded entry 38 bytes must go. The four memos hold 40, so cutting from Memo4 back
    // to Memo1 is enough. With Memo3 spared the other three give only 30, and City has to give the
    // remaining 8.
    mailbuild::pack_record(c.entry, rec, &cuts, false, c.spared);
    EXPECT_EQ(cuts, c.cut);
    // Whatever was cut, the ten fields fit the text area and unpack whole.
    int pos = 0;
    // Steps through the fields as a reader does: each takes its length byte and the length byte's
    // value less 40.
    for (int i = 0; i < 10; ++i) {
      // Must stop the test before pos is used as an index outside the text area.
      ASSERT_LT(pos, 200);
      pos += 1 + (rec[pos] - 40);
    }
    // Here pos is the byte after the last field, so 200 means an area filled to the end.
    EXPECT_LE(pos, 200);
  }
}

// The tab is replaced, not dropped, so the text keeps its length. The list of cuts is left out of
// this call, as it is optional.
TEST(MailBuild, ControlCharactersBecomeBlanks) {
  Entry e;
  e.last = "A\tB";
  uint8_t rec[256];
  mailbuild::pack_record(e, rec);
  EXPECT_STREQ(unpacked(rec).last_name, "A B");
}

TEST(MailBuild, CsvRoundTripKeepsEveryFieldAndMarksDeletions) {
  Entry a = full_entry();
  Entry b;
  b.last = "Gone";
  b.deleted = true;
  Entry c;
  c.last = "  Lead";  // a list made elsewhere may hold leading blanks: export keeps them
  c.zip = "SW1A 1AA";
  std::string mail = mailbuild::mail_file_image({a, b, c});
  std::string csv, err;
  ASSERT_TRUE(mailbuild::csv_from_mail(mail, csv, err)) << err;
  // A field with a comma or quotes goes out in quotes, with each quote inside it doubled.
  EXPECT_NE(csv.find("\"Acme, \"\"Tools\"\" & Co\""), std::string::npos);
  // The D at the end of the row is what carries the deletion through the CSV.
  EXPECT_NE(csv.find(",####,,,,,,D\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n\"  Lead\","), std::string::npos) << csv;
  std::vector<Entry> back;
  ASSERT_TRUE(mailbuild::entries_from_csv(csv, back, err)) << err;
  ASSERT_EQ(back.size(), 3u);
  c.last = "Lead";  // and import trims them
  // Comparing packed images covers every stored byte at once, the deletion of the second record
  // included.
  EXPECT_EQ(mailbuild::mail_file_image(back), mailbuild::mail_file_image({a, b, c}));
}

TEST(MailBuild, CsvReadingFollowsQuotingRules) {
  // Inside quotes a comma and a line feed belong to the field, and a doubled quote stands for one.
  // Rows end at CR LF or at LF alone, an empty field between commas is kept, and the empty line at
  // the end makes no row.
  auto rows = mailbuild::csv_parse("a,\"b,c\",\"d\"\"e\"\r\n\"multi\nline\",,x\n\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b,c", "d\"e"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"multi\nline", "", "x"}));
}

// Columns are found by their heading, in any order and in either case, and a heading that is not
// known is passed over with its values.
TEST(MailBuild, ImportMapsColumnsByName) {
  std::vector<Entry> out;
  std::string err;
  ASSERT_TRUE(mailbuild::entries_from_csv(
      "Zip Code,LAST NAME,extra,Date\n10027,Smith,zz,15 JAN 88\n", out, err))
      << err;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].last, "Smith");
  EXPECT_EQ(out[0].zip, "10027");
  EXPECT_EQ(out[0].date, 32156);
  // With no known heading at all there is nothing to import, and the call fails.
  EXPECT_FALSE(mailbuild::entries_from_csv("nothing,known\n1,2\n", out, err));
  // One unreadable date refuses the whole import.
  EXPECT_FALSE(mailbuild::entries_from_csv("Last,Date\nA,someday\n", out, err));
  EXPECT_NE(err.find("line 2"), std::string::npos);
}

TEST(MailBuild, ImportReportsCutRecordsByNumber) {
  Entry ok;
  ok.last = "Fine";
  Entry longer;
  // Both texts are over their limits, 40 characters against 34 here and 20 against 18 for the
  // city, and the two must share one line of the report.
  longer.last = std::string(40, 'x');
  longer.city = std::string(20, 'y');
  std::vector<std::string> report;
  mailbuild::mail_file_image({ok, longer}, 0, {}, &report);
  // Records are numbered from 1 and a record that fits adds no line.
  EXPECT_EQ(report, (std::vector<std::string>{"record 2: Last, City"}));
}

// The key takes up to three digits of the house number, filled with blanks to three places, then
// the capital initial of the second word. So 1234 Main St gives 123M, and PO Box 9, which starts
// with no digit, gives three blanks and B.
TEST(MailBuild, AddressKeys) {
  struct Case {
    const char* address;
    const char* key;
  } cases[] = {{"1234 Main St", "123M"},
               {"12 Oak Ave", "12 O"},
               {"PO Box 9", "   B"},
               {"", "    "},
               {"7", "7   "},
               {"9 elm", "9  E"}};
  for (const Case& c : cases) EXPECT_EQ(mailbuild::address_key(c.address), c.key) << c.address;
}

TEST(MailBuild, ZipKeyBringsOneHouseholdTogether) {
  std::string smith1 = packed("Smith", "John", "1234 Main St", "10027");
  std::string smith2 = packed("SMITHSON", "Mary", "1239 Market Ave", "10027-5555");
  std::string other = packed("Smith", "John", "1234 Main St", "10028");
  auto key = [](const std::string& r) {
    return mailbuild::key_text(reinterpret_cast<const uint8_t*>(r.data()), KeyOn::zip);
  };
  // Five characters of ZIP, three of the last name in capitals, four of address key, the first
  // initial and a blank: 14 in all.
  EXPECT_EQ(key(smith1), "10027SMI123MJ ");
  // The first 12 characters leave out the first initial, so John and Mary match. 1234 Main and
  // 1239 Market both shorten to 123M, and SMITHSON to SMI.
  EXPECT_EQ(key(smith1).substr(0, 12), key(smith2).substr(0, 12));
  EXPECT_NE(key(smith1).substr(0, 12), key(other).substr(0, 12));
  // In the KYZ file the two Smiths of 10027 are neighbours, sorted before 10028.
  std::string mail = mailbuild::mail_file_from_records(
      {other, smith1, packed("Adams", "", "1 A St", "10027"), smith2});
  // The records are numbered in the order given: other is 1, John is 2, Adams is 3 and Mary is 4.
  // Adams sorts first by ADA, John comes before Mary by initial, and ZIP 10028 comes last.
  auto keys = mailbuild::sorted_keys(mail, KeyOn::zip);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].record, 3);
  EXPECT_EQ(keys[1].record, 2);
  EXPECT_EQ(keys[2].record, 4);
  EXPECT_EQ(keys[3].record, 1);
  std::string ky = mailbuild::ky_image(mail, "MAIL.DAT", KeyOn::zip);
  // Six records of 16 bytes, with 128 bytes more after them.
  ASSERT_EQ(ky.size(), 16u * 6 + 128);
  EXPECT_EQ(ky[3], 6);  // header, four keys, trailer
  // The trailer is the sixth record and names the mail file. The length of 9 is given because a
  // plain literal would end before the NUL.
  EXPECT_EQ(ky.substr(16 * 5, 9), std::string("MAIL.DAT\0", 9));
  // In the first entry, right after the header, the 14 key characters follow two other bytes and
  // fill the record.
  EXPECT_EQ(ky.substr(16 + 2, 14), keys[0].key);
}

// A code is the first letter and three digits, filled up with zeros. Tymczak keeps T, then M gives
// 5, C and Z side by side share one 2, and K gives another 2 because the A parts it from them:
// T522. In Pfister the F has the digit of the P before it and adds nothing. A name without letters
// gives four blanks.
TEST(MailBuild, SoundexHearsNamesThatSoundAlike) {
  struct Case {
    const char* name;
    const char* code;
  } cases[] = {
      {"Robert", "R163"},    {"Rupert", "R163"},
      {"Rubin", "R150"},     {"Ashcraft", "A261"},  // H parts nothing
      {"Tymczak", "T522"},   {"Pfister", "P236"},
      {"Honeyman", "H555"},  // a vowel parts two of one digit
      {"SMITH", "S530"},     {"smyth", "S530"},
      {"Smithe", "S530"},    {"Lee", "L000"},
      {"O'Brien", "O165"},   {"Smith-Jones", "S532"},
      {" van Dyke", "V532"}, {"M\x81ller", "M460"},
      {"Muller", "M460"},    {"\x99zt\x81rk", "O236"},  // PC accents folded
      {"", "    "},          {"123 '-", "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(mailbuild::soundex(c.name), c.code) << c.name;
}

// The zip key that hears names: one ZIP, one Soundex code, one initial, whatever the address;
// first names and ZIPs still part people.
TEST(MailBuild, ZipsoundKeyJoinsNamesThatSoundAlikeAtOneZip) {
  auto key = [](const char* last, const char* first, const char* address, const char* zip) {
    // The packed string is a temporary that lives until the end of this whole expression, so the
    // pointer into it holds while key_text runs.
    return mailbuild::key_text(
        reinterpret_cast<const uint8_t*>(packed(last, first, address, zip).data()),
        KeyOn::zipsound);
  };
  std::string john = key("Smith", "John", "12 Oak Ave", "10027-1234");
  // Five characters of ZIP without its extension, the four of the Soundex code, the initial, and
  // blanks up to 14.
  EXPECT_EQ(john, "10027S530J    ");
  EXPECT_EQ(key("SMYTH", "J", "9 Elm St", "10027").substr(0, 12), john.substr(0, 12));
  EXPECT_NE(key("Smith", "Mary", "12 Oak Ave", "10027").substr(0, 12), john.substr(0, 12));
  EXPECT_NE(key("Smith", "John", "12 Oak Ave", "10028").substr(0, 12), john.substr(0, 12));
  // An empty record still gives a key of full length, all blanks.
  EXPECT_EQ(key("", "", "", ""), std::string(14, ' '));
}

// Five fields of 34 characters, then a City that claims 34 more and would run to byte 210.
std::string past_200() {
  std::string area;
  // The character J is 74, which as a length byte means 34.
  for (int i = 0; i < 5; ++i) area += "J" + std::string(34, 'a');
  // Five fields of 35 bytes end at 175. The length byte and 24 letters bring the area to exactly
  // 200, so putting it into a record moves nothing after it.
  return area + "J" + std::string(24, 'c');
}

TEST(MailBuild, CheckReportsWhatIsWrong) {
  // The image has four blocks of 256 bytes: header, record 1 at 256, record 2 at 512, end block at
  // 768. The header holds the record size in bytes 1 and 2 and the count in bytes 3 and 4, low
  // byte first. The count takes in the header, so it is 3 here.
  std::string mail = mailbuild::mail_file_image({full_entry(), full_entry()});
  // Each case spoils a copy of the sound image. Replacements with a NUL give their length, or the
  // text would end at it. In the overlong city an opening bracket, character 40, is an empty
  // field, and 3c hex is 60, a length of 20.
  struct Case {
    const char* name;
    std::string image;
    const char* problem;  // nullptr: sound
  } cases[] = {
      {"sound", mail, nullptr},
      {"record size", std::string(mail).replace(1, 2, "\x80\x00", 2), "record size 128"},
      {"truncated", mail.substr(0, 256 * 2 + 10), "records past the end of the file"},
      {"count one below", std::string(mail).replace(3, 2, "\x02\x00", 2),
       "more than an end block follows"},
      {"count 0", std::string(mail).replace(3, 2, "\x00\x00", 2), "counts no records"},
      {"count 65535", std::string(mail).replace(3, 2, "\xff\xff", 2),
       "records past the end of the file"},
      {"no end block", mail.substr(0, 256 * 3), "end block"},
      {"damaged end block", std::string(mail).replace(256 * 3 + 5, 1, "x"),
       "data follow the last counted record"},
      {"field past byte 200", std::string(mail).replace(256, 200, past_200()),
       "City runs past byte 200"},
      {"overlong city",
       std::string(mail).replace(256, 200,
                                 std::string(5, '(') + "\x3c" + std::string(20, 'c') +
                                     std::string(4, '(') + std::string(170, '\0')),
       "City holds 20"},
      {"empty record", std::string(mail).replace(256, 5, std::string(5, '\x1a')),
       "record 1 is empty"},
      {"too short", "abc", "shorter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto problems = mailbuild::check_mail(c.image);
    if (!c.problem) {
      // The message is put together only when the check fails, so problems[0] is not touched on an
      // empty list.
      EXPECT_TRUE(problems.empty()) << problems[0];
      continue;
    }
    bool found = false;
    // One kind of damage may bring several messages, so it is enough that one of them has the
    // expected words.
    for (const auto& p : problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << (problems.empty() ? "(none)" : problems[0]);
  }
}

// A length byte below 40 is read as up to 80 characters by every reader of the suite: check
// names the record and the field, once a record, and does not count it as damage.
TEST(MailBuild, CheckWarnsOfALengthByteBelow40WithoutCallingItDamage) {
  std::string mail = mailbuild::mail_file_image({full_entry(), full_entry()});
  std::vector<std::string> warnings;
  // Record 2 with a text area of zero bytes: ten empty fields, as the suite reads them.
  auto problems =
      mailbuild::check_mail(std::string(mail).replace(512, 200, std::string(200, '\0')), &warnings);
  EXPECT_TRUE(problems.empty()) << problems[0];
  // All ten length bytes of the record are 0, yet only the first of them is named.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "record 2: Last Name has length byte 0 (below 40): the suite reads it as up to 80 "
            "characters");
  // Record 1's Company read as 80 characters takes in the fields after it: they are checked
  // from where a reader finds them, and the warning stands beside what that finds.
  warnings.clear();
  problems =
      mailbuild::check_mail(std::string(mail).replace(256 + 1 + 7 + 1 + 8, 1, "\x10"), &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  // Only the start of the message is compared: it must name the record, the field and the value of
  // the byte.
  EXPECT_EQ(warnings[0].find("record 1: Company has length byte 16"), 0u) << warnings[0];
  EXPECT_TRUE(mailbuild::check_mail(mail, &warnings).empty());
}

// A bare number is taken as the day number itself. From 1 JAN 88, day 32142, to 1 JAN 2000 are 12
// years of 365 days and three leap days, 4383 in all, which gives 36525.
TEST(MailBuild, DatesAndProfile) {
  uint16_t d = 0;
  struct Case {
    const char* text;
    bool ok;
    uint16_t day;
  } cases[] = {{"32142", true, 32142},      {"1988-01-15", true, 32156},
               {"15 JAN 88", true, 32156},  {"15jan1988", true, 32156},
               {"2000-01-01", true, 36525}, {"31 FOO 88", false, 0},
               {"1988-13-01", false, 0},    {"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mailbuild::parse_date(c.text, d), c.ok);
    if (c.ok) {
      // Compared only for a text that was read; what a refused text leaves in d is not tested.
      EXPECT_EQ(d, c.day);
    }
  }
  mailbuild::Profile p;
  p.terminal = 'A';
  p.margin = 7;
  p.page_end = 'S';
  std::string img = mailbuild::profile_image(p);
  ASSERT_EQ(img.size(), 128u);
  EXPECT_EQ(img[0], 'C');
  EXPECT_EQ(img[9], 'A');
  // The date was not set above, so this is the value a new Profile has. Each byte is made unsigned
  // first, as the low byte, 156, would be negative in a signed char and spoil the sum.
  EXPECT_EQ(static_cast<uint8_t>(img[62]) | static_cast<uint8_t>(img[63]) << 8, 32156);
  EXPECT_EQ(img[73], 7);
  EXPECT_EQ(img[78], 'S');
}

TEST(MailBuild, DemoListIsDeterministicSoundAndHoldsItsPlantedPairs) {
  std::vector<mailbuild::Planted> planted;
  auto a = mailbuild::demo_entries(3000, &planted);
  // The second list is made without asking for the planted pairs, which must not change the
  // entries.
  auto b = mailbuild::demo_entries(3000);
  std::vector<std::string> description;
  std::string text = mailbuild::demo_text(3000, planted);
  // Picks out the lines that tell of a pair of records, from after the two leading blanks up to
  // the carriage return.
  for (size_t at = text.find("  records "); at != std::string::npos;
       at = text.find("  records ", at + 1))
    description.push_back(text.substr(at + 2, text.find('\r', at) - at - 2));
  ASSERT_EQ(a.size(), 3000u);
  std::string mail = mailbuild::mail_file_image(a);
  EXPECT_EQ(mailbuild::mail_file_image(b), mail);
  EXPECT_TRUE(mailbuild::check_mail(mail).empty());
  // Without this, a change in the layout of the text could leave the loop below with nothing to
  // check.
  ASSERT_GT(description.size(), 100u);
  // Every "same person at the same address" pair has one zip key; the other kinds keep the
  // six characters of last name that they say they share.
  int checked = 0;
  for (const std::string& line : description) {
    int r1 = 0, r2 = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "records %d and %d", &r1, &r2), 2) << line;
    // Records count from 1 and the header fills the first 256 bytes, so the number times 256 is
    // the offset with nothing taken off.
    const uint8_t* p1 = reinterpret_cast<const uint8_t*>(mail.data()) + r1 * 256;
    const uint8_t* p2 = reinterpret_cast<const uint8_t*>(mail.data()) + r2 * 256;
    if (line.find("same person") != std::string::npos) {
      // Leaves out the first initial, which comes after the 12 characters of ZIP, last name and
      // address.
      EXPECT_EQ(mailbuild::key_text(p1, KeyOn::zip).substr(0, 12),
                mailbuild::key_text(p2, KeyOn::zip).substr(0, 12))
          << line;
      ++checked;
    }
    if (line.find("same last name") != std::string::npos) {
      EXPECT_EQ(mailbuild::unpack_record(p1).last.substr(0, 6),
                mailbuild::unpack_record(p2).last.substr(0, 6))
          << line;
      ++checked;
    }
  }
  // Lines with neither wording are passed over in silence, so the count proves that enough pairs
  // were really compared.
  EXPECT_GT(checked, 50);
}

}  // namespace

namespace {

// In automatic mode, bytes that are not valid UTF-8 are read as Windows-1252, with one note for
// that. The euro has no place in the PC set, becomes a question mark and adds a second note. A
// forced encoding brings no note about the choice, and PC bytes are stored as they are.
TEST(MailBuild, CsvInUtf8Windows1252OrPcCharacters) {
  struct Case {
    const char* name;
    std::string csv_name;
    mailbuild::Encoding encoding;
    std::string stored;
    size_t notes;  // not UTF-8; a character the PC set lacks
  } cases[] = {
      {"UTF-8 letters", "M\xc3\xbcller \xce\xa9", mailbuild::Encoding::automatic, "M\x81ller \xea",
       0},
      {"not UTF-8: Windows-1252, the euro lacking", "M\xfcller \x80",
       mailbuild::Encoding::automatic, "M\x81ller ?", 2},
      {"forced Windows-1252", "Caf\xe9", mailbuild::Encoding::windows1252, "Caf\x82", 0},
      {"forced PC bytes", "M\xc3\xbcller", mailbuild::Encoding::cp437, "M\xc3\xbcller", 0},
      {"a character the PC lacks", "5\xe2\x82\xac", mailbuild::Encoding::automatic, "5?", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> out;
    std::vector<std::string> notes;
    std::string err;
    ASSERT_TRUE(
        mailbuild::entries_from_csv("Last\n" + c.csv_name + "\n", out, err, &notes, c.encoding));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].last, c.stored);
    EXPECT_EQ(notes.size(), c.notes);
  }
  // Every PC character goes out as UTF-8 and comes back as the same byte.
  std::string all;
  // The counter is an int because it has to reach 256 to end the loop.
  for (int b = 128; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = mailbuild::cp437_to_utf8(all);
  EXPECT_TRUE(mailbuild::is_utf8(utf8));
  bool lossy = false;
  EXPECT_EQ(mailbuild::utf8_to_cp437(utf8, &lossy), all);
  EXPECT_FALSE(lossy);
  std::string csv, err;
  Entry e;
  e.last = "M\x81ller";
  ASSERT_TRUE(mailbuild::csv_from_mail(mailbuild::mail_file_image({e}), csv, err));
  EXPECT_NE(csv.find("M\xc3\xbcller,"), std::string::npos);
}

// The demo folder's text files are what textkit's operations are for: capitals only, LF line
// ends with bytes above 127, and one CR LF line per record.
TEST(MailBuild, DemoTextsForTheTextUtility) {
  auto list = mailbuild::demo_entries(3000);
  mailbuild::Files files;
  mailbuild::add_demo_texts(files, list);
  auto bytes_of = [&](const std::string& name) {
    // A name that is not found gives empty bytes, which the size check on ADDRESS.TXT and the
    // search for high bytes in UNIX.TXT both turn into a failure.
    for (auto& f : files)
      if (f.name == name) return f.bytes;
    return std::string();
  };
  std::string address = bytes_of("ADDRESS.TXT"), unix_text = bytes_of("UNIX.TXT"),
              long_text = bytes_of("LONG.TXT");
  ASSERT_GT(address.size(), 5000u);
  EXPECT_EQ(address.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  // The expected first line comes from the list itself, so the text must begin with record 1.
  std::string first_label = list[0].first + " " + list[0].last + "\r\n";
  // toupper takes only values of an unsigned char, so a name byte above 127 must not reach it as a
  // negative number.
  for (char& c : first_label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(address.substr(0, first_label.size()), first_label);
  EXPECT_EQ(unix_text.find('\r'), std::string::npos);
  // Where char is signed, no byte would compare above 127 without the cast.
  EXPECT_TRUE(std::any_of(unix_text.begin(), unix_text.end(),
                          [](char c) { return static_cast<uint8_t>(c) > 127; }));
  // One line end for each of the 3000 entries; the same number of carriage returns is checked
  // below.
  EXPECT_EQ(std::count(long_text.begin(), long_text.end(), '\n'), 3000);
  EXPECT_EQ(long_text.find("\n\n"), std::string::npos);
  EXPECT_EQ(std::count(long_text.begin(), long_text.end(), '\r'), 3000);
}

}  // namespace

// The mail record: unpacking the packed text fields (length bytes, early stops, fields that
// run past the text area or their buffer) and the formatted texts of the listings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/io/maillist.h"
#include "tools/mailtool/mailbuild.h"

namespace {

// A record of the given text area bytes, fixed fields blank.
mail_record raw_record(const std::string& text_area) {
  mail_record r;
  // The zeros matter behind a short text area: a field that starts on them comes out empty, so a
  // test need not spell out all ten fields.
  std::memset(r.rec, 0, sizeof r.rec);
  std::memcpy(r.rec, text_area.data(), std::min<size_t>(text_area.size(), 256));
  // Bytes 200 to 240 are blanked only when the text area ends before them; a longer one keeps what
  // it put there.
  if (text_area.size() <= 200) std::memset(r.rec + 200, ' ', 41);
  return r;
}

// The entry is packed and unpacked again, so the tests see the texts as they come from the
// record's bytes, not from the Entry.
mail_record packed(const mailbuild::Entry& e) {
  mail_record r;
  mailbuild::pack_record(e, r.rec);
  mail_unpack(r);
  return r;
}

// No NUL is written after the text, so the bytes behind it stay. "NY10027    " at 200 fills
// exactly bytes 200 to 210.
void put(mail_record& r, int offset, const char* text) {
  std::memcpy(r.rec + offset, text, std::strlen(text));
}

TEST(MailTextField, LengthBytes) {
  struct Case {
    const char* name;
    std::string area;
    std::string text;
    int next_pos;
  } cases[] = {
      {"40 is empty", "(", "", 1},
      {"41 is one character", ")AB", "A", 2},
      {"SMITH after 45", "-SMITH", "SMITH", 6},
      {"trailing blanks go", "0JONES   ", "JONES", 9},
      {"120 counts as 80, kept to 35", "x" + std::string(90, 'A'), std::string(35, 'A'), 81},
      {"200 counts as 80", "\xc8" + std::string(90, 'B'), std::string(35, 'B'), 81},
      {"below 40 counts as 80 too", std::string("\x05") + "CD" + std::string(1, '\0'), "CD", 3},
      {"a control character stops early",
       "/AB\x01"
       "CDE",
       "AB", 3},
      {"all blanks", "+   ", "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mail_record r = raw_record(c.area);
    char dest[mail_field_size];
    int pos = 0;
    int len = mail_text_field(dest, r.rec, pos);
    EXPECT_EQ(std::string(dest), c.text);
    EXPECT_EQ(len, static_cast<int>(c.text.size()));
    EXPECT_EQ(pos, c.next_pos);
  }
}

// The listings and the export read a text area by one rule: the same fields from the same
// places, the listing keeping the first 35 characters of each and the export every one.
TEST(MailTextField, ListingsAndExportReadTheSameFields) {
  std::string full_fields;
  for (int i = 0; i < 5; ++i) full_fields += "J" + std::string(34, 'a' + i);
  struct Case {
    const char* name;
    std::string area;
  } cases[] = {
      {"below 40 reads as 80 and takes the next length bytes",
       "\x10SMITH,JOHN(" + std::string(90, 'Z') + "-ACME"},
      {"a control character becomes the next length byte",
       "/AB\x01"
       "CDE-SMITH"},
      {"80 characters, then the next field", "x" + std::string(80, 'A') + "-SMITH"},
      {"a City stated past byte 200 is cut there", full_fields + "J" + std::string(24, 'c')},
      {"all zero: ten empty fields", std::string(200, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mail_record r = raw_record(c.area);
    mail_unpack(r);
    mailbuild::Entry e = mailbuild::unpack_record(r.rec);
    const std::string exported[mf_count] = {e.last, e.first,   e.company, e.address1, e.address2,
                                            e.city, e.memo[0], e.memo[1], e.memo[2],  e.memo[3]};
    for (int i = 0; i < mf_count; ++i) {
      std::string listed = exported[i].substr(0, mail_field_size - 1);
      while (!listed.empty() && listed.back() == ' ') listed.pop_back();
      EXPECT_EQ(mail_field_text(r, i), listed) << "field " << i;
    }
  }
  // An 80-character field: the listing keeps 35, the export all of them.
  mail_record r = raw_record("x" + std::string(80, 'A') + "-SMITH");
  EXPECT_EQ(mailbuild::unpack_record(r.rec).last, std::string(80, 'A'));
  EXPECT_EQ(mailbuild::unpack_record(r.rec).first, "SMITH");
}

TEST(MailUnpack, FieldsFollowOneAnother) {
  // SMITH, then the First Name's length byte right after the H.
  mail_record r = raw_record(
      "-SMITH"
      ",JOHN"
      "("
      ".12 Oak"
      "("
      "0NEW YORK"
      "((((");
  mail_unpack(r);
  EXPECT_STREQ(r.last_name, "SMITH");
  EXPECT_STREQ(r.first_name, "JOHN");
  EXPECT_STREQ(r.company, "");
  EXPECT_STREQ(r.address1, "12 Oak");
  EXPECT_STREQ(r.city, "NEW YORK");
  EXPECT_STREQ(r.name_display, "JOHN SMITH");
  EXPECT_EQ(std::memcmp(r.copy, r.rec, 256), 0);
}

TEST(MailUnpack, AllZeroRecordGivesTenEmptyFields) {
  mail_record r;
  std::memset(r.rec, 0, 256);
  // The buffer is filled with x and has no NUL, so a field that mail_unpack failed to set would
  // show.
  std::memset(r.last_name, 'x', sizeof r.last_name);
  mail_unpack(r);
  for (int i = 0; i < mf_count; ++i) EXPECT_STREQ(mail_field_text(r, i), "") << i;
}

TEST(MailUnpack, FieldsRunningPastTheTextAreaAreCutThere) {
  // Five fields of 34 and a sixth that claims 34 more: it would run to byte 210.
  std::string area;
  // 'J' is 74, so each field claims 34 characters and takes 35 bytes. Five of them fill bytes 0 to
  // 174, and the sixth length byte is at 175.
  for (int i = 0; i < 5; ++i) area += "J" + std::string(34, static_cast<char>('a' + i));
  area += "J" + std::string(24, 'f');  // bytes 176-199
  ASSERT_EQ(area.size(), 200u);
  mail_record r = raw_record(area);
  put(r, 200, "NY10027    ");  // fixed fields must not leak into the city
  mail_unpack(r);
  // Only the 24 characters up to byte 199 belong to the city. Nothing is left of the text area for
  // the memos, so they are empty.
  EXPECT_EQ(std::string(r.city), std::string(24, 'f'));
  EXPECT_STREQ(r.memo1, "");
  EXPECT_STREQ(r.memo4, "");
  EXPECT_STREQ(r.state_text, "NY");
}

TEST(MailUnpack, OverlongFieldsStayInTheirBuffersAndKeepLaterFieldsInStep) {
  // A last name of 50 characters (length byte 90) followed by a first name.
  mail_record r = raw_record("Z" + std::string(50, 'L') + ",JOHN");
  mail_unpack(r);
  // The name is cut to 35 characters, but the position still moves over all 50. Otherwise the
  // first name's length byte would be looked for among the L's.
  EXPECT_EQ(std::string(r.last_name), std::string(35, 'L'));
  EXPECT_STREQ(r.first_name, "JOHN");
  EXPECT_EQ(std::string(r.name_display), "JOHN " + std::string(35, 'L'));
}

TEST(MailFormat, PhoneNumbers) {
  struct Case {
    const char* area;
    const char* exch;
    const char* num;
    const char* text;
  } cases[] = {
      {"212", "555", "1234", "(212)555-1234"},
      {"   ", "555", "1234", "   /555-1234"},
      {"   ", "   ", "1234", "      1234"},
      {"212", "   ", "1234", "212   1234"},
      {"2\0"
       "2",
       "555", "1234", "(  2)555-1234"},  // a NUL ends a field early
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t rec[256];
    std::memset(rec, ' ', sizeof rec);
    std::memcpy(rec, c.area, 3);
    std::memcpy(rec + 3, c.exch, 3);
    std::memcpy(rec + 6, c.num, 4);
    char out[14];
    mail_phone_format(out, rec, rec + 3, rec + 6);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(MailFormat, ZipStateAndCityLine) {
  struct Case {
    const char* name;
    uint8_t zip_style;
    const char* city;
    const char* state_and_zip;  // bytes 200-210
    const char* zip_text;
    const char* city_line;
    const char* copy_ext;  // bytes 207-210 of the copy afterwards
  } cases[] = {
      {"ZIP with extension", 0, "NEW YORK", "NY100271234", "10027-1234", "NEW YORK, NY 10027-1234",
       "1234"},
      {"extension of blanks", 0, "NEW YORK", "NY10027    ", "10027", "NEW YORK, NY 10027", "    "},
      {"extension not a digit is blanked in the copy", 0, "NEW YORK", "NY10027ABCD", "10027",
       "NEW YORK, NY 10027", "    "},
      {"state of blanks: a space separates", 0, "NEW YORK", "  10027    ", "10027",
       "NEW YORK     10027", "    "},
      {"empty city: a space separates", 0, "", "NY10027    ", "10027", "  NY 10027", "    "},
      {"foreign postal code", 2, "LONDON", "  SW1A 1AA ", "SW1A 1AA ", "LONDON     SW1A 1AA ",
       "1AA "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mail_reset();
    mail_ctx.zip_style = c.zip_style;
    mailbuild::Entry e;
    e.last = "DOE";
    e.city = c.city;
    mail_record r;
    mailbuild::pack_record(e, r.rec);
    put(r, 200, c.state_and_zip);
    mail_unpack(r);
    EXPECT_STREQ(r.zip_text, c.zip_text);
    EXPECT_STREQ(r.city_line, c.city_line);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.copy + 207), 4), c.copy_ext);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.rec + 200), 11),
              c.state_and_zip);  // the record itself stays
  }
  mail_reset();
}

TEST(MailFormat, NamesSelectionAndPhoneLine) {
  mailbuild::Entry e;
  e.last = "ACME";
  e.memo[0] = "Catalog request";
  e.phone = "212-555-1234";
  e.fax = "555-9876";
  e.select = "VIP";
  e.state = "NY";
  e.zip = "10027";
  mail_record r = packed(e);
  EXPECT_STREQ(r.name_display, "ACME");  // no first name: the last name alone
  // The select text keeps its four characters, so VIP ends in a blank.
  EXPECT_STREQ(r.select_text, "VIP ");
  EXPECT_STREQ(r.phone_text, "(212)555-1234");
  EXPECT_STREQ(r.fax_text, "   /555-9876");
  // state_zip starts with a comma although this entry has no city; the space used for an empty
  // city in the test above belongs to city_line.
  EXPECT_STREQ(r.state_zip, ", NY 10027");
  EXPECT_STREQ(r.phone_line, "(212)555-1234   VIP   Catalog request");
  EXPECT_FALSE(mail_deleted(r.rec));
  e.deleted = true;
  EXPECT_TRUE(mail_deleted(packed(e).rec));
}

// A record with every text of a listing filled in.
mailbuild::Entry filled_entry() {
  mailbuild::Entry e;
  e.last = "SMITH";
  e.first = "JOHN";
  e.company = "ACME TOOLS";
  e.address1 = "12 ELM ST";
  e.address2 = "APT 5";
  e.city = "BOSTON";
  e.state = "MA";
  e.zip = "02134-5678";
  e.phone = "617-555-1234";
  e.fax = "617-555-9999";
  e.select = "VIP";
  e.memo[0] = "Catalog request";
  return e;
}

// A pass that shows no composed text unpacks without them; every other text must come out as
// the full unpack makes it.
TEST(MailUnpack, WithoutComposingBuildsAllButTheComposedTexts) {
  mailbuild::Entry e = filled_entry();
  mail_record full = packed(e);
  mail_record lean;
  mailbuild::pack_record(e, lean.rec);
  for (char* t : {lean.name_display, lean.state_zip, lean.city_line, lean.phone_line})
    std::strcpy(t, "old");
  mail_unpack(lean, unpack_fields);
  EXPECT_EQ(std::memcmp(lean.copy, full.copy, sizeof full.copy), 0);
  for (int i = 0; i < mf_count; ++i)
    EXPECT_STREQ(mail_field_text(lean, i), mail_field_text(full, i)) << i;
  EXPECT_STREQ(lean.state_text, full.state_text);
  EXPECT_STREQ(lean.zip_text, "02134-5678");
  EXPECT_STREQ(lean.zip_text, full.zip_text);
  EXPECT_STREQ(lean.phone_text, full.phone_text);
  EXPECT_STREQ(lean.fax_text, full.fax_text);
  EXPECT_STREQ(lean.select_text, full.select_text);
  for (const char* t : {lean.name_display, lean.state_zip, lean.city_line, lean.phone_line})
    EXPECT_STREQ(t, "old");
}

// A pass that compares names, company and address unpacks only those and the ZIP text; the
// texts after them stay as they were until the record is shown.
TEST(MailUnpack, LeadingTextsAloneLeaveTheRestAsTheyWere) {
  mailbuild::Entry e = filled_entry();
  mail_record full = packed(e);
  mail_record lean;
  mailbuild::pack_record(e, lean.rec);
  for (char* t : {lean.address2, lean.city, lean.state_text, lean.phone_text, lean.select_text})
    std::strcpy(t, "x");
  mail_unpack(lean, unpack_leading);
  EXPECT_EQ(std::memcmp(lean.copy, full.copy, sizeof full.copy), 0);
  for (int i = mf_last; i <= mf_address1; ++i)
    EXPECT_STREQ(mail_field_text(lean, i), mail_field_text(full, i)) << i;
  EXPECT_STREQ(lean.zip_text, "02134-5678");
  for (const char* t :
       {lean.address2, lean.city, lean.state_text, lean.phone_text, lean.select_text})
    EXPECT_STREQ(t, "x");
}

// A pass on the Last Name alone unpacks nothing else, not even the ZIP text.
TEST(MailUnpack, LastNameAloneLeavesEveryOtherTextAsItWas) {
  mailbuild::Entry e = filled_entry();
  mail_record full = packed(e);
  mail_record lean;
  mailbuild::pack_record(e, lean.rec);
  for (int i = mf_first; i < mf_count; ++i) std::strcpy(mail_field_text(lean, i), "x");
  std::strcpy(lean.zip_text, "x");
  mail_unpack(lean, unpack_last);
  EXPECT_EQ(std::memcmp(lean.copy, full.copy, sizeof full.copy), 0);
  EXPECT_STREQ(lean.last_name, full.last_name);
  for (int i = mf_first; i < mf_count; ++i) EXPECT_STREQ(mail_field_text(lean, i), "x") << i;
  EXPECT_STREQ(lean.zip_text, "x");
}

TEST(MailBlank, EmptiesTheListedTextsAndBlanksTheFixedFields) {
  mailbuild::Entry e;
  e.last = "SMITH";
  e.first = "JOHN";
  e.city = "BOSTON";
  e.state = "MA";
  e.zip = "02134";
  e.phone = "617-555-1234";
  e.fax = "617-555-9999";
  mail_record r = packed(e);
  // The record is saved before blanking, to show which bytes mail_blank leaves alone.
  uint8_t before[256];
  std::memcpy(before, r.rec, 256);
  mail_blank(r);
  for (const char* t : {r.last_name, r.first_name, r.city, r.name_display, r.zip_text, r.city_line,
                        r.phone_text, r.select_text, r.phone_line, r.state_text})
    EXPECT_STREQ(t, "");
  // Only bytes 200 to 224 become blanks. The packed names in bytes 0 to 199 and the bytes from 225
  // on stay, so the emptied texts no longer match the record.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.rec + 200), 25), std::string(25, ' '));
  EXPECT_EQ(std::memcmp(r.rec + 225, before + 225, 31), 0);
  EXPECT_EQ(std::memcmp(r.rec, before, 200), 0);
}

}  // namespace

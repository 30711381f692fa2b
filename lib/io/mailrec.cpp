// The 256-byte mail record: unpacking the ten packed text fields and building the texts the
// listings show (name, state and ZIP, city line, phone and fax numbers, selection code).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lib/io/maillist.h"
#include "pc/bytes.h"

namespace {

using Text = mail_text_out;

void build_zip(mail_record& r) {
  mail_zip_format(r.zip_text, sizeof r.zip_text, r.copy, mail_ctx.zip_style);
}

// Reads state_text and zip_text, so build those first. The comma needs both a city and a state
// that starts with a letter: "Austin" and "TX" begin the line "Austin, TX ", while a blank state
// gives "Austin" and two blanks.
void build_city_line(mail_record& r) {
  char sep = (pc::ascii_is_letter(r.copy[mo_state]) && r.city[0] != '\0') ? ',' : ' ';
  Text(r.city_line, sizeof r.city_line)
      .str(r.city)
      .ch(sep)
      .ch(' ')
      .str(r.state_text)
      .ch(' ')
      .str(r.zip_text);
}

}  // namespace

char* mail_field_text(mail_record& r, int i) {
  using field = char(mail_record::*)[mail_field_size];
  // Indexed by the mf_ numbers, so the order here must stay that of mf_last to mf_memo4; an index
  // outside the table yields nullptr.
  static constexpr field fields[mf_count] = {&mail_record::last_name, &mail_record::first_name,
                                             &mail_record::company,   &mail_record::address1,
                                             &mail_record::address2,  &mail_record::city,
                                             &mail_record::memo1,     &mail_record::memo2,
                                             &mail_record::memo3,     &mail_record::memo4};
  return (i >= 0 && i < mf_count) ? r.*fields[i] : nullptr;
}

namespace {

// The texts of the fixed fields: state, ZIP, phone and fax numbers, Selection Code.
void format_fixed(mail_record& r) {
  const uint8_t* c = r.copy;
  Text(r.state_text, sizeof r.state_text).fixed(c + mo_state, 2);
  build_zip(r);
  mail_phone_format(r.phone_text, c + mo_phone_area, c + mo_phone_exch, c + mo_phone_num);
  Text(r.select_text, sizeof r.select_text).fixed(c + mo_select, 4, true);
  mail_phone_format(r.fax_text, c + mo_fax_area, c + mo_fax_exch, c + mo_fax_num);
}

// The texts the listings compose of the others.
void compose(mail_record& r) {
  Text(r.state_zip, sizeof r.state_zip).str(", ").str(r.state_text).ch(' ').str(r.zip_text);
  build_city_line(r);
  Text line(r.phone_line, sizeof r.phone_line);  // "%-14s  %s  %s"
  // phone_text holds at most 13 characters and its NUL, so the padding is at least one blank; an
  // 8-character number gets 6.
  line.str(r.phone_text).pad(14 - static_cast<int>(std::strlen(r.phone_text)));
  line.str("  ").str(r.select_text).str("  ").str(r.memo1);
}

}  // namespace

// Works from r.copy, so a change made in r.rec shows only after mail_unpack has copied it. The
// fixed texts come first because compose joins them.
void mail_format(mail_record& r) {
  format_fixed(r);
  compose(r);
}

void mail_unpack(mail_record& r, mail_unpacking how) {
  std::memcpy(r.copy, r.rec, mail_rec_size);
  int pos = 0;
  // The fields are packed one after another and pos carries the place from each to the next, so a
  // shorter pass can only stop early, never skip a field. The mf_ number of the last field wanted,
  // plus one, is the count.
  int fields = how == unpack_last      ? mf_last + 1
               : how == unpack_leading ? mf_address1 + 1
                                       : mf_count;
  for (int i = 0; i < fields; ++i) mail_text_field(mail_field_text(r, i), r.copy, pos);
  if (how == unpack_last) return;
  if (how == unpack_leading) {
    build_zip(r);
    return;
  }
  format_fixed(r);
  if (how != unpack_all) return;
  Text name(r.name_display, sizeof r.name_display);
  if (r.first_name[0] != '\0') name.str(r.first_name).ch(' ');
  name.str(r.last_name);
  compose(r);
}

// Leaves r.copy, address2, memo2 to memo4 and fax_text alone, and the packed text before byte 200
// of r.rec too: a later mail_unpack brings the old names back.
void mail_blank(mail_record& r) {
  char* texts[] = {r.last_name, r.first_name,   r.company,     r.address1,  r.city,
                   r.memo1,     r.name_display, r.state_text,  r.zip_text,  r.state_zip,
                   r.city_line, r.phone_text,   r.select_text, r.phone_line};
  for (char* t : texts) t[0] = '\0';
  std::memset(r.rec + mo_state, ' ', 25);  // bytes 200-224
}

bool mail_deleted(const uint8_t* rec) { return rec[mo_select] == '#'; }

// The 256-byte mail record as it lies in a mail file: the offsets and widths of its fields, the
// packed text area and its one reading rule, and the check of a stored text area. Pure: bytes
// in, values out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int mail_rec_size = 256;
constexpr int mail_text_area = 200;  // the ten packed text fields live in bytes 0-199
constexpr int mail_field_size = 36;  // an unpacked text field of the library, NUL included
constexpr int mail_field_max = 34;   // characters a field may hold (City: 18)
constexpr int mail_city_max = 18;
constexpr int mail_length_bias = 40;  // a length byte is 40 + the number of characters
constexpr int mail_length_max = 80;   // the most characters a length byte gives
constexpr int mail_header_zip_style =
    63;  // byte of the mail file's record 0; 2 = foreign postal codes

// Offsets of the fixed fields of a mail record.
enum mail_offset : int {
  mo_state = 200,       // 2
  mo_zip = 202,         // 5 (foreign postal codes: 9, to 210)
  mo_zip_ext = 207,     // 4
  mo_phone_area = 211,  // 3
  mo_phone_exch = 214,  // 3
  mo_phone_num = 217,   // 4
  mo_fax_area = 221,    // 3
  mo_fax_exch = 224,    // 3
  mo_fax_num = 227,     // 4
  mo_gender = 231,      // 1
  mo_country = 232,     // 3
  mo_title = 235,       // 2
  mo_select = 237,      // 4; a first "#" marks the record deleted
  mo_fixed_end = 241,   // the fixed text fields end here (bytes 241-249 are carried, not read)
  mo_date = 250,        // word: day number, 0 for none
};

// Widths of the fixed fields in bytes (a phone or fax number is area, exchange and number).
constexpr int mail_state_width = 2, mail_zip_width = 9, mail_phone_width = 10,
              mail_gender_width = 1, mail_country_width = 3, mail_title_width = 2,
              mail_select_width = 4;

// Order of the ten packed text fields.
enum mail_field : int {
  mf_last,
  mf_first,
  mf_company,
  mf_address1,
  mf_address2,
  mf_city,
  mf_memo1,
  mf_memo2,
  mf_memo3,
  mf_memo4,
  mf_count
};

// Where one packed text field lies, by the stored length rule: the length byte less 40 as an
// 8-bit unsigned value, at most 80 (a byte below 40 therefore reads as 80), the characters
// stopping early at the first one below 32 and at the end of the text area.
struct mail_text_span {
  int start = 0;   // first character
  int length = 0;  // characters read
  int next = 0;    // the following field's length byte: just behind the characters read
};

// The characters a length byte states: the byte less 40 as an 8-bit unsigned value, at most 80.
inline int mail_stated_length(uint8_t length_byte) {
  int count = static_cast<uint8_t>(length_byte - mail_length_bias);
  return count < mail_length_max ? count : mail_length_max;
}

// The span of the field whose length byte is at pos in the text area (200 bytes). At or past
// the end of the area (or before it) the field is empty and next stays pos.
mail_text_span mail_text_locate(const uint8_t* area, int pos);

// Reads one packed text field at pos into dest (mail_field_size bytes): the span's first 35
// characters, NUL-terminated, trailing blanks removed; pos moves to the span's next. Returns
// the length of dest.
int mail_text_field(char* dest, const uint8_t* area, int& pos);

// Stores a text field of n characters (n at most 80, all 32 or above) at pos: the length byte
// 40 + n and the characters. The caller keeps pos + 1 + n within the text area. Returns the
// position of the next length byte.
int mail_text_put(uint8_t* area, int pos, const char* text, int n);

// What the check of a stored text area finds, field by field.
enum class mail_text_finding_kind {
  fields_lost,        // the fields from this one on start at or past byte 200 and read empty
  short_length_byte,  // a length byte below 40: it reads as up to 80 characters (a warning)
  too_long,           // more characters than the field may hold (value: the count)
  past_area,          // the stated length runs past byte 200
  control_character,  // a character below 32 inside the stated length
};
struct mail_text_finding {
  mail_text_finding_kind kind;
  int field;      // mf_last ... mf_memo4
  int value = 0;  // the length byte (short_length_byte) or the character count (too_long)
};

// Every finding of the text area of a record, in field order. A field whose stated length
// cannot be trusted (past the area, a control character inside it) ends the check: the fields
// after it cannot be located.
std::vector<mail_text_finding> mail_text_check(const uint8_t* area);

// Day numbers and date texts: the day number of a year, month and day, the "15 JAN 88" form,
// and the reading of typed dates with their short and numeric forms.
#include "lib/format/day_numbers.h"

#include <cstdio>
#include <cstring>

#include "pc/bytes.h"

namespace {

constexpr uint8_t month_days[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};
constexpr char month_names[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

int leap_of(int y) { return y % 4 == 0 ? 1 : 0; }
// Leap years among the offsets 1 to y - 1.
int leap_days(int y) { return y / 4 - leap_of(y); }

// The number at the start of text as a standard string-to-integer conversion reads it
// (leading white space and a sign allowed), held to a range that no date reaches.
int read_number(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  int sign = 1;
  if (*text == '+' || *text == '-') sign = *text++ == '-' ? -1 : 1;
  int value = 0;
  for (; pc::ascii_is_digit(*text); ++text) {
    if (value < 100000) value = value * 10 + (*text - '0');
  }
  return sign * value;
}

// The month of the last three characters of work (length len), 1 to 12, or 0 when unknown.
int month_of_name(const char* work, size_t len) {
  return len < 3 ? 0 : dt_month_of_name(work + len - 3);
}

// The work text of a typed entry: the entry itself, or for one or two characters today's
// date text with its first two characters replaced (one character counts as a leading zero).
void work_text(const char* text, size_t typed, const char* today_text, char* work) {
  if (typed > 2) {
    std::memcpy(work, text, typed);
    return;
  }
  std::memcpy(work, today_text, strnlen(today_text, 14));
  work[0] = typed == 2 ? text[0] : '0';
  work[1] = typed == 2 ? text[1] : text[0];
}

// A year written in full at the end of the text (exactly four digits, 1901 to 2079), as
// dt_format writes the years after 1999; 0 when the text does not end in one. Without it the
// date text of such a year would not read back, nor a short entry completed from it.
int four_digit_year(const char* work, size_t len) {
  size_t run = 0;
  while (run < len && pc::ascii_is_digit(work[len - 1 - run])) ++run;
  if (run != 4) return 0;
  int year = read_number(work + len - 4);
  return year >= 1901 && year <= 2079 ? year : 0;
}

}  // namespace

uint16_t dt_day_number(int y, int m, int d) {
  if (m < 0) m = 0;
  if (m > 13) m = 13;
  int leap = leap_of(y);
  int before = 0;
  for (int k = 0; k < m; ++k) before += month_days[leap][k];  // month 13: the whole year
  return static_cast<uint16_t>(365 * y + leap_days(y) + before + d);
}

char* dt_format(uint16_t day, char* buf) {
  int y = day / 365;
  int16_t r = static_cast<int16_t>(day - (365 * y + leap_days(y)));
  while (r <= 0 && y > 0) {
    --y;
    r = static_cast<int16_t>(day - (365 * y + leap_days(y)));
  }
  int leap = leap_of(y);
  int k = 1;
  while (r > month_days[leap][k] && k < 12) {
    r = static_cast<int16_t>(r - month_days[leap][k]);
    ++k;
  }
  int shown = y <= 99 ? y : y + 1900;
  char text[32];
  std::snprintf(text, sizeof text, "%d %.3s %d", r, month_names + 3 * (k - 1), shown);
  size_t n = strnlen(text, 11);  // "31 DEC 2079" is the longest date text
  std::memcpy(buf, text, n);
  buf[n] = '\0';
  return buf;
}

int dt_month_of_name(const char* name) {
  char upper[3];
  for (int i = 0; i < 3; ++i) upper[i] = pc::ascii_upper(name[i]);
  for (int m = 0; m < 12; ++m) {
    if (std::memcmp(upper, month_names + 3 * m, 3) == 0) return m + 1;
  }
  return 0;
}

uint16_t dt_parse_from(const char* text, const char* today_text) {
  size_t typed = strnlen(text, 14);
  if (typed == 0) return dt_bad_date;
  char work[15] = {};
  work_text(text, typed, today_text, work);
  size_t len = strnlen(work, 14);

  size_t year_at = len >= 2 ? len - 2 : 0;
  int y = read_number(work + year_at);
  if (y == 0) y = 88;
  if (int full = four_digit_year(work, len); full != 0) {
    y = full - 1900;
    year_at = len - 4;
  }
  len = year_at;
  while (len > 0 && (work[len - 1] == ' ' || work[len - 1] == '/' || work[len - 1] == '-')) --len;
  work[len] = '\0';

  int m, d;
  if (len > 0 && pc::ascii_is_letter(work[len - 1])) {
    m = month_of_name(work, len);
    d = read_number(text);
    if (m == 0 || d < 1 || d > 31) return dt_bad_date;
  } else {
    size_t digits =
        len > 0 && pc::ascii_is_digit(work[len - 1]) && len > 1 && pc::ascii_is_digit(work[len - 2])
            ? 2
            : 1;
    if (digits > len) digits = len;
    d = read_number(work + len - digits);
    work[len - digits] = '\0';
    m = read_number(work);
    if (m < 0 || m > 13) return dt_bad_date;
  }
  return dt_day_number(y, m, d);
}

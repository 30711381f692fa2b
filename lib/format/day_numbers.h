// Dates as day numbers: an unsigned 16-bit count of days (1 January 1988 is 32142, 0 no date),
// their text "15 JAN 88", and the reading of a typed date. Pure: bytes in, values out.
#pragma once
#include <cstddef>
#include <cstdint>

// The error result of dt_parse_from.
constexpr uint16_t dt_bad_date = 0xFFFF;

// Day number of year offset y (88 for 1988; every offset divisible by 4 a leap year), month m
// (0 acts as January, 13 as January of the next year) and day d, modulo 65536. A day past the
// end of its month runs on into the next.
uint16_t dt_day_number(int y, int m, int d);

// Writes the date text of a day number ("%d %.3s %d", years after 1999 in four digits) into buf,
// which holds at least 12 bytes; returns buf.
char* dt_format(uint16_t day, char* buf);

// The month, 1 to 12, of a three-letter name (case ignored), or 0 when it names none.
int dt_month_of_name(const char* name);

// Reads a typed date of at most 14 characters: "15 JAN 88", "15-jan-88", "15JAN88", "01/15/88",
// "1-15-88", or a one- or two-character day completed from today_text (a date text). A missing
// or 00 year is 1988; a year written in four digits (1901 to 2079, "1 JAN 2000") is read whole.
// Returns the day number, or dt_bad_date for a day outside 1 to 31 with a month name, an
// unknown month name, a numeric month above 13, or an empty entry.
uint16_t dt_parse_from(const char* text, const char* today_text);

// Dates as the programs read them: the day numbers and date texts of lib/format, and the reading
// of a typed date whose short forms are completed from the shared date text prof.sys_date_text.
#pragma once
#include "lib/io/io_layer.h"

#include <cstdint>

#include "lib/format/day_numbers.h"

// Reads a typed date as dt_parse_from does, a one- or two-character day completed from
// prof.sys_date_text. Returns the day number or dt_bad_date.
uint16_t dt_parse(const char* text);

// The reading of a typed date against the shared date text.
#include "lib/io/dates.h"

#include "lib/io/profile.h"

uint16_t dt_parse(const char* text) { return dt_parse_from(text, prof.sys_date_text); }

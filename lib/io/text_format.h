// printf-style formatting into a fixed buffer, the one form behind the library's formatted
// output (console, printer, message boxes).
#pragma once
#include "lib/io/io_layer.h"

#include <cstdarg>
#include <cstddef>

// Formats into buf (size bytes with the NUL, size at least 1), cutting what does not fit.
// Returns the length kept. On a format error buf is left empty and the result is 0.
int text_vformat(char* buf, size_t size, const char* format, va_list args);

// Console output: bytes through the BIOS teletype of the video state's page, formatted output
// through a buffer, cursor addressing by the profile's terminal kind, and line drawing.
#include "lib/screen/console.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/io/profile.h"
#include "lib/io/text_format.h"
#include "lib/screen/video.h"
#include "pc/video.h"

namespace {

void (*text_output)(int c) = nullptr;

void text_putc(int c) {
  if (text_output) {
    text_output(c);
  } else {
    con_putc(c);
  }
}

constexpr char esc = 27;
constexpr int addressing_max = 16;  // the terminal field of the profile

// The custom terminal's addressing sequence with row - 1 and column - 1 added at their
// positions (8-bit additions); a damaged profile is held to the sequence's 16 bytes.
void locate_custom(int col, int row) {
  uint8_t work[20] = {};
  int length =
      prof.profile.addr_length < addressing_max ? prof.profile.addr_length : addressing_max;
  std::memcpy(work, prof.profile.terminal, static_cast<size_t>(length));
  if (prof.profile.row_pos < length)
    work[prof.profile.row_pos] = static_cast<uint8_t>(work[prof.profile.row_pos] + row - 1);
  if (prof.profile.col_pos < length)
    work[prof.profile.col_pos] = static_cast<uint8_t>(work[prof.profile.col_pos] + col - 1);
  for (int i = 0; i < length; ++i) con_putc(work[i]);
}

}  // namespace

void con_putc(int c) {
  uint8_t byte = static_cast<uint8_t>(c);
  if (byte == '\n') pc::bios_teletype(vid.page, '\r');
  pc::bios_teletype(vid.page, byte);
}

void con_puts(const char* text) {
  if (text_output) {
    while (*text) text_output(static_cast<uint8_t>(*text++));
    return;
  }
  // A line at a time to the teletype, which then tells the screen change once for it.
  while (*text) {
    const char* end = text;
    while (*end && *end != '\n') ++end;
    pc::bios_teletype_text(vid.page, reinterpret_cast<const uint8_t*>(text),
                           static_cast<size_t>(end - text));
    text = end;
    if (*text == '\n') con_putc(*text++);
  }
}

int con_printf(const char* format, ...) {
  char buf[256];
  va_list args;
  va_start(args, format);
  int n = text_vformat(buf, sizeof buf, format, args);
  va_end(args);
  con_puts(buf);
  return n;
}

void con_locate(int col, int row) {
  switch (prof_terminal_kind()) {
    case 'I':
      pc::bios_set_cursor(0, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(col - 1));
      break;
    case 'H': con_printf("%c&a%02dc%02dY", esc, col, row); break;
    case 'A':
    case 'W': con_printf("%c[%d;%dH", esc, row, col); break;
    default: locate_custom(col, row); break;
  }
}

void con_repeat(int c, int count) {
  if (prof_terminal_kind() == 'I' && (c == '=' || c == '-')) c = 196;
  for (int i = 0; i < count; ++i) text_putc(c);
}

void con_set_text_output(void (*out)(int c)) { text_output = out; }

// INT 21h console input: the byte stream DOS makes of BIOS key words (an extended key is a 0
// followed by its scan code), the Ctrl-C checks of 01h and 08h, and buffered line input.
#include "pc/dos.h"
#include "pc/internal/dos_internal.h"
#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc {
namespace {

constexpr uint8_t ctrl_c = 3;
constexpr uint8_t backspace = 8;
constexpr uint8_t enter = 13;
constexpr uint8_t escape = 27;

int pending = -1;  // the scan code owed after an extended key's 0, or -1

bool extended(uint16_t word) {
  uint8_t ch = word & 0xFF;
  return ch == 0 || (ch == 0xE0 && (word >> 8) != 0);
}

uint8_t byte_of_word(uint16_t word) {
  if (!extended(word)) return word & 0xFF;
  pending = word >> 8;
  return 0;
}

uint8_t next_byte() {
  if (pending >= 0) {
    uint8_t b = static_cast<uint8_t>(pending);
    pending = -1;
    return b;
  }
  return byte_of_word(bios_key_read());
}

void echo(const char* text) {
  for (; *text; ++text) dos_direct_output(static_cast<uint8_t>(*text));
}

// DOS answers a Ctrl-C at a checking input with ^C and a new line, then ends the program.
uint8_t checked(uint8_t b) {
  if (b == ctrl_c) {
    echo("^C\r\n");
    dos_terminate(3);
  }
  return b;
}

}  // namespace

void console_reset() { pending = -1; }

uint8_t dos_getch() { return next_byte(); }

uint8_t dos_getch_checked() { return checked(next_byte()); }

uint8_t dos_getch_echo() {
  uint8_t b = checked(next_byte());
  dos_direct_output(b);
  return b;
}

bool dos_direct_input(uint8_t& ch) {
  if (pending < 0) {
    uint16_t word = 0;
    if (!bios_key_peek(word)) return false;
  }
  ch = next_byte();
  return true;
}

void dos_direct_output(uint8_t ch) { bios_teletype(video_active_page(), ch); }

bool dos_key_ready() {
  uint16_t word = 0;
  return pending >= 0 || bios_key_peek(word);
}

// Line input shows a control character as ^ and a letter, as DOS does, so that a typed ESC
// is never taken for the start of a terminal sequence.
static void echo_typed(uint8_t b) {
  if (b < 32) {
    dos_direct_output('^');
    dos_direct_output(static_cast<uint8_t>(b + 64));
  } else {
    dos_direct_output(b);
  }
}

static void erase_typed(uint8_t b) { echo(b < 32 ? "\b\b  \b\b" : "\b \b"); }

int dos_read_line(char* buf, int max) {
  if (max <= 0) return 0;
  int len = 0;
  for (;;) {
    uint8_t b = checked(next_byte());
    if (b == 0) {  // an extended key has no place in a typed line; drop its scan code too
      next_byte();
      continue;
    }
    if (b == enter) break;
    if (b == backspace) {
      if (len > 0) erase_typed(static_cast<uint8_t>(buf[--len]));
      continue;
    }
    if (b == escape) {  // DOS drops the line typed so far and starts again on a new line
      echo("\\\r\n");
      len = 0;
      continue;
    }
    if (len >= max - 1) {
      dos_direct_output(7);
      continue;
    }
    buf[len++] = static_cast<char>(b);
    echo_typed(b);
  }
  buf[len] = '\0';
  echo("\r\n");
  return len;
}

}  // namespace pc

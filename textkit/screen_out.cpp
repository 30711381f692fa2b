// The screen stream of UNCAPS: whole buffers to the teletype, cut to what can still show.
#include "textkit/screen_out.h"

#include <cstring>

#include "lib/screen/video.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace {

constexpr int rows = 25, cols = 80;
// Line feeds after the cut that scroll everything before it off the screen, from any cursor
// row: 24 to reach the bottom row, then 25 scrolls.
constexpr int line_feeds_needed = 2 * rows - 1;

// Every cell of the page has the one attribute: the blank rows a scroll brings in then look
// the same whatever text came before them.
bool attributes_uniform() {
  const uint8_t* cells = pc::mem(vid_segment(), 0);
  for (int i = 1; i < rows * cols; ++i)
    if (cells[2 * i + 1] != cells[1]) return false;
  return true;
}

// Bytes whose effect on the screen outlives a scroll: the bell, backspace and the start of a
// terminal sequence.
bool has_lasting_bytes(const uint8_t* text, uint32_t count) {
  return std::memchr(text, 7, count) || std::memchr(text, 8, count) || std::memchr(text, 27, count);
}

// Where to start so that what is left ends the screen as the whole text would: just after a
// CR LF (the cursor is then at column 0 whatever came before) with enough line feeds after it.
uint32_t visible_start(const uint8_t* text, uint32_t count) {
  int feeds = 0;
  for (uint32_t i = count; i > 1; --i) {
    if (text[i - 1] != '\n') continue;
    if (feeds >= line_feeds_needed && text[i - 2] == '\r') return i;
    ++feeds;
  }
  return 0;
}

}  // namespace

void screen_out::flush() {
  uint32_t from = 0;
  bool lasting = has_lasting_bytes(buf, len);
  if (!lasting && !escape_seen && attributes_uniform()) from = visible_start(buf, len);
  escape_seen = std::memchr(buf, 27, len) != nullptr;
  pc::bios_teletype_text(vid_state.page, buf + from, len - from);
  len = 0;
}

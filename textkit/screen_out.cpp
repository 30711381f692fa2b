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
// line end that leaves the cursor at column 0 whatever came before it (a CR LF, or any LF
// before it is made CR LF), with enough line feeds after it.
uint32_t visible_start(const uint8_t* text, uint32_t count, bool lf_is_line_end) {
  int feeds = 0;
  for (uint32_t i = count; i > 1; --i) {
    if (text[i - 1] != '\n') continue;
    if (feeds >= line_feeds_needed && (lf_is_line_end || text[i - 2] == '\r')) return i;
    ++feeds;
  }
  return 0;
}

bool may_cut(bool escape_seen, const uint8_t* text, uint32_t count) {
  return !escape_seen && !has_lasting_bytes(text, count) && attributes_uniform();
}

}  // namespace

void screen_out::write(const uint8_t* text, uint32_t count) {
  uint32_t from = 0;
  if (count > size / 4) {
    flush();
    if (may_cut(escape_seen, text, count)) from = visible_start(text, count, true);
  }
  for (uint32_t i = from; i < count; ++i) put(text[i]);
}

void screen_out::flush() {
  uint32_t from = 0;
  if (may_cut(escape_seen, buf, len)) from = visible_start(buf, len, false);
  escape_seen = std::memchr(buf, 27, len) != nullptr;
  pc::bios_teletype_text(vid.page, buf + from, len - from);
  len = 0;
}

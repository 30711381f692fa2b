// INT 16h: the BIOS buffer of key words, filled from the backend when a program asks for a key.
#include "pc/keyboard.h"

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/host/internal/screen_record.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr int buffer_words = 16;

uint16_t words[buffer_words];
int head = 0;  // oldest word
int count = 0;

uint16_t take() {
  uint16_t word = words[head];
  head = (head + 1) % buffer_words;
  --count;
  return word;
}

}  // namespace

uint16_t bios_key_read() {
  screen_record_wait();
  if (count > 0) return take();
  uint16_t word = 0;
  if (!backend().wait_key(word)) dos_terminate(3);
  return word;
}

bool bios_key_peek(uint16_t& word) {
  if (count == 0) {
    uint16_t polled = 0;
    if (!backend().poll_key(polled)) return false;
    key_buffer_push(polled);
  }
  word = words[head];
  return true;
}

void key_buffer_push(uint16_t word) {
  if (count == buffer_words) {
    backend().bell();
    return;
  }
  words[(head + count) % buffer_words] = word;
  ++count;
}

void key_buffer_clear() {
  head = 0;
  count = 0;
}

int key_buffer_count() { return count; }

}  // namespace pc

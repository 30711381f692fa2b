// INT 16h: the BIOS keyboard buffer of key words (scan code high byte, character low byte).
// The host backend fills it; the program drains it.
#pragma once
#include <cstdint>

namespace pc {

// AH=00h: waits for a key and takes it. When the backend's input has ended (headless), the
// program ends as Ctrl-C ends it, with status 3.
uint16_t bios_key_read();
// AH=01h: the waiting key word, without taking it; false when none is waiting.
bool bios_key_peek(uint16_t& word);

// For backends and tests: put a key word at the end of the buffer (16 words, as the BIOS keeps;
// a full buffer sounds the bell and drops the key).
void key_buffer_push(uint16_t word);
void key_buffer_clear();
int key_buffer_count();

}  // namespace pc

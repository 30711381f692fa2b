// Fuzz target: any bytes a terminal or a script may send, through the key decoder in both of
// its modes, then as keys into the field editor and the key reader of a running program.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "lib/io/keyboard.h"
#include "lib/screen/field.h"
#include "pc/host/keydecoder.h"

namespace {

std::vector<uint16_t> decode(const uint8_t* data, size_t size, bool alt_prefix) {
  pc::KeyDecoder d;
  d.alt_prefix = alt_prefix;
  std::vector<uint16_t> keys;
  // Fed in two pieces, so that sequences cut at any point are exercised too.
  size_t cut = size / 2;
  pc::kd_feed(d, data, cut, keys);
  pc::kd_feed(d, data + cut, size - cut, keys);
  pc::kd_flush(d, keys);
  if (pc::kd_pending(d)) __builtin_trap();  // a flush leaves nothing behind
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint16_t> terminal_keys = decode(data, size, true);
  std::vector<uint16_t> keys = decode(data, size, false);
  LibraryMachine& m = fuzz::machine();
  m.backend.keys.clear();
  for (uint16_t k : keys) m.press(k);
  m.backend.keys.insert(m.backend.keys.end(), terminal_keys.begin(), terminal_keys.end());
  char field[12];
  m.run_fresh([&] {
    for (;;) {
      std::memset(field, 0, sizeof field);
      std::memcpy(field, "old text", 8);
      fld_edit(field, 10);
      if (field[10] != '\0' || field[11] != '\0') __builtin_trap();  // nothing past the field
      kbd_getkey();  // ends the program when the keys run out, or on Ctrl-C
    }
  });
  return 0;
}

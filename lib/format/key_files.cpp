// KX headers and key entries read and written.
#include "lib/format/key_files.h"

#include <cstring>

#include "pc/bytes.h"

namespace {
// The two words lie back to back at odd offsets, bytes 73-74 and 75-76, behind the name's 27-58.
constexpr int kx_date_at = 73;
constexpr int kx_entry_len_at = 75;
}  // namespace

kx_header kx_header_read(const uint8_t in[kx_header_size]) {
  return {pc::get_word(in + kx_date_at), pc::get_word(in + kx_entry_len_at)};
}

void kx_header_write(const kx_header& h, const char* name, size_t len,
                     uint8_t out[kx_header_size]) {
  // No NUL is added: a name of 31 bytes or more ends only by the zero the caller left at byte 58.
  std::memcpy(out + kx_name_at, name, len < kx_name_size - 1 ? len : kx_name_size - 1);
  pc::put_word(out + kx_date_at, h.date);
  pc::put_word(out + kx_entry_len_at, h.entry_len);
}

uint16_t key_entry_record(const uint8_t* entry) { return pc::get_word(entry); }

void key_entry_write(uint16_t record, const char* key, size_t key_len, uint8_t* out, size_t size) {
  std::memset(out, ' ', size);
  // Leaves a too-small entry blank, and keeps the unsigned size - kx_min_entry below from
  // wrapping.
  if (size < kx_min_entry) return;
  pc::put_word(out, record);
  std::memcpy(out + kx_min_entry, key,
              key_len < size - kx_min_entry ? key_len : size - kx_min_entry);
}

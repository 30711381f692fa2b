// Fuzz target: a record file of any bytes opened, read record by record, written and closed;
// a file that opened must open again afterwards with the same record size. The suite opens
// exactly the files whose header the builder's check finds sound, and a header's 13 bytes
// read and written again are the same bytes.
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_machine.h"
#include "lib/format/record_file.h"
#include "lib/io/recfile.h"
#include "tools/mailtool/recovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= rf_header_size) {
    uint8_t again[rf_header_size];
    rf_header_write(rf_header_of(data, size), again);
    if (std::memcmp(again, data, rf_header_size) != 0) std::abort();
  }
  const std::string image = fuzz::bytes(data, size);
  fuzz::machine().write_file("F.DAT", image);
  bool opened = false;
  fuzz::run_program([&opened] {
    recfile rf;
    if (rf_open("F.DAT", rf) < 0) return;
    opened = true;
    uint8_t dest[rf_max_record];
    uint16_t last = rf.record_count < 64 ? rf.record_count : 64;
    for (uint16_t n = 0; n <= last; ++n)
      if (rf_read(dest, rf, n) == 0 && n > 0) rf_write(dest, rf, n);
    uint16_t size = rf.record_size;
    rf_close(rf);
    recfile again;
    if (rf_open("F.DAT", again) < 0 || again.record_size != size) std::abort();
    rf_close(again);
  });
  if (opened != mailbuild::length_fault(image).empty()) std::abort();
  return 0;
}

// Fuzz target: a record file of any bytes opened, read record by record, written and closed;
// a file that opened must open again afterwards with the same record size.
#include <cstdlib>

#include "fuzz/fuzz_machine.h"
#include "lib/core/recfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::machine().write_file("F.DAT", fuzz::bytes(data, size));
  fuzz::run_program([] {
    recfile rf;
    if (rf_open("F.DAT", rf) < 0) return;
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
  return 0;
}

// Fuzz target: a PROFILE1.DAT of any length and bytes, loaded and then used for every console
// operation that reads its terminal section, in both clear forms.
#include <string>

#include "fuzz/fuzz_machine.h"
#include "lib/dialogue/profile_start.h"
#include "lib/io/dates.h"
#include "lib/screen/console.h"
#include "lib/screen/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LibraryMachine& m = fuzz::machine();
  m.write_file("PROFILE1.DAT", fuzz::bytes(data, size));
  for (ClearForm form : {ClearForm::terminal, ClearForm::window}) {
    m.backend.keys.clear();
    m.run_fresh([&] {
      con_use_clear_form(form);
      prof_load();
      if (form == ClearForm::window) vid_setup();
      con_clear();
      for (int row : {1, 12, 25}) {
        for (int col : {1, 40, 80}) {
          con_locate(col, row);
          con_clreol(col, row);
        }
      }
      con_repeat('=', 5);
      std::string line(100, 'x');
      con_bottom_line(line.data());
      char text[20];
      dt_parse(dt_format(prof.profile.system_date, text));
    });
  }
  return 0;
}

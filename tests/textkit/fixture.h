// textkit's tests: a test folder with a profile, textkit_main run on scripted keys, and short
// ways to look at the screen.
#pragma once
#include <string>

#include "lib/core/suite.h"
#include "pc/host/test_backend.h"
#include "textkit/textkit.h"
#include "tools/mailtool/mailbuild.h"

namespace textkit_test {

namespace key = pc::key;

// A machine whose folder holds a profile, so that textkit starts without a warning.
struct machine : pc::TestMachine {
  explicit machine(pc::Settings settings = {}) : pc::TestMachine(settings) {
    write_file("PROFILE1.DAT", mailbuild::profile_image({}));
  }
  // Runs textkit on the keys queued; the status it ended with (0 after Esc at the menu, 3
  // when the keys ran out while it waited).
  int run_textkit() {
    return run([] {
      suite_reset();
      textkit_reset();
      char name[] = "textkit";
      char* argv[] = {name, nullptr};
      textkit_main(1, argv);
    });
  }
  bool screen_has(const std::string& text) const {
    for (auto& row : screen_text())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  // Every byte that went through the teletype contains text.
  bool printed_on_screen(const std::string& text) const { return backend.teletype_log.find(text) != std::string::npos; }
};

// Keys of a source-and-output form: the two names, each ended by Enter.
inline std::string io_names(const std::string& source, const std::string& output) {
  return source + "\r" + output + "\r";
}

}  // namespace textkit_test

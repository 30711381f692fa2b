// textkit's tests: a test folder with a profile, textkit_main run on scripted keys, and short
// ways to look at the screen.
#pragma once
#include <string>

#include "support/suite_machine.h"
#include "textkit/textkit.h"
#include "tools/mailtool/mailbuild.h"

namespace textkit_test {

namespace key = pc::key;

// A fresh PC with the library and textkit at their start values.
using TextkitMachine = SuiteMachine<textkit_reset>;

// A machine whose folder holds a profile, so that textkit starts without a warning.
struct machine : TextkitMachine {
  explicit machine(pc::Settings settings = {}) : TextkitMachine(settings) {
    write_file("PROFILE1.DAT", mailbuild::profile_image({}));
  }
  // Runs textkit on the keys queued; the status it ended with (0 after Esc at the menu, 3
  // when the keys ran out while it waited).
  int run_textkit() {
    return run_fresh([] {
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
  bool printed_on_screen(const std::string& text) const {
    return backend.teletype_log.find(text) != std::string::npos;
  }
};

// Keys of a source-and-output form: the two names, each ended by Enter.
inline std::string io_names(const std::string& source, const std::string& output) {
  return source + "\r" + output + "\r";
}

// The menu keys of the copying operations (UNCAPS has no letter: three times Down, Enter).
inline void choose_clean(machine& m) { m.type("C"); }
inline void choose_allcaps(machine& m) { m.type("A"); }
inline void choose_uncaps(machine& m) {
  for (int i = 0; i < 3; ++i) m.press(key::down);
  m.press(key::enter);
}

// Runs one copying operation on IN.TXT holding input (a key after "Done. ", Esc at the
// menu) and gives OUT.TXT; ended is the status the run ended with (0 expected).
inline std::string copy_on(machine& m, void (*choose)(machine&), const std::string& input,
                           int* ended = nullptr) {
  m.write_file("IN.TXT", input);
  choose(m);
  m.type(io_names("IN.TXT", "OUT.TXT") + " ");
  m.press(key::esc);
  int status = m.run_textkit();
  if (ended) *ended = status;
  return m.read_file("OUT.TXT");
}
// The same on a fresh machine (one machine at a time: each makes the PC anew).
inline std::string copy_with(void (*choose)(machine&), const std::string& input,
                             int* ended = nullptr) {
  machine m;
  return copy_on(m, choose, input, ended);
}

}  // namespace textkit_test

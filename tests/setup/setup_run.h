// Running setup in-process on a test machine: a fixture profile in the test folder, the keys of
// a script, and the screen lines and profile bytes it leaves.
#pragma once
#include <string>

#include "lib/core/suite.h"
#include "pc/host/test_backend.h"
#include "setup/setup.h"
#include "setup/profile_fixture.h"

namespace setup_fixture {

// Runs setup with fresh library state; returns the status it ended with.
inline int run_setup(pc::TestMachine& m) {
  suite_reset();
  return m.run([] {
    char name[] = "setup";
    char* argv[] = {name, nullptr};
    setup_main(1, argv);
  });
}

// Row n of the screen, 1-based as the program counts them, trailing blanks removed.
inline std::string line(const pc::TestMachine& m, int n) { return m.row_text(n - 1); }

}  // namespace setup_fixture

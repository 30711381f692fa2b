// Running setup in-process on a test machine: a fixture profile in the test folder, the keys of
// a script, and the screen lines and profile bytes it leaves.
#pragma once
#include <string>

#include "pc/host/test_backend.h"
#include "setup/profile_fixture.h"
#include "setup/setup.h"
#include "tests/support/suite_machine.h"

namespace setup_fixture {

// setup keeps no state of its own beside the library's.
using SetupMachine = SuiteMachine<>;

// Runs setup with fresh library state; returns the status it ended with.
inline int run_setup(SetupMachine& m) {
  return m.run_fresh([] {
    char name[] = "setup";
    char* argv[] = {name, nullptr};
    setup_main(1, argv);
  });
}

// Row n of the screen, 1-based as the program counts them, trailing blanks removed.
inline std::string line(const SetupMachine& m, int n) { return m.row_text(n - 1); }

}  // namespace setup_fixture

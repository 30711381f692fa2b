// The machine of every test of the library and the programs: a fresh stand-in PC (as
// pc::TestMachine makes it) whose library state, and the state of each program reset named in
// the template arguments, is back at its start values when the machine is made. run_fresh
// resets it again before a run, for a test that starts the program twice on one machine.
//   SuiteMachine<> m;                  // the library alone
//   SuiteMachine<twinsift_reset> m;    // the library and twinsift
#pragma once
#include <functional>

#include "lib/dialogue/suite.h"
#include "pc/host/test_backend.h"
#include "pc/machine.h"

template <void (*... ProgramResets)()>
class SuiteMachine : public pc::TestMachine {
 public:
  explicit SuiteMachine(pc::Settings settings = {}) : pc::TestMachine(settings) { reset_state(); }

  // Library and program state back to start values, then body run as a program; returns the
  // run's status as pc::TestMachine::run does.
  int run_fresh(const std::function<void()>& body) {
    reset_state();
    return run(body);
  }

  // The PC powered on again with settings (memory, video, keys; the folder stays) and the
  // state reset, for a test that walks a table of machines on one folder.
  void power_on(const pc::Settings& settings) {
    pc::machine_reset(settings);
    reset_state();
  }

  static void reset_state() {
    suite_reset();
    (ProgramResets(), ...);
  }
};

using LibraryMachine = SuiteMachine<>;

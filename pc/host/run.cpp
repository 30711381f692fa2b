// The harness that runs a program's main routine on the PC: settings, power-on, the backend
// that standard input and output call for, the DOS terminate caught, and the end of the run
// (handles closed, printer flushed, last screen shown) on every path.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "pc/dos.h"
#include "pc/host/headless.h"
#include "pc/host/internal/about.h"
#include "pc/host/internal/screen_record.h"
#include "pc/host/internal/signals.h"
#include "pc/host/internal/terminal.h"
#include "pc/host/standard_streams.h"
#include "pc/machine.h"
#include "pc/printer.h"

namespace pc {
namespace {

std::unique_ptr<Backend> choose_backend() {
  if (isatty(0) && isatty(1)) {
    if (std::unique_ptr<TerminalBackend> terminal = TerminalBackend::open()) return terminal;
  }
  auto headless = std::make_unique<HeadlessBackend>(0, 1);
  headless->show_screen_on_termination();
  return headless;
}

// Runs body; returns the status of a DOS terminate, or 1 with the error kept in error.
template <typename Body>
int guarded(Body body, std::string& error) {
  try {
    return body();
  } catch (const Exit& e) {
    return e.status;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  return 1;
}

// Runs main on the machine; name starts every message on standard error.
int run_named(const char* name, int argc, char** argv, int (*main)(int, char**)) {
  Settings settings;
  std::string error;
  if (!settings_from_environment(settings, error)) {
    fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 1;
  }
  machine_reset(settings);
  // The programs that leave their help context empty are still told apart by the help
  // program, which every child started from here inherits this from.
  setenv("TESSALY_PROGRAM", name, 1);
  if (!screen_record_start(error)) {
    fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 1;
  }
  // The backend lives to the end of the process: the atexit restore may still reach it.
  static std::unique_ptr<Backend> backend_in_charge;
  backend_in_charge = choose_backend();
  set_backend(backend_in_charge.get());

  int status = guarded([&] { return main(argc, argv); }, error);
  std::string closing_error;
  guarded(
      [&] {
        dos_close_all();
        printer_flush();
        return 0;
      },
      closing_error);
  screen_record_finish(status);
  int screen_error = backend_in_charge->finish(status);
  term_restore();
  if (screen_error) note_failure(std::string("standard output: ") + strerror(screen_error));
  if (error.empty()) error = closing_error;
  for (const std::string& failure : noted_failures())
    fprintf(stderr, "%s: %s\n", name, failure.c_str());
  if (!noted_failures().empty() && (status == 0 || status == 3)) status = 1;
  if (!error.empty()) {
    fprintf(stderr, "%s: %s\n", name, error.c_str());
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace

int run(int argc, char** argv, const ProgramInfo& program) {
  if (!standard_streams_open()) return 1;
  int status = 0;
  if (about_answer(argc, argv, program, status)) return status;
  return run_named(program.name, argc, argv, program.main);
}

int run(int argc, char** argv, int (*program)(int, char**)) {
  if (!standard_streams_open()) return 1;
  const char* name = argc > 0 && argv[0] ? argv[0] : "program";
  if (const char* slash = strrchr(name, '/')) name = slash + 1;
  return run_named(name, argc, argv, program);
}

}  // namespace pc

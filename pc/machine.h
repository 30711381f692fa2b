// The machine as a whole: settings read from the environment, reset to power-on state, and
// the harness that runs a program's main routine on the chosen backend.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pc {

class Backend;

// Machine settings, read from the environment by run() (defaults work with nothing set; an
// empty value is the default):
//   TESSALY_ADAPTER    ega (default) | cga | mono | bw
//   TESSALY_PRINTER    file to append each print job's bytes to when the job ends (default
//                      PRN.TXT in the start folder; a relative name is taken from the start
//                      folder), or "|command" to pipe them to a command (run by /bin/sh, once
//                      for each job)
//   TESSALY_DRIVES     drive map, e.g. "D=/srv/data;E=/mnt/usb" (C: is always the host's /)
//   TESSALY_HELP       the help program F1 runs when the current folder has no HELP.EXE
//                      (default tessaly-help beside the running program)
//   TESSALY_SVG        a file the last screen is written to as an SVG picture at the end
//   TESSALY_SCREENLOG  a file that gets every screen at each key wait, and the last one (put
//                      in place at the end)
// The three files never are a FIFO, socket, device or folder (refused at start).
struct Settings {
  uint8_t adapter = 0;     // 0 ega, 1 cga, 2 mono, 3 bw (see Adapter)
  std::string printer;     // empty: PRN.TXT in the start folder
  std::string drives;      // "X=/path;..." additional drives
  std::string help;        // empty: tessaly-help beside the program
  std::string svg;         // empty: no picture
  std::string screen_log;  // empty: no log
  // Free conventional memory beside the program's own 64 KB block, in paragraphs; 0: all of
  // it up to 640 KB (about 575 KB). Small values make "out of memory" easy to reach in tests.
  uint32_t memory_paragraphs = 0;
};

// Reads and checks the settings; lookup stands for getenv. Fails (false) on the first value
// that cannot work, with error saying "NAME=value: reason", e.g.
// "TESSALY_ADAPTER=vga: unknown value (accepted: ega, cga, mono or bw)".
bool settings_read(Settings& settings, std::string& error,
                   const std::function<const char*(const char*)>& lookup);
// settings_read from the environment.
bool settings_from_environment(Settings& settings, std::string& error);

// Power-on: clears memory, video, key buffer, handles; applies the settings; sets the mode.
void machine_reset(const Settings& settings);
const Settings& machine_settings();
const std::string& start_folder();  // the host folder the program was started in

// The backend in charge of keys, drawing, children and the end of the run.
Backend& backend();
void set_backend(Backend* backend);  // the harness and the tests install one

// A failure the user must hear of after the program has ended, when the screen that showed it
// may be gone (a failed start: no profile, no mail list): the harness writes each as
// "PROGRAM: TEXT" on standard error once the terminal is given back, and a run that noted
// one ends with status 1 (also when it ended at a key wait as Ctrl-C ends it).
void note_failure(const std::string& text);
const std::vector<std::string>& noted_failures();

// What a program of the suite says about itself on the command line.
struct ProgramInfo {
  const char* name;   // the command, e.g. "twinsift"
  const char* usage;  // the --help text: usage line, what it does, its arguments
  int (*main)(int, char**);
};

// The version of the suite, one for every program.
const char* suite_version();

// Runs program.main(argc, argv) on the backend that standard input calls for: the terminal
// when it is a terminal, headless otherwise. Catches the DOS terminate, gives the terminal
// back on every path, and returns the exit status for main. A first argument of --help or
// --version is answered on standard output before anything else happens (no setting read,
// nothing drawn): status 0, or 1 when standard output cannot take it.
int run(int argc, char** argv, const ProgramInfo& program);
// The same for a program without a usage text (test fixtures): --help and --version are
// arguments like any other.
int run(int argc, char** argv, int (*program)(int, char**));

}  // namespace pc

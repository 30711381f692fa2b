// The machine as a whole: its settings from the environment, power-on reset of every piece,
// and the backend in charge. (run(), which picks a backend for a real program, lives with the
// backends in host/run.cpp.)
#include "pc/machine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/printer.h"
#include "pc/video.h"

namespace pc {
namespace {

// Until a backend is installed there are no keys, no children and nothing to draw on.
class NoBackend : public Backend {
 public:
  bool wait_key(uint16_t&) override { return false; }
  bool poll_key(uint16_t&) override { return false; }
  int run_child(const std::vector<std::string>&) override { return -1; }
};

NoBackend no_backend;
Backend* current = &no_backend;
Settings settings;
std::string folder_at_start;
std::vector<std::string> failures;

std::string current_folder() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

}  // namespace

void machine_reset(const Settings& new_settings) {
  failures.clear();
  printer_reset();  // the old target is closed under the old settings
  settings = new_settings;
  if (settings.adapter > static_cast<uint8_t>(Adapter::bw)) settings.adapter = 0;
  folder_at_start = current_folder();
  mem_reset();
  video_reset(static_cast<Adapter>(settings.adapter));
  key_buffer_clear();
  dos_reset();
}

const Settings& machine_settings() { return settings; }

void note_failure(const std::string& text) { failures.push_back(text); }

const std::vector<std::string>& noted_failures() { return failures; }

const std::string& start_folder() { return folder_at_start; }

Backend& backend() { return *current; }

void set_backend(Backend* b) { current = b ? b : &no_backend; }

}  // namespace pc

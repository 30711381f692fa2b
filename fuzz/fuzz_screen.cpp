// Fuzz target: any bytes as the machine settings (the first part, its values split at NUL
// bytes) through the settings reader, and as the cells of the screen (the rest, in colour and
// in monochrome) through the SVG picture, whose texts must never hold markup of their own.
#include <cstring>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "pc/host/screen_svg.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

const char* const names[] = {"TESSALY_ADAPTER", "TESSALY_PRINTER", "TESSALY_DRIVES",
                             "TESSALY_HELP",    "TESSALY_SVG",     "TESSALY_SCREENLOG"};

void read_settings(const std::string& part) {
  std::string values[6];
  size_t at = 0;
  for (std::string& value : values) {
    if (at > part.size()) break;
    size_t end = part.find('\0', at);
    if (end == std::string::npos) end = part.size();
    value = part.substr(at, end - at);
    at = end + 1;
  }
  pc::Settings settings;
  std::string error;
  bool ok = pc::settings_read(settings, error, [&](const char* name) -> const char* {
    for (int i = 0; i < 6; ++i)
      if (std::strcmp(names[i], name) == 0) return values[i].c_str();
    return nullptr;
  });
  // A refusal always names the variable it refuses.
  if (!ok && error.rfind("TESSALY_", 0) != 0) __builtin_trap();
  if (ok && settings.adapter > 3) __builtin_trap();
}

// Every '<' of the picture starts one of its own elements.
void check_markup(const std::string& svg) {
  for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    static const char* const tags[] = {"<svg ", "<rect ", "<text ", "</text>", "</svg>"};
    bool known = false;
    for (const char* tag : tags) known = known || svg.compare(at, std::strlen(tag), tag) == 0;
    if (!known) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t settings_size = size > 0 ? data[0] : 0;
  if (settings_size > size - (size > 0 ? 1 : 0)) settings_size = size > 0 ? size - 1 : 0;
  read_settings(fuzz::bytes(data + (size > 0 ? 1 : 0), settings_size));
  const uint8_t* cells = data + (size > 0 ? 1 : 0) + settings_size;
  size_t cell_bytes = size - (size > 0 ? 1 : 0) - settings_size;
  for (pc::Adapter adapter : {pc::Adapter::ega, pc::Adapter::mono}) {
    pc::Settings settings;
    settings.adapter = static_cast<uint8_t>(adapter);
    pc::machine_reset(settings);
    uint8_t* page = pc::video_page(pc::video_active_page());
    std::memcpy(page, cells, cell_bytes < 4000 ? cell_bytes : 4000);
    check_markup(pc::screen_svg());
  }
  return 0;
}

// SPLIT: cuts a text file into numbered files of a given number of lines, named after the
// output file (REPORT.TXT, REPORT.1, REPORT.2 ...), the numbers going on past 999.
#include <strings.h>

#include <cstring>
#include <string>

#include "lib/core/prompts.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/extent.h"
#include "textkit/extent_io.h"

namespace {

bool all_digits(const char* text) {
  if (*text == '\0') return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// The file-name part of a DOS name: what follows its last '\', '/' or drive colon.
const char* file_part(const char* name) {
  const char* part = name;
  for (const char* p = name; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
  }
  return part;
}

// Whether a file-name part is base, '.', digits (DOS names: case does not count).
bool is_split_name_of(const char* part, const std::string& base) {
  return strncasecmp(part, base.c_str(), base.size()) == 0 && part[base.size()] == '.' &&
         all_digits(part + base.size() + 1);
}

// Closes the split file that is full and creates the next one. False when the next name is
// the source under another name (nothing is created then); a name that cannot be created ends
// the program.
bool next_split_file(int src_fd, int& out_fd, const split_names& names, uint32_t& number, bool& close_failed) {
  std::string name = split_file_name(names, number + 1);
  if (pc::dos_same_file(src_fd, name.c_str())) return false;
  close_failed = pc::dos_close(out_fd) != 0;
  out_fd = -1;
  out_fd = pc::dos_create(name.c_str());
  if (out_fd < 0) {
    msg_bar("Can't create additional output file. ");
    ask_any_key();
    pc::dos_terminate(1);
  }
  ++number;
  return true;
}

}  // namespace

split_names split_names_of(const char* out_name) {
  const char* part = file_part(out_name);
  return {std::string(out_name, part), std::string(part, std::strcspn(part, "."))};
}

std::string split_file_name(const split_names& names, uint32_t number) {
  return names.folder + names.base + "." + std::to_string(number);
}

const char* split_refusal(const char* src_name, const char* out_name, int src_fd) {
  split_names names = split_names_of(out_name);
  const char* out_part = file_part(out_name);
  if (is_split_name_of(out_part, names.base)) return "A split file would overwrite the output file";
  const char* src_part = file_part(src_name);
  if (is_split_name_of(src_part, names.base) && pc::dos_same_file(src_fd, (names.folder + src_part).c_str()))
    return "A split file would overwrite the source";
  return nullptr;
}

extent_end split_copy(int src_fd, int& out_fd, int32_t lines_per_file, const split_names& names, uint32_t& number) {
  const uint32_t per_file = lines_per_file > 1 ? static_cast<uint32_t>(lines_per_file) : 1;
  uint32_t lines_left = per_file;  // LFs still to write into the current split file
  uint8_t* buf = extent_buffer();
  for (;;) {
    int32_t got = pc::dos_read(src_fd, buf, extent_buffer_size);
    if (got < 0) return extent_end::read_error;
    if (got == 0) return extent_end::done;
    const uint8_t* p = buf;
    const uint8_t* end = buf + got;
    while (p < end) {
      // The LF that ends the current file's last line, if it lies in this block.
      const uint8_t* cut = p;
      for (; lines_left > 0; --lines_left) {
        cut = static_cast<const uint8_t*>(std::memchr(cut, '\n', static_cast<size_t>(end - cut)));
        if (cut == nullptr) break;
        ++cut;
      }
      if (lines_left > 0) {
        if (!write_all(out_fd, p, static_cast<uint32_t>(end - p))) return extent_end::write_error;
        break;
      }
      if (!write_all(out_fd, p, static_cast<uint32_t>(cut - p))) return extent_end::write_error;
      p = cut;
      bool close_failed = false;
      if (!next_split_file(src_fd, out_fd, names, number, close_failed)) return extent_end::split_hits_source;
      if (close_failed) return extent_end::write_error;
      lines_left = per_file;
    }
  }
}

// SPLIT: cuts a text file into numbered files of a given number of lines, named after the
// output file (REPORT.TXT, REPORT.1, REPORT.2 ...), the numbers going on past 999.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/extent.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"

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

// The LFs in [p, end); a loop without a branch per byte, which the compiler runs on many
// bytes at once.
uint32_t line_ends_in(const uint8_t* p, const uint8_t* end) {
  uint32_t count = 0;
  for (; p < end; ++p) count += *p == '\n';
  return count;
}

// Where the line count runs out in [p, end): just after the LF that ends the lines_left-th
// line, with lines_left 0 then; nullptr when fewer LFs lie there (lines_left less them).
const uint8_t* last_line_end(const uint8_t* p, const uint8_t* end, uint32_t& lines_left) {
  for (; lines_left > 0; --lines_left) {
    p = static_cast<const uint8_t*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (p == nullptr) return nullptr;
    ++p;
  }
  return p;
}

// Closes the split file that is full and creates the next one. False when the next name is
// the source under another name (nothing is created then). A close that fails (the last
// bytes did not reach the disk) is noted naming that file, and no next one is made (out_fd is
// -1 then). A name that cannot be created ends the program.
bool next_split_file(int src_fd, int& out_fd, const split_names& names, uint32_t& number,
                     bool& close_failed) {
  std::string name = split_file_name(names, number + 1);
  if (pc::dos_same_file(src_fd, name.c_str())) return false;
  const std::string full = pc::dos_handle_path(out_fd);
  close_failed = pc::dos_close(out_fd) != 0;
  out_fd = -1;
  if (close_failed) {
    note_ending(op_result::write_error, "", full);
    return true;
  }
  out_fd = pc::dos_create(name.c_str());
  if (out_fd < 0) {
    note_file_failure("Can't create additional output file. ", name);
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
  if (is_split_name_of(src_part, names.base) &&
      pc::dos_same_file(src_fd, (names.folder + src_part).c_str()))
    return "A split file would overwrite the source";
  return nullptr;
}

std::string split_file_with_bytes(const split_names& names) {
  const std::string pattern = names.folder + names.base + ".*";
  uint64_t lowest = UINT64_MAX;
  std::string first;
  for (const pc::FoundFile& f : pc::dos_find_files(pattern.c_str())) {
    if (f.size == 0 || !is_split_name_of(f.name.c_str(), names.base)) continue;
    const char* digits = f.name.c_str() + names.base.size() + 1;
    const uint64_t number =
        std::strlen(digits) > 19 ? UINT64_MAX - 1 : std::strtoull(digits, nullptr, 10);
    if (number < lowest) {
      lowest = number;
      first = names.folder + f.name;
    }
  }
  return first;
}

op_result split_copy(int src_fd, int& out_fd, int32_t lines_per_file, const split_names& names,
                     uint32_t& number) {
  const uint32_t per_file = lines_per_file > 1 ? static_cast<uint32_t>(lines_per_file) : 1;
  uint32_t lines_left = per_file;  // LFs still to write into the current split file
  for (;;) {
    int32_t got = read_block(src_fd, tk.work_buf, work_buf_size);
    if (got < 0) return op_result::read_error;
    if (got == 0) return op_result::done;
    const uint8_t* p = tk.work_buf;
    const uint8_t* end = tk.work_buf + got;
    // Most blocks of a large count end no file: counting their LFs once is cheaper than a
    // search a line. (Once per block only: counting again after each cut would make a small
    // count cost the block's length for every line.)
    if (uint32_t in_block = line_ends_in(p, end); in_block < lines_left) {
      if (!write_block(out_fd, p, static_cast<uint32_t>(end - p))) return op_result::write_error;
      lines_left -= in_block;
      continue;
    }
    while (p < end) {
      const uint8_t* cut = last_line_end(p, end, lines_left);
      if (cut == nullptr) {
        if (!write_block(out_fd, p, static_cast<uint32_t>(end - p))) return op_result::write_error;
        break;
      }
      if (!write_block(out_fd, p, static_cast<uint32_t>(cut - p))) return op_result::write_error;
      p = cut;
      bool close_failed = false;
      if (!next_split_file(src_fd, out_fd, names, number, close_failed)) {
        msg_bar("A split file would overwrite the source. ");
        ask_any_key();
        return op_result::cancelled;
      }
      if (close_failed) return op_result::write_error;
      lines_left = per_file;
    }
  }
}

namespace {

const char* split_pair_refusal() { return split_refusal(tk.src_name, tk.out_name, tk.src_fd); }

std::string split_series_with_bytes() {
  if (std::string output = output_with_bytes(tk.out_name); !output.empty()) return output;
  return split_file_with_bytes(split_names_of(tk.out_name));
}

// "How many lines per file: " until the count typed is not negative; false after Esc.
bool ask_lines_per_file(int32_t& count) {
  constexpr int width = 10;
  for (;;) {
    msg_bar("How many lines per file: ");
    std::memset(tk.msg_text, 0, width + 1);
    if (fld_line(tk.msg_text, width) < 0) {
      if (fld.last_key == keyv::esc) return false;
      continue;  // left by another key: nothing was typed
    }
    int64_t n = count_of_text(tk.msg_text, INT32_MIN, INT32_MAX, false);
    if (n >= 0) {
      count = static_cast<int32_t>(n);
      return true;
    }
  }
}

op_result split_body(int src_fd, int& out_fd) {
  int32_t count = 0;
  if (!ask_lines_per_file(count)) return op_result::cancelled;  // the output stays, empty
  uint32_t number = 0;  // numbering starts again in every SPLIT
  return split_copy(src_fd, out_fd, count, split_names_of(tk.out_name), number);
}

const frame_op split_op = {"Split ASCII text file", "Split ASCII text file into smaller files",
                           &vid.attr_header,        split_body,
                           split_pair_refusal,      split_series_with_bytes};

}  // namespace

void op_split() { run_in_frame(split_op); }

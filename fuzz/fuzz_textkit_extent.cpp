// Fuzz target: textkit's SPLIT, RECOMBINE and BLOCK copies over any bytes, with a count taken
// from the input's first bytes. The split files must hold the file in order with the lines a
// file asked; the combined file the bytes up to the first Ctrl-Z; BLOCK's output the rest of
// the file after the count.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "pc/dos.h"
#include "textkit/extent.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void check_split(const std::string& text, int32_t lines) {
  pc::TestMachine& m = fuzz::machine();
  uint32_t number = 0;
  fuzz::run_program([&] {
    int src = pc::dos_open("F.TXT", pc::open_read);
    int out = pc::dos_create("OUT.TXT");
    require(split_copy(src, out, lines, split_names_of("OUT.TXT"), number) == op_result::done);
    pc::dos_close(out);
    pc::dos_close(src);
  });
  size_t per_file = lines > 1 ? static_cast<size_t>(lines) : 1;
  std::string joined;
  for (uint32_t i = 0; i <= number; ++i) {
    std::string name = i == 0 ? "OUT.TXT" : "OUT." + std::to_string(i);
    std::string part = m.read_file(name);
    size_t lfs = static_cast<size_t>(std::count(part.begin(), part.end(), '\n'));
    require(i < number ? lfs == per_file && part.back() == '\n' : lfs < per_file);
    joined += part;
    std::remove((m.folder() + "/" + name).c_str());
  }
  require(joined == text);
}

void check_recombine(const std::string& text) {
  pc::TestMachine& m = fuzz::machine();
  bool all_taken = false;
  fuzz::run_program([&] {
    int add = pc::dos_open("F.TXT", pc::open_read);
    int all = pc::dos_create("ALL.TXT");
    require(recombine_add(all, add, all_taken) == op_result::done);
    pc::dos_close(all);
    pc::dos_close(add);
  });
  size_t mark = text.find('\x1a');
  require(m.read_file("ALL.TXT") == text.substr(0, mark));
  require(all_taken ==
          (mark == std::string::npos || text.find_first_not_of('\x1a', mark) == std::string::npos));
}

void check_block(const std::string& text, int64_t skip) {
  fuzz::run_program([&] {
    int src = pc::dos_open("F.TXT", pc::open_read);
    int out = pc::dos_create("OUT.TXT");
    require(block_copy(src, out, skip) == op_result::done);
    pc::dos_close(out);
    pc::dos_close(src);
  });
  require(fuzz::machine().read_file("OUT.TXT") ==
          (static_cast<size_t>(skip) < text.size() ? text.substr(skip) : ""));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int32_t lines = data[0] % 64;
  int64_t skip = data[1] * 17;
  std::string text = fuzz::bytes(data + 2, size - 2);
  fuzz::machine().write_file("F.TXT", text);
  check_split(text, lines);
  check_recombine(text);
  check_block(text, skip);
  // The typed counts: any text reads as a number inside the range asked.
  std::string typed = text.substr(0, 40);
  int64_t n = count_of_text(typed.c_str(), INT32_MIN, INT32_MAX, size % 2 == 0);
  require(n >= INT32_MIN && n <= INT32_MAX);
  return 0;
}

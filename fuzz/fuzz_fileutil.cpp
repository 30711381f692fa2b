// Fuzz target for fileutil: the bytes are either a script of window operations (any rectangle,
// text, position and closing order; every window closed at the end must leave the screen
// and the memory pool as they were), or a file that is viewed, printed and sent as TESTPAGE.
#include <string>
#include <vector>

#include "fileutil/fileutil.h"
#include "fileutil/windows/windows.h"
#include "fuzz/fuzz_machine.h"
#include "pc/dos.h"
#include "pc/video.h"

namespace {

using Machine = SuiteMachine<fu_reset>;

Machine& machine() {
  static Machine m;
  return m;
}

struct Script {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  int next() { return at < size ? data[at++] : 0; }
};

std::vector<uint8_t> screen() {
  const uint8_t* page = pc::video_page(0);
  return std::vector<uint8_t>(page, page + 4000);
}

void window_script(Script s) {
  uint8_t* page = pc::video_page(0);
  for (int i = 0; i < 4000; ++i) page[i] = static_cast<uint8_t>(i * 7 + 1);
  const std::vector<uint8_t> before = screen();
  const uint32_t free_before = pc::dos_free_paragraphs();
  std::vector<wn_window*> open;
  while (s.more()) {
    const int op = s.next() % 6;
    wn_window* w = open.empty() ? nullptr : open[static_cast<size_t>(s.next()) % open.size()];
    if (op == 0 || !w) {
      // Sizes and places past the screen too: those are refused.
      wn_window* n = wn_open(0, s.next() % 30, s.next() % 90, s.next() % 90, s.next() % 30,
                             s.next(), s.next());
      if (n) open.push_back(n);
      continue;
    }
    std::string text(static_cast<size_t>(s.next() % 100), static_cast<char>('a' + op));
    switch (op) {
      case 1: wn_puts(w, s.next() % 30 - 2, s.next() % 90 - 2, text.c_str()); break;
      case 2: wn_title(w, text.c_str()); break;
      case 3: wn_locate(w, s.next() % 30 - 2, s.next() % 90 - 2); break;
      case 4: wn_activate(w); break;
      default:
        if (wn_close(w) != 1) __builtin_trap();
        std::erase(open, w);
    }
  }
  while (!open.empty()) {
    if (wn_close(open.back()) != 1) __builtin_trap();
    open.pop_back();
  }
  if (wn.wn_top != nullptr || screen() != before || pc::dos_free_paragraphs() != free_before)
    __builtin_trap();
}

void text_chores(const std::string& file) {
  Machine& m = machine();
  for (const char* letter : {"V", "P", "T"}) {
    m.write_file("F.TXT", file);
    m.write_file("TESTPAGE", file);
    m.backend.keys.clear();
    m.type("F.TXT\r\r");
    for (int i = 0; i < 64; ++i) m.type(" ");
    m.backend.printer_log.clear();
    m.run_fresh([&] {
      std::string name = "fileutil", arg = letter;
      char* argv[] = {name.data(), arg.data(), nullptr};
      fu_main(2, argv);
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Machine& m = machine();
  static bool profile_written = false;
  if (!profile_written) {
    std::string p(128, '\0');
    p[9] = 'I';
    m.write_file("PROFILE1.DAT", p);
    profile_written = true;
  }
  if (data[0] & 1) {
    m.run_fresh([&] { window_script({data + 1, size - 1}); });
  } else {
    text_chores(fuzz::bytes(data + 1, size - 1));
  }
  return 0;
}

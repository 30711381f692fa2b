// Fuzz target: any bytes as the source of CLEAN, ALLCAPS, UNCAPS, TEST and VIEW (screen and
// printer), run from textkit's menu. The copies must keep their rules whatever the bytes:
// ALLCAPS changes only a-z, CLEAN writes only plain ASCII with CR LF line ends, UNCAPS writes
// what a word-by-word model of its rules writes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/bytes.h"
#include "tests/support/suite_machine.h"
#include "tests/textkit/uncaps_model.h"
#include "textkit/textkit.h"
#include "tools/mailtool/mailbuild.h"

namespace {

using Machine = SuiteMachine<textkit_reset>;

Machine& machine() {
  static Machine m;
  static bool ready = false;
  if (!ready) m.write_file("PROFILE1.DAT", mailbuild::profile_image({}));
  ready = true;
  return m;
}

// The menu keys, then the names and a key after "Done. ", then Esc to end. The output of the
// run before is removed first, so that no run meets textkit's question about replacing it.
std::string run(Machine& m, const std::string& choose, const std::string& rest) {
  std::remove((m.folder() + "/OUT.TXT").c_str());
  m.backend.keys.clear();
  m.backend.teletype_log.clear();
  m.backend.printer_log.clear();
  if (choose == "uncaps") {
    for (int i = 0; i < 3; ++i) m.press(pc::key::down);
    m.press(pc::key::enter);
  } else {
    m.type(choose);
  }
  m.type(rest);
  for (int i = 0; i < 4; ++i) m.press(pc::key::esc);
  m.run_fresh([] {
    char name[] = "textkit";
    char* argv[] = {name, nullptr};
    textkit_main(1, argv);
  });
  return m.read_file("OUT.TXT");
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Machine& m = machine();
  std::string in(reinterpret_cast<const char*>(data), size);
  m.write_file("IN.TXT", in);
  const std::string names = "IN.TXT\rOUT.TXT\r ";

  check(run(m, "A", names) == pc::ascii_upper_text(in));

  std::string cleaned = run(m, "C", names);
  for (size_t i = 0; i < cleaned.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(cleaned[i]);
    check(c == 9 || c == 10 || c == 13 || (c >= 32 && c < 128));
    check((c == 10) == (i > 0 && cleaned[i - 1] == '\r'));
  }

  check(run(m, "uncaps", names) == uncaps_model::uncaps(in));

  run(m, "L", "IN.TXT\r ");
  run(m, "V", "IN.TXT\r\r     ");
  run(m, "V", "IN.TXT\rN ");
  check(m.read_file("IN.TXT") == in);
  return 0;
}

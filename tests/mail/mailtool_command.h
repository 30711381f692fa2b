// The built mailtool for the mail tests: a run in a test's folder, as a user types it.
#pragma once
#include <string>
#include <vector>

#include "support/process.h"

namespace mailtest {

inline const std::string tool = TESSALY_BIN_DIR "/tools/mailtool/mailtool";

// Runs mailtool with args in folder f, with nothing on its standard input.
inline testsupport::ProcessResult mailtool(const testsupport::TempFolder& f,
                                           const std::vector<std::string>& args) {
  std::vector<std::string> argv = {tool};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::run_process(argv, "", f.path());
}

}  // namespace mailtest

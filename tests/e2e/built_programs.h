// What every end-to-end test starts from: the built programs' paths, the keys sent to them
// headless, and the names of the process helpers. A test file says `using namespace e2e;`.
#pragma once
#include <filesystem>
#include <string>

#include "support/process.h"

namespace e2e {

using testsupport::ProcessResult;
using testsupport::run_process;
using testsupport::TempFolder;
namespace fs = std::filesystem;

inline const std::string bin = TESSALY_BIN_DIR;
inline const std::string twinsift = bin + "/twinsift/twinsift";
inline const std::string textkit = bin + "/textkit/textkit";
inline const std::string fileutil = bin + "/fileutil/fileutil";
inline const std::string setup = bin + "/setup/setup";
inline const std::string mailtool = bin + "/tools/mailtool/mailtool";

// Keys as a terminal sends them, for the programs' standard input.
inline const std::string esc = "\x1b";
inline const std::string right = "\x1b[C";
inline const std::string down = "\x1b[B";

// twinsift's keys for a deleting pass: Lastname Field, level 1, Auto Delete, Disk File, and a
// key for the file message. The input then ends while "Done. " waits.
inline const std::string auto_delete_keys = "L\r" + right + "\r" + right + right + "\r ";

}  // namespace e2e

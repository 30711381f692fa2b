// The built mailtool for end-to-end tests: a run that must succeed, as a user prepares files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/built_programs.h"
#include "support/process.h"

namespace e2e {

// Runs mailtool with args in cwd; the test fails unless it ends with status 0.
inline void tool(const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> argv = {mailtool};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::ProcessResult r = testsupport::run_process(argv, "", cwd, {}, 60000);
  ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
}

}  // namespace e2e

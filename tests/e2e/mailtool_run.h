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

// A folder to run twinsift in: MAIL.DAT from csv (left as LIST.CSV), MAIL.KYL on the last
// name and, with zip_key, MAIL.KYZ on the ZIP code, a profile, and selection chosen.
inline void make_mail_folder(const testsupport::TempFolder& f, const std::string& csv,
                             const std::string& selection, bool zip_key = false) {
  f.write("LIST.CSV", csv);
  tool({"import", "LIST.CSV", "MAIL.DAT"}, f.path());
  tool({"key", "MAIL.DAT", "MAIL.KYL", "--on", "last"}, f.path());
  if (zip_key) tool({"key", "MAIL.DAT", "MAIL.KYZ", "--on", "zip"}, f.path());
  tool({"profile", "--format", "0", "PROFILE1.DAT"}, f.path());
  tool({"select", selection, "--dir", f.path()}, f.path());
}

}  // namespace e2e

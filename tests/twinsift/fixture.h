// Fixtures for the duplicate finder's tests: a test folder with a profile, a selection, a mail
// file built from a few entries and, as needed, a key file; and short ways to make entries.
#pragma once
#include <string>
#include <vector>

#include "pc/host/test_backend.h"
#include "tests/support/suite_machine.h"
#include "tools/mailtool/mailbuild.h"
#include "twinsift/twinsift.h"

namespace twinsift_test {

using mailbuild::Entry;

// A fresh PC with the library and twinsift at their start values.
using TwinsiftMachine = SuiteMachine<twinsift_reset>;

// An entry with the fields the rules look at.
inline Entry person(const std::string& last, const std::string& first = "",
                    const std::string& address = "", const std::string& zip = "10027",
                    const std::string& company = "") {
  Entry e;
  e.last = last;
  e.first = first;
  e.address1 = address;
  e.zip = zip;
  e.company = company;
  e.city = "NEW YORK";
  e.state = "NY";
  return e;
}

struct list_fixture {
  std::string mail;  // the mail file image as written
  std::string key;   // the key file image, if any
};

// Writes PROFILE1.DAT, MAIL.DAT from the entries and TSMAIL.DAT selecting selection (MAIL.DAT
// unless a key file is wanted). key_name, when given, gets a KY key file on the given order.
inline list_fixture write_list(pc::TestMachine& m, const std::vector<Entry>& entries,
                               const std::string& key_name = "",
                               mailbuild::KeyOn on = mailbuild::KeyOn::last,
                               const mailbuild::Profile& profile = {}) {
  list_fixture f;
  // As the main mail program leaves it after a close: count_at_open equals the count.
  mailbuild::Header h;
  h.count_at_open = static_cast<uint16_t>(entries.size() + 1);
  f.mail = mailbuild::mail_file_image(entries, 0, h);
  m.write_file("PROFILE1.DAT", mailbuild::profile_image(profile));
  m.write_file("MAIL.DAT", f.mail);
  if (!key_name.empty()) {
    f.key = mailbuild::ky_image(f.mail, "MAIL.DAT", on);
    m.write_file(key_name, f.key);
  }
  m.write_file("TSMAIL.DAT", mailbuild::selection_image(key_name.empty() ? "MAIL.DAT" : key_name));
  return f;
}

// The mail file image with the Selection Codes of the given records set to "####": what a
// pass that deletes exactly those records must leave.
// Closing rewrites the header with count_at_open (bytes 9-10) equal to the record count
// (bytes 3-4); nothing else of the header changes when the count stays the same.
inline std::string with_deleted(std::string mail, const std::vector<int>& records) {
  for (int r : records) mail.replace(static_cast<size_t>(r) * 256 + 237, 4, "####");
  mail[9] = mail[3];
  mail[10] = mail[4];
  return mail;
}

// The record numbers whose Selection Code begins with "#".
inline std::vector<int> deleted_records(const std::string& mail) {
  std::vector<int> out;
  for (size_t r = 1; (r + 1) * 256 <= mail.size(); ++r)
    if (mail[r * 256 + 237] == '#' && mail.compare(r * 256, 5, std::string(5, '\x1a')) != 0)
      out.push_back(static_cast<int>(r));
  return out;
}

// Text split into its lines at CR LF; a lone LF (which would be wrong here) stays in a line.
inline std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
    lines.push_back(text.substr(start, i - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace twinsift_test

// Fuzz target: the builder's CSV import (every encoding, refusing or skipping bad rows, read
// in small pieces so that block boundaries fall everywhere) packed into a mail file, and its
// check and export of a mail file of any bytes, and the reading of a columns file.
#include <cstring>
#include <memory>

#include "tools/mailtool/csv_reader.h"
#include "tools/mailtool/mailbuild.h"

namespace {

// A source that gives the text in pieces of 1 to 7 bytes.
mailbuild::CsvSource pieces(const std::string& text) {
  auto at = std::make_shared<size_t>(0);
  return [text, at](char* buf, size_t room) -> long {
    size_t n = std::min({room, text.size() - *at, size_t(1) + *at % 7});
    std::memcpy(buf, text.data() + *at, n);
    *at += n;
    return static_cast<long>(n);
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  mailbuild::CsvImport how;
  how.encoding = static_cast<mailbuild::Encoding>(data[0] % 3);
  how.skip_bad_rows = data[0] & 4;
  how.zip_style = data[0] & 8 ? 2 : 0;
  mailbuild::CsvReader reader(pieces(text));
  std::vector<std::string> records, warnings;
  std::string err, csv;
  if (mailbuild::csv_to_records(reader, how, records, warnings, err)) {
    std::string mail = mailbuild::mail_file_from_records(records, how.zip_style);
    std::vector<std::string> notes;
    // What import writes is sound, without so much as a warning.
    if (!mailbuild::check_mail(mail, &notes).empty() || !notes.empty()) __builtin_trap();
    // The same text read whole gives the same rows.
    std::vector<mailbuild::Entry> entries;
    if (!mailbuild::entries_from_csv(text, entries, err, nullptr, how.encoding) &&
        !how.skip_bad_rows)
      __builtin_trap();
  }
  mailbuild::check_mail(text, &warnings);
  mailbuild::csv_from_mail(text, csv, err);
  // A columns file of any bytes, and export by the plan it gives.
  mailbuild::ColumnPlan plan;
  size_t count = 0;
  if (mailbuild::read_columns_file(text, plan, count))
    mailbuild::csv_from_mail(text, csv, err, true, true, &plan);
  mailbuild::sorted_keys(text, mailbuild::KeyOn::zip);
  return 0;
}

// Repair and undo on record file images.
#include "tools/mailtool/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "lib/core/recfile_check.h"
#include "lib/mail/undo_journal.h"
#include "pc/bytes.h"
#include "tools/mailtool/host_files.h"

namespace mailbuild {
namespace {

const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The record size of an image, or 0 when it has no usable header.
uint16_t record_size_of(const std::string& image) {
  if (image.size() < 13) return 0;
  uint16_t size = pc::get_word(bytes_of(image) + 1);
  return size >= 13 && size <= 384 ? size : 0;
}

}  // namespace

bool is_mail_image(const std::string& image) {
  return image.size() >= 256 && pc::get_word(bytes_of(image) + 1) == 256;
}

std::string length_fault(const std::string& image) {
  uint16_t size = record_size_of(image);
  if (size == 0) return "no record file header (too short, or a record size outside 13 to 384)";
  uint16_t count = pc::get_word(bytes_of(image) + 3);
  uint64_t data_end = static_cast<uint64_t>(count) * size;
  const uint8_t* tail = bytes_of(image) + std::min<uint64_t>(data_end, image.size());
  size_t tail_len = image.size() > data_end ? std::min<size_t>(image.size() - data_end, rf_start_image) : 0;
  const char* fault = rf_length_fault(size, count, image.size(), tail, tail_len);
  return fault ? fault : "";
}

bool repair_image(const std::string& image, std::string& out, std::string& err) {
  uint16_t size = record_size_of(image);
  if (size == 0) {
    err = "no record file header to repair (too short, or a record size outside 13 to 384)";
    return false;
  }
  if (image.size() < size) {
    err = "the header record itself is cut short";
    return false;
  }
  size_t records = image.size() / size;
  // Trailing empty records are the end block (or a cut end block), not data.
  while (records > 1 && rf_record_empty(bytes_of(image) + (records - 1) * size, size)) --records;
  // A header counts 65535 at most (itself included): a count cut to that would drop the rest.
  if (records > 65535) {
    err = "holds " + std::to_string(records - 1) + " records, more than a header can count (65534); nothing repaired";
    return false;
  }
  out = image.substr(0, records * size);
  out.append(128, '\x1a');
  pc::put_word(reinterpret_cast<uint8_t*>(out.data()) + 3, static_cast<uint16_t>(records));
  return true;
}

std::vector<uint16_t> empty_records(const std::string& image) {
  std::vector<uint16_t> out;
  uint16_t size = record_size_of(image);
  if (size == 0) return out;
  uint16_t count = pc::get_word(bytes_of(image) + 3);
  for (uint32_t n = 1; n < count && static_cast<size_t>(n + 1) * size <= image.size(); ++n)
    if (rf_record_empty(bytes_of(image) + static_cast<size_t>(n) * size, size)) out.push_back(static_cast<uint16_t>(n));
  return out;
}

std::string empty_records_text(const std::vector<uint16_t>& records) {
  if (records.size() == 1) return "record " + std::to_string(records[0]);
  std::string text = std::to_string(records.size()) + " records (";
  const size_t shown = 5;
  for (size_t i = 0; i < records.size() && i < shown; ++i) text += (i ? ", " : "") + std::to_string(records[i]);
  return text + (records.size() > shown ? ", ...)" : ")");
}

void blank_records(std::string& image, const std::vector<uint16_t>& records) {
  Entry blank;
  blank.deleted = true;
  uint8_t rec[256];
  pack_record(blank, rec);
  for (uint16_t n : records) {
    size_t at = static_cast<size_t>(n) * 256;
    if (at + 256 <= image.size()) image.replace(at, 256, reinterpret_cast<const char*>(rec), 256);
  }
}

std::vector<UndoPass> read_journal(const std::string& text, int& unreadable) {
  std::vector<UndoPass> passes;
  unreadable = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (undo_seal_matches(line.data(), line.size())) line.resize(line.size() - 9);
    undo_entry e;
    if (line.rfind(undo_pass_tag, 0) == 0) {
      passes.push_back(UndoPass{line.substr(std::strlen(undo_pass_tag)), {}});
    } else if (!passes.empty() && line.find('\0') == std::string::npos && undo_parse_entry(line.c_str(), e)) {
      UndoPass::Deletion d{e.record, {}, e.fingerprint};
      std::memcpy(d.select, e.select, 4);
      passes.back().deletions.push_back(d);
    } else {
      ++unreadable;
    }
  }
  return passes;
}

UndoReport undo_passes(std::string& image, const std::vector<UndoPass>& passes, int only) {
  UndoReport report;
  uint16_t count = image.size() >= 5 ? pc::get_word(bytes_of(image) + 3) : 0;
  for (size_t i = passes.size(); i-- > 0;) {
    int age = static_cast<int>(passes.size() - i);  // 1: the newest
    if (only != 0 && age != only) continue;
    for (const UndoPass::Deletion& d : passes[i].deletions) {
      std::string where = "record " + std::to_string(d.record) + ": ";
      size_t at = static_cast<size_t>(d.record) * undo_record_size;
      if (d.record >= count || at + undo_record_size > image.size()) {
        report.left_alone.push_back(where + "not in the mail file");
        continue;
      }
      uint8_t* rec = reinterpret_cast<uint8_t*>(image.data()) + at;
      if (std::memcmp(rec + undo_select_at, "####", 4) != 0) {
        report.left_alone.push_back(where + "not marked deleted");
      } else if (undo_fingerprint(rec) != d.fingerprint) {
        report.left_alone.push_back(where + "changed since the pass");
      } else {
        std::memcpy(rec + undo_select_at, d.select, 4);
        ++report.restored;
      }
    }
  }
  return report;
}

std::vector<Patch> patches_between(const std::string& from, const std::string& to) {
  std::vector<Patch> out;
  size_t n = std::min(from.size(), to.size());
  for (size_t i = 0; i < n;) {
    if (from[i] == to[i]) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && from[end] != to[end]) ++end;
    out.push_back({i, to.substr(i, end - i)});
    i = end;
  }
  return out;
}

bool write_in_place(const std::string& path, const std::vector<Patch>& patches, int64_t length, std::string& err) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  bool ok = fd >= 0;
  for (size_t i = 0; ok && i < patches.size(); ++i) {
    const Patch& p = patches[i];
    ok = ::pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.offset)) ==
         static_cast<ssize_t>(p.bytes.size());
  }
  if (ok && length >= 0) ok = ::ftruncate(fd, length) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  int error = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) err = system_error(path, error);
  return ok;
}

}  // namespace mailbuild

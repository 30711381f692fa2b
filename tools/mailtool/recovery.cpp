// Repair and undo on record file images.
#include "tools/mailtool/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lib/format/mail_record.h"
#include "lib/format/record_file.h"
#include "lib/format/undo_journal.h"
#include "pc/bytes.h"
#include "tools/mailtool/host_files.h"

namespace mailbuild {
namespace {

const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The record size of an image, or 0 when it has no usable header.
uint16_t record_size_of(const std::string& image) {
  if (image.size() < rf_header_size) return 0;
  uint16_t size = header_of(image).record_size;
  return size >= rf_header_size && size <= rf_max_record ? size : 0;
}

}  // namespace

bool is_mail_image(const std::string& image) {
  return image.size() >= mail_rec_size && header_of(image).record_size == mail_rec_size;
}

std::string length_fault(const std::string& image) {
  uint16_t size = record_size_of(image);
  if (size == 0) return "no record file header (too short, or a record size outside 13 to 384)";
  uint16_t count = header_of(image).record_count;
  uint64_t data_end = static_cast<uint64_t>(count) * size;
  const uint8_t* tail = bytes_of(image) + std::min<uint64_t>(data_end, image.size());
  size_t tail_len =
      image.size() > data_end ? std::min<size_t>(image.size() - data_end, rf_start_image) : 0;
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
    err = "holds " + std::to_string(records - 1) +
          " records, more than a header can count (65534); nothing repaired";
    return false;
  }
  out = image.substr(0, records * size);
  out.append(rf_end_block, static_cast<char>(rf_ctrl_z));
  rf_header header = header_of(out);
  header.record_count = static_cast<uint16_t>(records);
  rf_header_write(header, reinterpret_cast<uint8_t*>(out.data()));
  return true;
}

std::vector<uint16_t> empty_records(const std::string& image) {
  std::vector<uint16_t> out;
  uint16_t size = record_size_of(image);
  if (size == 0) return out;
  uint16_t count = header_of(image).record_count;
  for (uint32_t n = 1; n < count && static_cast<size_t>(n + 1) * size <= image.size(); ++n)
    if (rf_record_empty(bytes_of(image) + static_cast<size_t>(n) * size, size))
      out.push_back(static_cast<uint16_t>(n));
  return out;
}

std::string empty_records_text(const std::vector<uint16_t>& records) {
  if (records.size() == 1) return "record " + std::to_string(records[0]);
  std::string text = std::to_string(records.size()) + " records (";
  const size_t shown = 5;
  for (size_t i = 0; i < records.size() && i < shown; ++i)
    text += (i ? ", " : "") + std::to_string(records[i]);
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

namespace {

// The journal read line by line into passes and damage.
class JournalReader {
 public:
  void take(int number, std::string line);
  Journal finish();

 private:
  void damage(int number, const std::string& why, bool entry_shaped);
  void take_pass(int number, const std::string& line, const std::string& text, bool sealed);
  void take_note(int number, const std::string& text, bool sealed);
  void take_entry(int number, const std::string& line, const std::string& text, bool sealed);
  Journal j_;
  std::vector<int> last_line_;  // of each pass: the number of its last deletion or damaged line
  int unplaced_after_ = 0;      // a damaged line that may have been a pass line
};

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Whether a line ends in what looks like a seal: a blank and 8 lowercase hex digits.
bool seal_shaped(const std::string& line) {
  if (line.size() < 10 || line[line.size() - 9] != ' ') return false;
  for (size_t i = line.size() - 8; i < line.size(); ++i)
    if (!(pc::ascii_is_digit(line[i]) || (line[i] >= 'a' && line[i] <= 'f'))) return false;
  return true;
}

// Where a pass line or a note starts inside a line, glued to a line cut short before it (a
// writer before pass lines began lines of their own); 0 when none does.
size_t glued_at(const std::string& line) {
  if (undo_seal_matches(line.data(), line.size())) return 0;
  size_t at = std::string::npos;
  for (const char* tag : {undo_pass_tag, undo_undone_tag}) at = std::min(at, line.find(tag, 1));
  return at == std::string::npos ? 0 : at;
}

// Why a deletion line is not taken: read whole but unsealed where seals are due, cut short,
// its seal wrong, or not of the form at all.
const char* entry_fault(bool parsed, bool cut, bool wrong_seal) {
  if (parsed) return "without its check, in a pass whose lines have one";
  if (cut) return "cut short";
  return wrong_seal ? "its check does not match" : "not a deletion line";
}

void JournalReader::damage(int number, const std::string& why, bool entry_shaped) {
  int pass = static_cast<int>(j_.passes.size()) - 1;
  j_.damaged.push_back({number, why, pass, false});
  if (pass >= 0) last_line_[pass] = number;
  // Not shaped as a deletion line: it may have been a pass line, so the deletion lines after
  // it, up to the next pass line, may belong to a pass the journal no longer shows.
  if (!entry_shaped) unplaced_after_ = number;
}

void JournalReader::take(int number, std::string line) {
  if (line.find('\0') != std::string::npos) return damage(number, "holds a NUL byte", false);
  // A pass line or a note glued to a line cut short before it: the cut line, then the rest.
  size_t glued = glued_at(line);
  if (glued != 0) {
    std::string cut = line.substr(0, glued);
    damage(number, "cut short, the next line glued to it", pc::ascii_is_digit(line[0]));
    j_.damaged.back().cut =
        undo_cut_entry(cut.c_str()) || std::string(undo_pass_tag).rfind(cut, 0) == 0;
    line.erase(0, glued);
  }
  bool sealed = undo_seal_matches(line.data(), line.size());
  std::string text = sealed ? line.substr(0, line.size() - 9) : line;
  if (starts_with(text, undo_pass_tag)) return take_pass(number, line, text, sealed);
  if (starts_with(text, "TWINSIFT ")) return take_note(number, text, sealed);
  take_entry(number, line, text, sealed);
}

void JournalReader::take_pass(int number, const std::string& line, const std::string& text,
                              bool sealed) {
  j_.passes.push_back(UndoPass{text.substr(std::strlen(undo_pass_tag)), number, sealed, false, {}});
  last_line_.push_back(number);
  unplaced_after_ = 0;
  // A pass line written with a seal that no longer matches: its title is not to be trusted,
  // its deletion lines (each sealed) still are.
  if (!sealed && seal_shaped(line)) {
    j_.passes.back().sealed = true;
    j_.passes.back().title = "(its pass line is damaged)";
    j_.damaged.push_back(
        {number, "a pass line whose check does not match", static_cast<int>(j_.passes.size()) - 1});
  }
}

void JournalReader::take_note(int number, const std::string& text, bool sealed) {
  int pass_line = 0;
  const char* title = nullptr;
  if (!sealed) return damage(number, "its check does not match", false);
  if (!undo_parse_undone(text.c_str(), pass_line, title))
    return damage(number, "not a line of this journal", false);
  for (UndoPass& p : j_.passes)
    if (p.line == pass_line && p.title == title) {
      p.undone = true;
      return;
    }
  damage(number, "notes the undo of a pass that is not at line " + std::to_string(pass_line),
         false);
}

void JournalReader::take_entry(int number, const std::string& line, const std::string& text,
                               bool sealed) {
  bool shaped = pc::ascii_is_digit(line[0]);
  if (j_.passes.empty()) return damage(number, "a deletion line before any pass line", shaped);
  if (unplaced_after_ != 0)
    return damage(number,
                  "follows damaged line " + std::to_string(unplaced_after_) +
                      ", which may have started a pass",
                  shaped);
  UndoPass& pass = j_.passes.back();
  undo_entry e;
  bool parsed = undo_parse_entry(text.c_str(), e);
  if (!parsed || (!sealed && pass.sealed)) {
    bool cut = undo_cut_entry(line.c_str());
    damage(number, entry_fault(parsed, cut, !sealed && pass.sealed && seal_shaped(line)), shaped);
    j_.damaged.back().cut = cut;
    return;
  }
  UndoPass::Deletion d{e.record, {}, e.fingerprint};
  std::memcpy(d.select, e.select, 4);
  pass.deletions.push_back(d);
  last_line_.back() = number;
}

Journal JournalReader::finish() {
  // A cut line is harmless only as the last line of its pass: the pass ended there.
  for (JournalDamage& d : j_.damaged)
    d.cut = d.cut && d.pass >= 0 && last_line_[static_cast<size_t>(d.pass)] == d.line;
  return std::move(j_);
}

}  // namespace

std::string undo_journal_path(const std::string& mail_path) {
  std::vector<char> name(mail_path.size() + 8);  // room for ".UND" on a name without extension
  undo_journal_name(mail_path.c_str(), name.data(), name.size());
  return name.data();
}

Journal read_journal(const std::string& text) {
  JournalReader reader;
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) reader.take(number, line);
  }
  return reader.finish();
}

UndoReport undo_passes(std::string& image, const std::vector<UndoPass>& passes,
                       const std::vector<size_t>& chosen) {
  UndoReport report;
  uint16_t count = image.size() >= 5 ? header_of(image).record_count : 0;
  for (size_t i : chosen) {
    for (const UndoPass::Deletion& d : passes[i].deletions) {
      size_t at = static_cast<size_t>(d.record) * undo_record_size;
      if (d.record >= count || at + undo_record_size > image.size()) {
        report.left_alone.push_back({d.record, "not in the mail file"});
        continue;
      }
      uint8_t* rec = reinterpret_cast<uint8_t*>(image.data()) + at;
      if (std::memcmp(rec + undo_select_at, "####", 4) != 0) {
        report.left_alone.push_back({d.record, "not marked deleted"});
      } else if (undo_fingerprint(rec) != d.fingerprint) {
        report.left_alone.push_back({d.record, "changed since the pass"});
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

bool write_in_place(const std::string& path, const std::vector<Patch>& patches, int64_t length,
                    std::string& err) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  bool ok = fd >= 0;
  for (size_t i = 0; ok && i < patches.size(); ++i) {
    const Patch& p = patches[i];
    ok = ::pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.offset)) ==
         static_cast<ssize_t>(p.bytes.size());
  }
  if (ok && length >= 0) ok = ::ftruncate(fd, length) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  return finish_writes(fd, ok, path, err);
}

}  // namespace mailbuild

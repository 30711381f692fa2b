// Marking near matches deleted in the order that keeps the listing, the journal and the mail
// file in step whatever ends the program: every entry in DUPELIST.TXT and every journal line
// reaches the disk before the first Selection Code is written, so after a kill each record
// marked is listed and can be put back by mailtool undo.
#include "tools/mailtool/match_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lib/format/day_numbers.h"
#include "lib/format/undo_journal.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/match_report.h"
#include "tools/mailtool/recovery.h"

namespace mailmatch {
namespace {

// Closes a descriptor when it goes.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes bytes at the end of the open file and hands them to the disk.
bool append_synced(int fd, const std::string& bytes, const std::string& name, std::string& err) {
  if (mailbuild::write_all(fd, bytes) && ::fsync(fd) == 0) return true;
  err = mailbuild::system_error(name, errno);
  return false;
}

// The journal opened at its end and locked for this command alone (twinsift locks it through a
// pass that deletes, and mailtool undo through an undo).
bool open_journal(const std::string& name, Fd& j, std::string& err) {
  j.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  if (j.fd < 0) {
    err = mailbuild::system_error(name, errno);
    return false;
  }
  struct stat st;
  if (fstat(j.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = name + ": not a plain file";
    return false;
  }
  if (flock(j.fd, LOCK_EX | LOCK_NB) != 0) {
    err = errno == EWOULDBLOCK ? name + ": in use by a twinsift pass; nothing marked"
                               : mailbuild::system_error(name, errno);
    return false;
  }
  return true;
}

// The pass's lines: the pass line (after a line break when a cut line ends the journal), then
// one line per record to mark.
bool journal_text(int fd, const std::string& mail_name, const std::string& image,
                  const std::vector<uint16_t>& records, std::string& out) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  uint8_t last = 0;
  if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) return false;
  if (undo_needs_line_break(st.st_size > 0 ? last : -1)) out += "\r\n";
  char line[200], date[20];
  int len =
      undo_pass_line(line, sizeof line, dt_format(mailbuild::today(), date), mail_name.c_str());
  if (len <= 0) return false;
  out.append(line, static_cast<size_t>(len));
  for (uint16_t n : records) {
    const uint8_t* rec =
        reinterpret_cast<const uint8_t*>(image.data()) + static_cast<size_t>(n) * 256;
    len = undo_entry_line(line, sizeof line, n, rec + undo_select_at, undo_fingerprint(rec));
    out.append(line, static_cast<size_t>(len));
  }
  return true;
}

// The record numbers to mark: every member but the survivor, in record order.
std::vector<uint16_t> records_to_mark(const Result& r) {
  std::vector<uint16_t> out;
  for (const Group& g : r.groups)
    for (uint32_t m : g.members)
      if (m != g.survivor) out.push_back(r.persons[m].record);
  std::sort(out.begin(), out.end());
  return out;
}

// Writes "####" over the Selection Code of each record still as it was read.
bool write_marks(const Fd& mail, const std::string& path, const std::string& image,
                 const std::vector<uint16_t>& records, MarkReport& report, std::string& err) {
  for (uint16_t n : records) {
    off_t at = static_cast<off_t>(n) * 256;
    char now[256];
    if (::pread(mail.fd, now, sizeof now, at) != 256 ||
        image.compare(static_cast<size_t>(at), 256, now, 256) != 0) {
      report.left_alone.push_back("record " + std::to_string(n) + ": changed since it was read");
      continue;
    }
    if (::pwrite(mail.fd, "####", 4, at + undo_select_at) != 4) {
      err = mailbuild::system_error(path, errno);
      return false;
    }
    ++report.marked;
  }
  if (::fsync(mail.fd) != 0) {
    err = mailbuild::system_error(path, errno);
    return false;
  }
  return true;
}

}  // namespace

bool mark_groups(const std::string& path, const std::string& image, const Result& r,
                 MarkReport& report, std::string& err) {
  std::vector<uint16_t> records = records_to_mark(r);
  if (records.empty()) return true;
  // The journal twinsift or an earlier run made, whatever the case of its name (DOS has none).
  std::string journal_name = mailbuild::undo_journal_path(path);
  std::vector<std::string> variants = mailbuild::case_variants(journal_name);
  if (variants.size() > 1) {
    err =
        variants[0] + ": journals of one list under names that differ only in case; nothing marked";
    return false;
  }
  if (!variants.empty()) journal_name = variants[0];
  // The mail file is opened for writing first: a list that cannot take the marks gets no
  // listing and no journal lines for them.
  Fd mail, journal, listing;
  mail.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (mail.fd < 0) {
    err = mailbuild::system_error(path, errno);
    return false;
  }
  if (!open_journal(journal_name, journal, err)) return false;
  // DUPELIST.TXT in the list's folder, whatever the case of its name.
  std::string listing_name =
      path.substr(0, path.size() - mailbuild::name_of(path).size()) + "DUPELIST.TXT";
  std::vector<std::string> listings = mailbuild::case_variants(listing_name);
  if (!listings.empty()) listing_name = listings[0];
  listing.fd = ::open(listing_name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (listing.fd < 0) {
    err = mailbuild::system_error(listing_name, errno);
    return false;
  }
  uint8_t zip_style = static_cast<uint8_t>(image[mail_header_zip_style]);
  std::string entries, lines;
  for (uint16_t n : records) {
    uint8_t rec[256];
    std::memcpy(rec, image.data() + static_cast<size_t>(n) * 256, 256);
    std::memset(rec + undo_select_at, '#', 4);  // the entry shows the record as it will be
    entries += dupelist_entry(rec, n, zip_style);
  }
  if (!journal_text(journal.fd, mailbuild::name_of(path), image, records, lines)) {
    err = journal_name + ": cannot be read";
    return false;
  }
  return append_synced(listing.fd, entries, listing_name, err) &&
         append_synced(journal.fd, lines, journal_name, err) &&
         write_marks(mail, path, image, records, report, err);
}

}  // namespace mailmatch

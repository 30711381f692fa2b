// The streaming CSV reader: a state machine over 1 MB blocks, so neither a huge file nor a
// field that never ends costs more memory than the limits allow.
#include "tools/mailtool/csv_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace mailbuild {

CsvReader::CsvReader(CsvSource source) : source_(std::move(source)), buf_(block_size, '\0') {}

bool CsvReader::fill() {
  at_ = len_ = 0;
  // The first block holds at least three bytes when the source has them, so that a
  // byte-order mark is seen whole.
  while (!eof_ && len_ < (started_ ? 1 : 3)) {
    long got = source_(buf_.data() + len_, buf_.size() - len_);
    if (got < 0) read_errno_ = errno ? errno : EIO;
    if (got <= 0)
      eof_ = true;
    else
      len_ += static_cast<size_t>(got);
  }
  if (!started_) {  // a UTF-8 byte-order mark says nothing about the data
    started_ = true;
    if (len_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    if (at_ == len_) return fill();
  }
  return at_ < len_;
}

bool CsvReader::more() { return at_ < len_ || fill(); }

bool CsvReader::line_end_in_buffer() const {
  bool quoted = false;
  for (size_t i = at_; i < len_; ++i) {
    if (buf_[i] == '"') quoted = !quoted;
    if (!quoted && (buf_[i] == '\n' || buf_[i] == '\r')) return true;
  }
  return false;
}

char CsvReader::detect_separator() {
  if (!more()) return sep_;
  // The whole first line is looked at, as far as one block holds it: the source may give
  // it in pieces.
  while (!eof_ && len_ < buf_.size() && !line_end_in_buffer()) {
    long got = source_(buf_.data() + len_, buf_.size() - len_);
    if (got < 0) read_errno_ = errno ? errno : EIO;
    if (got <= 0)
      eof_ = true;
    else
      len_ += static_cast<size_t>(got);
  }
  size_t counts[3] = {0, 0, 0};
  const char seps[3] = {',', ';', '\t'};
  bool quoted = false;
  for (size_t i = at_; i < len_; ++i) {
    char c = buf_[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (int k = 0; k < 3; ++k) counts[k] += c == seps[k];
  }
  int best = 0;
  for (int k = 1; k < 3; ++k)
    if (counts[k] > counts[best]) best = k;
  sep_ = seps[best];
  return sep_;
}

CsvReader::Status CsvReader::fail(long line, const std::string& what) {
  error_ = "line " + std::to_string(line) + ": " + what;
  return failed;
}

CsvReader::Status CsvReader::next(std::vector<std::string>& fields, long& line) {
  fields.clear();
  std::string field;
  bool quoted = false, in_field = false, any = false;
  size_t row_bytes = 0;
  line = line_;
  auto end_field = [&] {
    fields.push_back(std::move(field));
    field.clear();
    in_field = false;
  };
  while (true) {
    if (!more()) {
      if (read_errno_) return fail(line_, std::strerror(read_errno_));
      if (quoted) return fail(line, "a quoted field is not closed before the end of the file");
      if (!any) return end;
      end_field();
      return row;
    }
    char c = buf_[at_++];
    if (++row_bytes > max_row) return fail(line, "the row is longer than 1 MB");
    if (quoted) {
      if (c == '"') {
        if (!more() || buf_[at_] != '"') {
          quoted = false;
          continue;
        }
        ++at_;
      } else if (c == '\n') {
        ++line_;
      }
      field += c;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && more() && buf_[at_] == '\n') ++at_;
      ++line_;
      if (!any) {  // an empty line holds no row
        line = line_;
        continue;
      }
      end_field();
      return row;
    } else if (c == sep_) {
      any = true;
      end_field();
      if (fields.size() >= max_fields) return fail(line, "the row has more than 1024 fields");
      continue;
    } else if (c == '"' && !in_field) {
      quoted = in_field = any = true;
      continue;
    } else {
      field += c;
      in_field = any = true;
    }
    if (field.size() > max_field) return fail(line, "a field is longer than 64 KB");
  }
}

CsvSource csv_text_source(const std::string& text) {
  auto at = std::make_shared<size_t>(0);
  return [text, at](char* buf, size_t room) -> long {
    size_t n = std::min(room, text.size() - *at);
    std::memcpy(buf, text.data() + *at, n);
    *at += n;
    return static_cast<long>(n);
  };
}

CsvSource csv_fd_source(int fd) {
  return [fd](char* buf, size_t room) -> long {
    while (true) {
      ssize_t n = ::read(fd, buf, room);
      if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
  };
}

}  // namespace mailbuild

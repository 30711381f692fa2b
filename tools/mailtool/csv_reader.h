// Streaming CSV reader: rows of a CSV text read a block at a time from any source, with the
// quoting of RFC 4180 (quotes, doubled quotes, separators and line ends inside quotes), a
// separator that can be detected from the header line, the line on which each row starts, and
// limits that keep memory bounded whatever the input holds.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mailbuild {

// Gives up to `room` bytes into `buf`: the count, 0 at the end, -1 on a read error (errno set).
using CsvSource = std::function<long(char* buf, size_t room)>;

class CsvReader {
 public:
  static constexpr size_t block_size = 1 << 20;   // bytes read from the source at a time
  static constexpr size_t max_field = 64 * 1024;  // a field longer than this stops the reading
  static constexpr size_t max_row = 1 << 20;      // nor may a row hold more bytes than this
  static constexpr size_t max_fields = 1024;      // or more fields than this

  explicit CsvReader(CsvSource source);

  // Looks at the first line and takes ';' or a tab as the separator when it holds more of
  // them than commas outside quotes. Returns the separator. Call before the first row.
  char detect_separator();
  char separator() const { return sep_; }

  enum Status { row, end, failed };
  // The next row: its fields and the line it starts on (lines count from 1; a row holding a
  // quoted line end spans several). A line with nothing on it is skipped. `failed` on a read
  // error, an unterminated quote or a limit passed; error() then says what, at which line.
  Status next(std::vector<std::string>& fields, long& line);
  const std::string& error() const { return error_; }
  // The errno of a read error, 0 for a fault of the text itself.
  int read_errno() const { return read_errno_; }

 private:
  bool fill();
  bool more();  // at least one byte waits in the buffer (reads the next block when needed)
  bool line_end_in_buffer() const;  // a line end outside quotes waits in the buffer
  Status fail(long line, const std::string& what);

  CsvSource source_;
  std::string buf_;
  size_t at_ = 0, len_ = 0;
  bool eof_ = false, started_ = false;
  char sep_ = ',';
  long line_ = 1;
  std::string error_;
  int read_errno_ = 0;
};

// A source over a text held in memory (tests, fuzzing, small texts).
CsvSource csv_text_source(const std::string& text);
// A source over a host file descriptor (read in blocks; EINTR retried).
CsvSource csv_fd_source(int fd);

}  // namespace mailbuild

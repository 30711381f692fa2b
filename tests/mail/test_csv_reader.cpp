// The streaming CSV reader: the same rows whatever the block boundaries, the line each row
// starts on, and limits that stop a runaway input after a bounded amount of reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/mailtool/csv_reader.h"

namespace {

using mailbuild::CsvReader;

struct Row {
  std::vector<std::string> fields;
  long line;
  bool operator==(const Row& o) const { return fields == o.fields && line == o.line; }
};
void PrintTo(const Row& r, std::ostream* os) {
  *os << "line " << r.line << ":";
  for (const std::string& f : r.fields) *os << " [" << f << "]";
}

std::vector<Row> rows_of(CsvReader& reader, std::string* error = nullptr) {
  std::vector<Row> rows;
  Row r;
  CsvReader::Status s;
  while ((s = reader.next(r.fields, r.line)) == CsvReader::row) rows.push_back(r);
  if (error) *error = s == CsvReader::failed ? reader.error() : "";
  return rows;
}

// A source that gives at most `step` bytes a call, so every boundary falls everywhere.
mailbuild::CsvSource trickle(const std::string& text, size_t step) {
  auto at = std::make_shared<size_t>(0);
  return [text, step, at](char* buf, size_t room) -> long {
    size_t n = std::min({room, step, text.size() - *at});
    std::memcpy(buf, text.data() + *at, n);
    *at += n;
    return static_cast<long>(n);
  };
}

TEST(CsvReader, RowsAndLinesAreTheSameAtEveryBlockBoundary) {
  const std::string text =
      "\xEF\xBB\xBF"
      "a,\"b,c\",\"d\"\"e\"\r\n"
      "\r\n"
      "\"multi\r\nline\",,x\n"
      "\"\",last\r"
      "tail";
  const std::vector<Row> expected = {
      {{"a", "b,c", "d\"e"}, 1}, {{"multi\r\nline", "", "x"}, 3}, {{"", "last"}, 5}, {{"tail"}, 6}};
  for (size_t step : {size_t(1), size_t(2), size_t(3), size_t(7), text.size()}) {
    SCOPED_TRACE(step);
    CsvReader reader(trickle(text, step));
    EXPECT_EQ(rows_of(reader), expected);
  }
}

TEST(CsvReader, SeparatorIsTakenFromTheHeaderLine) {
  struct Case {
    const char* text;
    char sep;
  } cases[] = {{"Last,First\nA;B,C\n", ','},  {"Last;First;\"Zip,Code\"\nA;B;C\n", ';'},
               {"Last\tFirst\nA\tB\n", '\t'}, {"Last\n", ','},
               {"\"a;b;c\",d\n", ','},        {";x,y,z\n", ','}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CsvReader reader(mailbuild::csv_text_source(c.text));
    EXPECT_EQ(reader.detect_separator(), c.sep);
    CsvReader piecewise(trickle(c.text, 1));  // the whole header line counts, not its first piece
    EXPECT_EQ(piecewise.detect_separator(), c.sep);
  }
}

// Any amount of input that never closes a field, a row or a quote stops the reading within
// a few blocks, with the line named.
TEST(CsvReader, RunawayInputStopsWithinTheLimits) {
  struct Case {
    const char* name;
    std::string start;  // then the filler byte forever
    char filler;
    std::string error;
  } cases[] = {
      {"a field that never ends", "Last\n", 'x', "line 2: a field is longer than 64 KB"},
      {"a quote that never closes", "Last\n\"", 'x', "line 2: a field is longer than 64 KB"},
      {"a row of empty fields", "Last\n", ',', "line 2: the row has more than 1024 fields"},
      {"quoted line ends", "Last\nA,\"", '\n', "line 2: a field is longer than 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto given = std::make_shared<size_t>(0);
    std::string start = c.start;
    char filler = c.filler;
    CsvReader reader([start, filler, given](char* buf, size_t room) -> long {
      std::memset(buf, filler, room);
      size_t n = *given < start.size() ? std::min(room, start.size() - *given) : room;
      if (*given < start.size()) std::memcpy(buf, start.data() + *given, n);
      *given += n;
      return static_cast<long>(n);
    });
    std::string error;
    rows_of(reader, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_LE(*given, 3 * CsvReader::block_size);
  }
}

TEST(CsvReader, ReadErrorsAndUnclosedQuotesAreFailures) {
  std::string error;
  CsvReader unclosed(mailbuild::csv_text_source("a\n\"b\nc\n"));
  EXPECT_EQ(rows_of(unclosed, &error).size(), 1u);
  EXPECT_EQ(error, "line 2: a quoted field is not closed before the end of the file");
  CsvReader broken([](char*, size_t) -> long { return errno = EIO, -1; });
  rows_of(broken, &error);
  EXPECT_EQ(error, "line 1: Input/output error");
  EXPECT_EQ(broken.read_errno(), EIO);
}

}  // namespace

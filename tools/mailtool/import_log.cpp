// The log of an import: one summary line per kind and column for the terminal, every case by
// its line for the report file.
#include "tools/mailtool/csv_import.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// Caps the stored lines only; the count goes on, and summary() reads lines[0], so this must stay
// at least 1.
constexpr size_t lines_kept = 10;  // the lines a summary names

std::string quoted(const std::string& pc_text) { return "\"" + cp437_to_utf8(pc_text) + "\""; }

}  // namespace

std::string line_list(const std::vector<long>& lines, size_t total) {
  std::string out = total == 1 ? "line " : "lines ";
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? ", " : "") + std::to_string(lines[i]);
  if (total > lines.size()) out += " and " + std::to_string(total - lines.size()) + " more";
  return out;
}

void ImportLog::count(const std::string& column, const std::string& kind, long line) {
  auto key = std::make_pair(column, kind);
  Tally& t = tallies_[key];
  // A zero count means a new pair, so order_ takes each pair once, in the order of first
  // appearance that summary() follows.
  if (t.count++ == 0) order_.push_back(key);
  if (t.lines.size() < lines_kept) t.lines.push_back(line);
}

void ImportLog::value(const std::string& column, const std::string& kind, long line,
                      const std::string& before, const std::string& after) {
  count(column, kind, line);
  // An empty before drops the arrow, leaving only the quoted after.
  report_ += "line " + std::to_string(line) + ": " + column + ": " + kind + ": " +
             (before.empty() ? "" : quoted(before) + " -> ") + quoted(after) + "\n";
}

void ImportLog::row(const std::string& kind, long line, const std::string& detail) {
  // The empty column name marks a whole-row kind, which summary() words as a line list, not a
  // value count.
  count("", kind, line);
  report_ += "line " + std::to_string(line) + ": " + kind +
             (detail.empty() ? "" : " (" + detail + ")") + "\n";
}

std::vector<std::string> ImportLog::summary() const {
  std::vector<std::string> out;
  for (const auto& key : order_) {
    // at() finds every key, since count() makes the tally before it adds to order_.
    const Tally& t = tallies_.at(key);
    if (key.first.empty())
      out.push_back(key.second + ": " + line_list(t.lines, t.count));
    else
      out.push_back(key.first + ": " + std::to_string(t.count) +
                    (t.count == 1 ? " value " : " values ") + key.second + ", first at line " +
                    std::to_string(t.lines[0]));
  }
  return out;
}

}  // namespace mailbuild

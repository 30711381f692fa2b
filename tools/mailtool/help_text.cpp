// mailtool's help texts fitted to a 79-column terminal: prose paragraphs (lines that start
// at column 1) are filled anew, indented lines (tables of options) kept as written, and a
// long usage line broken with its continuation indented.
#include <sstream>

#include "tools/mailtool/command.h"

namespace mailtool {
namespace {

constexpr size_t width = 79;

// The words filled into lines of at most width columns, each starting with indent.
std::string fill(const std::string& words, const std::string& first, const std::string& indent) {
  std::istringstream in(words);
  std::string word, line = first, out;
  bool empty = true;
  while (in >> word) {
    if (!empty && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line = indent;
      empty = true;
    }
    line += (empty ? "" : " ") + word;
    empty = false;
  }
  return out + line + "\n";
}

}  // namespace

std::string fit_help(const std::string& text) {
  std::istringstream in(text);
  std::string line, paragraph, out;
  auto flush = [&] {
    if (!paragraph.empty()) out += fill(paragraph, "", "");
    paragraph.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("usage: ", 0) == 0) {
      flush();
      out += fill(line.substr(7), "usage: ", "         ");
    } else if (line.empty() || line[0] == ' ') {
      flush();
      out += line + "\n";
    } else {
      paragraph += (paragraph.empty() ? "" : " ") + line;
    }
  }
  flush();
  return out;
}

}  // namespace mailtool

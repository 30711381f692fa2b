// Reading a command line the way the interpreter's built-ins take it: the command word, then
// names separated by blanks (a name that starts with a double quote keeps its blanks up to the
// closing quote) and the switches the command knows. Nothing else is special: ';', '|', '<', '>',
// '&', '$' and quotes of other kinds are characters of names.

#include "pc/bytes.h"
#include "pc/internal/command_internal.h"

namespace pc::cmd {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A switch starts at text[i] ('/'): a known letter followed by the end, a blank, '/' or '\'.
bool switch_at(std::string_view text, size_t i, std::string_view known, char& letter) {
  if (i + 1 >= text.size()) return false;
  letter = ascii_upper(text[i + 1]);
  if (known.find(letter) == std::string_view::npos) return false;
  return i + 2 == text.size() || is_blank(text[i + 2]) || text[i + 2] == '/' || text[i + 2] == '\\';
}

}  // namespace

void split_command(std::string_view line, std::string_view& word, std::string_view& rest) {
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end]) && line[end] != '/') ++end;
  word = line.substr(start, end - start);
  rest = line.substr(end);
}

Args parse_args(std::string_view text, std::string_view known) {
  Args args;
  std::string name;
  // A name that starts with a quote may quote again after its closing quote ("a"" b" is
  // "a b"); in any other name a quote is one of its characters, so the name typed is the
  // name acted on.
  bool in_name = false, quoted = false, quoting_name = false;
  auto finish_name = [&] {
    if (in_name) args.names.push_back(name);
    name.clear();
    in_name = quoting_name = false;
  };
  auto opens_quote = [&](size_t i) {
    return text[i] == '"' && (!in_name || quoting_name) &&
           text.find('"', i + 1) != std::string_view::npos;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i], letter = 0;
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        name.push_back(c);
      continue;
    }
    if (is_blank(c)) {
      finish_name();
    } else if (c == '/' && switch_at(text, i, known, letter)) {
      finish_name();
      args.switches.push_back(letter);
      ++i;
    } else if (opens_quote(i)) {
      quoted = in_name = quoting_name = true;
    } else {
      name.push_back(c);
      in_name = true;
    }
  }
  finish_name();
  return args;
}

}  // namespace pc::cmd

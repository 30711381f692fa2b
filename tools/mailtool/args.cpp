// mailtool's command-line reading and its messages.
#include <cstdlib>
#include <cstring>

#include "tools/mailtool/command.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {
namespace {

// Whether the command takes --name, whether with a value, and whether more than once
// ("name=*" in the command's options).
bool known_option(const Command& c, const std::string& name, bool& valued, bool& repeated) {
  // Blanks at both ends let the first and last option match as whole words: in " records= force "
  // the name force is found, but rec is not.
  std::string list = std::string(" ") + c.options + " ";
  repeated = list.find(" " + name + "=* ") != std::string::npos;
  valued = repeated || list.find(" " + name + "= ") != std::string::npos;
  return valued || list.find(" " + name + " ") != std::string::npos;
}

// Cuts the synopsis at its first bracket: "N FOLDER [--force]" gives "N FOLDER".
std::string expected_words(const Command& c) {
  std::string s = c.synopsis;
  size_t opt = s.find(" [");
  return opt == std::string::npos ? s : s.substr(0, opt);
}

}  // namespace

// Null means the option was not given; a flag that was given yields an empty string. The pointer
// leads into this Args and must not outlive it.
const std::string* Args::get(const char* name) const {
  for (const auto& o : options)
    if (o.first == name) return &o.second;
  return nullptr;
}

bool Args::has(const char* name) const { return get(name) != nullptr; }

// Keeps the order of the command line; get returns only the first value.
std::vector<std::string> Args::all(const char* name) const {
  std::vector<std::string> values;
  for (const auto& o : options)
    if (o.first == name) values.push_back(o.second);
  return values;
}

// Reads argv from index from onwards. On false err holds the message, and out may be partly
// filled.
bool parse_args(const Command& c, int argc, char** argv, int from, Args& out, std::string& err) {
  // Set before anything can fail, because usage takes the command's name from here.
  out.command = &c;
  bool options_end = false;
  for (int i = from; i < argc; ++i) {
    std::string w = argv[i];
    // The size test makes a lone - an ordinary word, which commands accept as standard input or
    // output. The first -- ends the options and is dropped; later ones are words.
    if (options_end || w.size() < 3 || w.compare(0, 2, "--") != 0) {
      if (w == "--" && !options_end)
        options_end = true;
      else
        out.words.push_back(w);
      continue;
    }
    size_t eq = w.find('=');
    // For --encoding=utf8 the = is at 10, so 8 characters from 2 give encoding.
    std::string name = w.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    bool valued = false, repeated = false;
    if (!known_option(c, name, valued, repeated)) {
      err = "unknown option --" + name;
      return false;
    }
    if (!repeated && out.get(name.c_str())) {
      err = "option --" + name + " is given twice";
      return false;
    }
    std::string value;
    if (valued && eq != std::string::npos) {
      // Only the first = divides: --name=a=b has the value a=b.
      value = w.substr(eq + 1);
    } else if (valued) {
      if (i + 1 >= argc) {
        err = "option --" + name + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like, even with leading dashes, and steps past
      // it.
      value = argv[++i];
    } else if (eq != std::string::npos) {
      err = "option --" + name + " takes no value";
      return false;
    }
    out.options.emplace_back(name, value);
  }
  int n = static_cast<int>(out.words.size());
  if (n < c.min_words || n > c.max_words) {
    err = (n < c.min_words ? "too few words: " : "too many words: ") + std::string("expected ") +
          expected_words(c);
    return false;
  }
  return true;
}

// Returns the status, so that a command can end with return fail(err).
int fail(const std::string& message) {
  std::fprintf(stderr, "mailtool: %s\n", message.c_str());
  return failed;
}

void warn(const std::string& message) { std::fprintf(stderr, "mailtool: %s\n", message.c_str()); }

std::string counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

int usage(const Args& a, const std::string& message) {
  std::fprintf(stderr, "mailtool %s: %s (mailtool %s --help)\n", a.command->name, message.c_str(),
               a.command->name);
  return wrong_usage;
}

// For --encoding=latin1 the message reads "--encoding=latin1: unknown value (accepted: utf8 or
// cp437)".
int bad_value(const Args& a, const char* option, const char* accepted) {
  const std::string* v = a.get(option);
  return usage(a, std::string("--") + option + "=" + (v ? *v : "") +
                      ": unknown value (accepted: " + accepted + ")");
}

// When the data itself goes to standard output, the report must not mix with it.
FILE* report_stream(const std::string& output) { return output == "-" ? stderr : stdout; }

// Without --date this is true and day keeps the caller's value.
bool date_option(const Args& a, uint16_t& day) {
  const std::string* v = a.get("date");
  return !v || mailbuild::parse_date(*v, day);
}

bool number_option(const Args& a, const char* name, long lo, long hi, long& out) {
  const std::string* v = a.get(name);
  if (!v) return true;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  // The empty test is needed because strtol stops at the end of an empty text just as after a good
  // number. out changes only on success, so the caller's default survives.
  if (v->empty() || *end || n < lo || n > hi) return false;
  out = n;
  return true;
}

}  // namespace mailtool

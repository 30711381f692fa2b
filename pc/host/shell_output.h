// A host command's output on the PC's screen: the bytes a Linux program writes (UTF-8, LF line
// ends, tabs, terminal escape sequences) made into what the PC's teletype shows (CP437, CR LF,
// blanks), and the headless run of a shell command line whose output goes there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// Streaming conversion; feed it the output piece by piece, in order.
class ShellText {
 public:
  // Appends to out the teletype bytes for the next piece of output: LF becomes CR LF, a tab
  // the blanks to the next multiple of 8 columns, a character outside ASCII its CP437 byte (or
  // '?' when the PC has no such glyph, and for bytes that are not UTF-8), escape sequences and
  // other control characters but bell and backspace are dropped.
  void feed(const uint8_t* bytes, size_t count, std::string& out);
  void finish(std::string& out);  // the end of the output: a cut character shows as '?'

 private:
  void put(char32_t code_point, std::string& out);
  void put_control(uint8_t byte, std::string& out);
  enum class State : uint8_t { text, escape, csi, string, string_escape };
  State state_ = State::text;
  char32_t code_ = 0;
  int need_ = 0;    // continuation bytes still owed by a UTF-8 sequence
  int column_ = 0;  // where the teletype's cursor stands, for tabs
};

// Runs "/bin/sh -c line" with /dev/null as its input and its output and errors written onto
// the PC's screen as they come. Returns its exit code, or -1 when it could not start or was
// ended by a signal.
int host_run_shell_to_screen(const std::string& line);

}  // namespace pc

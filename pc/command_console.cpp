// The stand-in COMMAND.COM's console: its output through the teletype, its questions, and the
// screenful pauses of DIR /P. Ctrl-C at a question stops the command, never the program that
// started the interpreter.
#include <string>

#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/internal/command_internal.h"
#include "pc/video.h"

namespace pc::cmd {
namespace {

constexpr uint8_t ctrl_c = 3;
constexpr uint8_t backspace = 8;
constexpr uint8_t enter = 13;

// One typed byte; an extended key (a 0 and its scan code) reads as 0.
uint8_t read_key() {
  uint8_t b = dos_getch();
  if (b == 0) dos_getch();
  return b;
}

// A typed line for a question, echoed; false on Ctrl-C.
bool read_answer(std::string& line) {
  line.clear();
  for (;;) {
    uint8_t b = read_key();
    if (b == ctrl_c) {
      out("^C\r\n");
      return false;
    }
    if (b == enter) break;
    if (b == backspace) {
      if (!line.empty()) {
        line.pop_back();
        out("\b \b");
      }
      continue;
    }
    if (b < 32 || line.size() >= 64) continue;
    line.push_back(static_cast<char>(b));
    out(std::string_view(line).substr(line.size() - 1));
  }
  out("\r\n");
  return true;
}

}  // namespace

void out(std::string_view text) {
  bios_teletype_text(video_active_page(), reinterpret_cast<const uint8_t*>(text.data()),
                     text.size());
}

void out_line(std::string_view text) {
  out(text);
  out("\r\n");
}

namespace {
bool failed = false;
}  // namespace

void out_failure(std::string_view text) {
  out_line(text);
  failed = true;
}

bool take_failure() {
  bool was = failed;
  failed = false;
  return was;
}

std::string with_commas(uint64_t n) {
  std::string digits = std::to_string(n), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

Answer ask_yes_no(std::string_view question) {
  std::string line;
  for (;;) {
    out(question);
    out(" ");
    if (!read_answer(line)) return Answer::cancel;
    size_t first = line.find_first_not_of(' ');
    char c = first == std::string::npos ? 0 : ascii_upper(line[first]);
    if (c == 'Y') return Answer::yes;
    if (c == 'N') return Answer::no;
  }
}

Answer ask_overwrite(std::string_view name) {
  out("Overwrite ");
  out(name);
  out(" (Yes/No/All)?");
  for (;;) {
    uint8_t b = read_key();
    if (b == ctrl_c) {
      out("^C\r\n");
      return Answer::cancel;
    }
    char c = static_cast<char>(ascii_upper(b));
    if (c != 'Y' && c != 'N' && c != 'A') continue;
    out(std::string(1, c));
    out("\r\n");
    return c == 'Y' ? Answer::yes : c == 'N' ? Answer::no : Answer::all;
  }
}

bool Pager::line(std::string_view text) {
  // The teletype wraps after the 80th column, so the line's CR LF always starts a row of its own.
  int rows = static_cast<int>(text.size() / screen_cols) + 1;
  if (paused_ && rows_ > 0 && rows_ + rows > screen_rows - 1) {
    out("Press any key to continue . . .");
    uint8_t b = read_key();
    out("\r\n");
    if (b == ctrl_c) {
      out("^C\r\n");
      return false;
    }
    rows_ = 1;  // the prompt's row is still on the screen
  }
  out_line(text);
  rows_ += rows;
  return true;
}

}  // namespace pc::cmd

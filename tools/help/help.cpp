// HELP.EXE for Linux: shows a short help screen for the context named by its two command-line
// words (program and topic), waits for a key and returns 0. On a terminal it draws with plain
// ANSI sequences in raw mode; otherwise it writes the text and reads at most one byte.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Topic {
  const char* name;
  const char* topic;
  std::vector<const char*> lines;
};

const Topic topics[] = {
    {"SETUP", "SETSYS",
     {"System setup edits the suite's settings in PROFILE1.DAT.",
      "",
      "  S  the suite's system date (the date all programs use)",
      "  V  the video monitor (Colour or Monochrome) and its contrast",
      "  D  the drive that holds the data files",
      "  P  the printer page format: width, margin, depth, gap,",
      "     line end and page end",
      "  E  end; you are asked whether to write the settings back",
      "",
      "Esc also ends."}},
};

const std::vector<const char*> general = {
    "Keys at every prompt of the suite:",
    "",
    "  Enter        accept the entry or the highlighted choice",
    "  Esc          go back, or leave the dialogue",
    "  Arrow keys   move between choices and within a field",
    "  Home, End    first and last choice; start and end of a field",
    "  Ins, Del     insert mode, delete a character",
    "  F1           this help",
    "  Ctrl-C       end the program at once",
};

const std::vector<const char*>& lines_for(const std::string& name, const std::string& topic) {
  for (const Topic& t : topics) {
    if (strcasecmp(t.name, name.c_str()) == 0 && strcasecmp(t.topic, topic.c_str()) == 0) return t.lines;
  }
  return general;
}

void say(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(1, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string title_of(const std::string& name, const std::string& topic) {
  std::string title = "HELP";
  if (!name.empty()) title += "  " + name;
  if (!topic.empty()) title += " / " + topic;
  return title;
}

// Reads one key; the rest of a key's sequence (arrows, function keys) is read too, so that
// it does not reach the program that called for help.
void wait_for_key() {
  char buf[64];
  if (read(0, buf, sizeof buf) <= 0) return;
  pollfd p = {0, POLLIN, 0};
  while (poll(&p, 1, 30) > 0 && read(0, buf, sizeof buf) > 0) {
  }
}

void show_on_terminal(const std::string& title, const std::vector<const char*>& lines) {
  termios saved;
  tcgetattr(0, &saved);
  termios raw = saved;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(0, TCSADRAIN, &raw);
  std::string screen = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  screen += "\x1b[2;3H\x1b[7m " + title + " \x1b[0m";
  int row = 4;
  for (const char* line : lines) screen += "\x1b[" + std::to_string(row++) + ";3H" + line;
  screen += "\x1b[" + std::to_string(row + 1) + ";3HPress any key to return.";
  say(screen);
  wait_for_key();
  say("\x1b[0m\x1b[?25h\x1b[H\x1b[2J");
  tcsetattr(0, TCSADRAIN, &saved);
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = argc > 1 ? argv[1] : "", topic = argc > 2 ? argv[2] : "";
  std::string title = title_of(name, topic);
  const std::vector<const char*>& lines = lines_for(name, topic);
  if (isatty(0) && isatty(1)) {
    show_on_terminal(title, lines);
    return 0;
  }
  std::string text = title + "\n\n";
  for (const char* line : lines) text += std::string(line) + "\n";
  say(text);
  char byte;
  if (read(0, &byte, 1) < 0) return 0;
  return 0;
}

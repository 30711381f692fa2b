// The suite's help program (tessaly-help; HELP.EXE in a data folder): shows a short help
// screen for the context named by its two command-line words (program and topic; with none,
// the program TESSALY_PROGRAM names), waits for a key and returns 0. On a terminal it draws
// with plain ANSI sequences in raw mode; otherwise it writes the text and reads at most one
// byte.
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One help screen, found by program name and topic without regard to letter case. Each entry of
// lines takes one screen row on a terminal, or one line of plain text.
struct Topic {
  const char* name;
  const char* topic;  // nullptr: whatever topic the program asks with
  std::vector<const char*> lines;
};

// lines_for searches this in order and takes the first match. The commas matter: two neighbouring
// literals without one between them join into a single line. The longest entries hold 19 lines,
// which puts the closing prompt of show_on_terminal on row 24; another line would push it past the
// bottom of a 24-row terminal.
const Topic topics[] = {
    {"SETUP",
     "SETSYS",
     {"setup edits the suite's settings in PROFILE1.DAT. At \"Select Option\":", "",
      "  S   the suite's system date: type it (e.g. 15 JAN 89 or 1/15/89), Enter;",
      "      Backspace, Del, Left, Right and Ins edit it, Ctrl-K erases from the",
      "      cursor on; Esc, Enter or Ctrl-Y in its first cell keeps the old date",
      "  V   the video monitor (C or M), then for colour the contrast (N or H)",
      "  D   the drive that holds the data files (a letter)",
      "  P   the printer page format: F lineprinter on or off, W width, M margin,",
      "      D depth, G gap (a number and Enter), L line end, P page end; E back",
      "  E   or Esc: the end. Y writes the settings back, any other key leaves",
      "      PROFILE1.DAT as it was.", "", "  F1      this help, at \"Select Option\"",
      "  Ctrl-C  ends setup at once (status 3); nothing is written"}},
    {"FILEUTIL",
     "MENU",
     {"fileutil runs file chores from its one-line menu. At \"Select option\":", "",
      "  D   the files of a drive or folder (Enter: the current drive)",
      "  C   copy, E erase, R rename a file (the names are asked for)",
      "  V   view a text file on the screen; L list it on the printer",
      "  T   print the printer test page TESTPAGE", "  P   run a program",
      "  Enter or Esc: the end of fileutil.", "",
      "Any other key shows its code; the next key brings the menu back.", "",
      "A name is typed into an empty field (Enter ends it at the cursor): Del,",
      "Backspace, Left, Right and Ins edit it, Ctrl-K erases from the cursor on.",
      "Esc (like Up, Down, Home and End) acts only in a field's first cell: from",
      "a second name back to the first, else to OK / CANCEL (Esc: CANCEL).", "",
      "  F1      this help, at \"Select option\"", "  Ctrl-C  ends fileutil at once (status 3)"}},
    {"TWINSIFT",
     nullptr,
     {"twinsift finds duplicates in the list TSMAIL.DAT selects. In the menus:",
      "  Up, Left, U         the choice above", "  Down, Right, Space  the choice below",
      "  Enter               take the highlighted choice",
      "  Z, A, L, C          Zip code key, Address, Lastname or Company field",
      "  Esc                 the menu before; in the first menu the end (Q too)", "",
      "In the forms (List / Auto Delete; Printer / Screen / Disk File):",
      "  Right, Down         the next button     Left, Up  the button before",
      "  Home, End           the first, the last button",
      "  Enter               take the highlighted button",
      "  Esc                 back to the first menu", "",
      "A key pressed during the pass pauses it until the next key. twinsift",
      "ends after its pass at the key that answers \"Done.\".", "",
      "  F1                  this help",
      "  Ctrl-C              the end at once (status 3), in a form or at \"Hit any",
      "                      key\", not in a menu"}},
    {"TEXTKIT",
     nullptr,
     {"textkit works on text files; the source file is never changed. In the menu:",
      "  Up, Left, U         the choice above", "  Down, Right, Space  the choice below",
      "  Enter               take the highlighted choice",
      "  L V C A S R B       TEST, VIEW, CLEAN, ALLCAPS, SPLIT, RECOMBINE, BLOCK",
      "                      (UNCAPS has no letter: move to it, then Enter)",
      "  Esc                 the end of textkit", "",
      "A form keeps the names typed last; typing writes over a name (OLD.TXT",
      "over UNIX.TXT gives OLD.TXTT): Ctrl-K erases from the cursor on, Ctrl-Y",
      "the whole field. Enter or ' in a field's first cell keeps its name. Esc,",
      "Up, Down, Home and End act only in a first cell: Esc goes back to the menu.",
      "A file that holds bytes is replaced only after y to \"Replace it?\".",
      "VIEW: any key shows the next page, PgUp the page before, Esc ends it.",
      "RECOMBINE asks on the bottom line for the files to add, until Esc.", "",
      "  F1                  this help",
      "  Ctrl-C              the end at once (status 3), in a form or at a",
      "                      question, not in the menu"}},
};

// For a program the suite does not know: where the help of each one is found.
const std::vector<const char*> index_lines = {
    "The Tessaly suite's help shows the keys of each program and how it is left:",
    "",
    "  tessaly-help twinsift         the duplicate finder",
    "  tessaly-help setup SETSYS     the settings editor",
    "  tessaly-help textkit          the text file tools",
    "  tessaly-help fileutil MENU    the file chores",
    "",
    "F1 at a key prompt of a program shows its own; Ctrl-C at a key prompt ends",
    "a program at once (status 3).",
};

// The program asking: the first word, else the one the suite's harness names.
std::string program_of(const std::string& word) {
  // A word from the command line is used just as typed; only the name from the environment loses
  // its folders below.
  if (!word.empty()) return word;
  const char* caller = getenv("TESSALY_PROGRAM");
  // getenv gives a null pointer for an unset variable, and a std::string must not be built from
  // that.
  std::string name = caller ? caller : "";
  // Keeps what follows the last slash: /opt/bin/textkit becomes textkit. Without a slash
  // find_last_of gives npos, and npos + 1 wraps to 0, so the whole name stays.
  return name.substr(name.find_last_of('/') + 1);
}

// Tries program and topic together, then the program alone, then falls back to the index, so there
// is something to show for any name. The reference points at namespace-scope data and stays good
// until the program ends.
const std::vector<const char*>& lines_for(const std::string& name, const std::string& topic) {
  for (const Topic& t : topics) {
    // The null test has to come before the second strcasecmp, which cannot take a null pointer.
    // For "setup" without a topic this pass fails, as "" is not SETSYS, and the next loop finds
    // the entry.
    if (strcasecmp(t.name, name.c_str()) == 0 &&
        (!t.topic || strcasecmp(t.topic, topic.c_str()) == 0))
      return t.lines;
  }
  // A program named with another topic, or none, still gets its own keys.
  for (const Topic& t : topics)
    if (strcasecmp(t.name, name.c_str()) == 0) return t.lines;
  return index_lines;
}

// Repeats write until the whole text is out, since one call may take only part of it. A failed
// write drops the rest without a message, and the loop cannot spin on a result of 0.
void say(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(1, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// SETUP and SETSYS give "HELP  SETUP / SETSYS"; an empty part is left out together with its
// separator.
std::string title_of(const std::string& name, const std::string& topic) {
  std::string title = "HELP";
  if (!name.empty()) title += "  " + name;
  if (!topic.empty()) title += " / " + topic;
  return title;
}

// A negative timeout skips poll and blocks in read; otherwise the wait lasts at most timeout_ms.
// False means no byte came: time ran out, input ended or a call failed. It reads one byte straight
// from the descriptor, because a buffered read could swallow keys meant for the calling program.
bool next_byte(unsigned char& byte, int timeout_ms) {
  pollfd p = {0, POLLIN, 0};
  if (timeout_ms >= 0 && poll(&p, 1, timeout_ms) <= 0) return false;
  return read(0, &byte, 1) == 1;
}

// Reads one key and the rest of its sequence (ESC [ ... final, ESC O x, a UTF-8 character),
// so that no part of it reaches the program that called for help; keys typed after it are
// left to that program.
void wait_for_key() {
  unsigned char byte;
  // The first byte may take as long as the user likes. At end of input this returns at once.
  if (!next_byte(byte, -1)) return;
  if (byte >= 0xC0) {
    // The lead byte of a UTF-8 character tells how many bytes follow: 0xC3 has one, 0xE2 two, 0xF0
    // three.
    int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    // The 30 ms limit keeps a character that is cut short from holding up the return.
    while (more-- > 0 && next_byte(byte, 30)) {
    }
    return;
  }
  // A lone Esc is told from a sequence by time: if nothing follows within 30 ms, it was the key
  // itself. With Alt and a letter, the letter is the second byte and is used up here.
  if (byte != 0x1B || !next_byte(byte, 30)) return;
  if (byte == 'O') {
    // One byte ends this form, as in ESC O P for F1 on many terminals.
    next_byte(byte, 30);
  } else if (byte == '[') {
    // Parameter bytes lie below 0x40, so the loop runs to the first byte from 0x40 to 0x7E. For
    // PgUp, ESC [ 5 ~, it passes over 5 and stops at the tilde.
    while (next_byte(byte, 30) && !(byte >= 0x40 && byte <= 0x7E)) {
    }
  }
}

// Needs a terminal on both descriptors, which main checks first; the settings read here are the
// ones put back at the end.
void show_on_terminal(const std::string& title, const std::vector<const char*>& lines) {
  termios saved;
  tcgetattr(0, &saved);
  termios raw = saved;
  // Without ICANON a key arrives before Enter is pressed. Without ISIG Ctrl-C is a key like the
  // others, so it cannot end the program while the terminal is still in raw mode.
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  // Ctrl-S and Ctrl-Q must count as keys too, not stop and start the output.
  raw.c_iflag &= ~(IXON | ICRNL);
  // read then blocks until one byte is there, which the untimed first call in wait_for_key relies
  // on.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN lets pending output finish and, unlike TCSAFLUSH, keeps keys already typed.
  tcsetattr(0, TCSADRAIN, &raw);
  // Resets the attributes, clears the screen and hides the cursor. The whole screen is gathered in
  // one string, so that it goes out together.
  std::string screen = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  screen += "\x1b[2;3H\x1b[7m " + title + " \x1b[0m";
  int row = 4;
  // Each line is placed by its own row and column 3, so no newline is needed and the screen does
  // not scroll between lines.
  for (const char* line : lines) screen += "\x1b[" + std::to_string(row++) + ";3H" + line;
  // row is already one past the last line, so the + 1 leaves a blank row: 19 lines fill rows 4 to
  // 22, row ends at 23 and the prompt stands on 24.
  screen += "\x1b[" + std::to_string(row + 1) + ";3HPress any key to return.";
  say(screen);
  wait_for_key();
  // The cursor has to be shown again here: tcsetattr restores the line settings, not what escape
  // sequences changed.
  say("\x1b[0m\x1b[?25h\x1b[H\x1b[2J");
  tcsetattr(0, TCSADRAIN, &saved);
}

}  // namespace

const char usage[] =
    "Usage: tessaly-help [PROGRAM [TOPIC]]\n"
    "Shows the keys of a program of the Tessaly suite and how it is left, then\n"
    "waits for a key. The suite runs it on F1 when the current folder has no\n"
    "HELP.EXE. Without a PROGRAM it shows the keys of the program named by\n"
    "TESSALY_PROGRAM, which the suite's programs set for what they start.\n"
    "Without a terminal it writes the text to standard output.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

int main(int argc, char** argv) {
  // Only the first word is tested, and before program_of, which would take --help for a program
  // name.
  if (argc > 1 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "--version") == 0)) {
    say(strcmp(argv[1], "--help") == 0 ? usage
                                       : "tessaly-help (Tessaly suite) " TESSALY_VERSION "\n");
    return 0;
  }
  std::string name = program_of(argc > 1 ? argv[1] : ""), topic = argc > 2 ? argv[2] : "";
  std::string title = title_of(name, topic);
  const std::vector<const char*>& lines = lines_for(name, topic);
  // If either side is redirected, the plain text is written: escape sequences would spoil a file,
  // and raw mode needs a terminal for input.
  if (isatty(0) && isatty(1)) {
    show_on_terminal(title, lines);
    return 0;
  }
  std::string text = title + "\n\n";
  for (const char* line : lines) text += std::string(line) + "\n";
  say(text);
  char byte;
  // Holds the text until a byte or the end of input comes. A byte, the end and an error all lead
  // to status 0.
  if (read(0, &byte, 1) < 0) return 0;
  return 0;
}

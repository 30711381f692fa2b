// What the pieces of the stand-in COMMAND.COM share: its console output and questions, the
// argument reader, DOS names and wildcards over host folders, and the built-in commands.
// Not for use outside pc/.
#pragma once
#include "pc/internal/inside_pc.h"

#include <dirent.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc::cmd {

// ---- console (command_console.cpp) ----
void out(std::string_view text);       // bytes through the teletype of the active page
void out_line(std::string_view text);  // the text and CR LF
// The message of a failure, as out_line; the command then ends with return code 1 (fileutil's
// one-chore run passes it on as its status).
void out_failure(std::string_view text);
bool take_failure();  // whether out_failure was called since the last take; clears it
std::string with_commas(uint64_t n);  // 1234567 -> "1,234,567"

enum class Answer { yes, no, all, cancel };
// Asks question (e.g. "Are you sure (Y/N)?") and reads a typed line, as DOS does, until it
// starts with Y or N; Ctrl-C gives cancel (after "^C").
Answer ask_yes_no(std::string_view question);
// Asks "Overwrite NAME (Yes/No/All)?" and reads one key: Y, N or A (any case); Ctrl-C cancels.
Answer ask_overwrite(std::string_view name);

// Screenful pauses for DIR /P: every line goes through line(); before a line would push one of
// the lines since the last pause off the screen, "Press any key to continue . . ." waits for a
// key. A line longer than the screen is wide counts the rows it takes. line() gives false when
// Ctrl-C was pressed at the pause (the command stops).
class Pager {
 public:
  explicit Pager(bool paused) : paused_(paused) {}
  bool line(std::string_view text);

 private:
  bool paused_;
  int rows_ = 0;  // screen rows written since the last pause
};

// ---- arguments (command_args.cpp) ----
struct Args {
  std::vector<std::string> names;  // blank-separated words; a leading double quote keeps blanks
  std::string switches;            // the known switch letters given, upper case, in order
};
// Reads the text after the command word. A switch is '/' and one of the known letters (upper
// case), ended by a blank, another '/', a '\' or the end; any other '/' is part of a name.
Args parse_args(std::string_view text, std::string_view known);
// Splits a command line into its command word (up to a blank or '/') and the rest.
void split_command(std::string_view line, std::string_view& word, std::string_view& rest);

// ---- names and folders (command_names.cpp) ----
bool has_wildcards(std::string_view name);
// DOS matching: pattern and name are split at their last '.', each half matched with '*' (any
// run) and '?' (one character) without regard to case. A name without '.' has an empty
// extension, which "*" matches.
bool wild_match(std::string_view pattern, std::string_view name);
// True for a pattern that matches every file ("*.*").
bool matches_all(std::string_view pattern);
// REN's new name from a pattern: '?' takes the old name's character at that place, '*' the
// rest of the old name's half; other characters stand as they are.
std::string rename_by_pattern(std::string_view pattern, std::string_view old_name);

struct Entry {
  std::string name;
  bool folder = false;
  bool regular = false;  // a regular file (a FIFO or device is neither)
  uint64_t size = 0;
  int64_t mtime = 0;
};

// A command's file argument resolved against the host: the folder it names, and the pattern
// or name inside it. error is 0 or a DosError (invalid drive, path not found).
struct Place {
  int error = 0;
  std::string folder;   // host path of the folder
  std::string display;  // the folder as DOS shows it: "C:\tmp\x"
  char drive = 'C';
  std::string pattern;        // "*.*" when the argument named the folder itself
  bool named_folder = false;  // the argument was a folder (its files are meant)
};
Place resolve(std::string_view arg);

// The entries of a host folder, without "." and "..", in the order the host gives. With stats,
// sizes and times are filled in (and the folder flag checked on the file itself). errno_out
// is 0 or the host's error for a folder that cannot be read.
std::vector<Entry> list_folder(const std::string& folder, bool stats, int& errno_out);
// Reads the entries of an open folder (not "." and "..") into entries, each with its kind
// from the file itself where the folder does not say (a link is taken for what it points to, a
// dangling one for the link), and with stats every file's size and time. Returns 0 or the
// errno of a read or a look that failed (the entry then keeps what the folder said of it).
int read_entries(DIR* dir, std::vector<Entry>& entries, bool stats);
// Entries of the folder matched by the pattern: never dot-files; folders only when wanted.
std::vector<Entry> matching(std::vector<Entry> all, std::string_view pattern, bool folders);
// Sorts by name without regard to case ("." and ".." first), then by the bytes.
void sort_by_name(std::vector<Entry>& entries);
std::string folded_name(std::string_view name);  // ASCII letters in lower case
// A host name as the interpreter prints it: each control byte (below 32, and 127), which the
// teletype would act on, shown as '?'.
std::string shown_name(std::string_view name);
std::string join_path(const std::string& folder, std::string_view name);
// The DOS message for a host errno on a file operation: DOS's own words where it has them,
// else the host's reason ("Input/output error"), never "Access denied" for what is not.
const char* message_of_errno(int error);

// ---- the built-in commands ----
void run_dir(std::string_view rest);     // command_dir.cpp
void run_copy(std::string_view rest);    // command_copy.cpp
void run_delete(std::string_view rest);  // command_files.cpp
void run_rename(std::string_view rest);  // command_files.cpp

}  // namespace pc::cmd

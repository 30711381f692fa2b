// mailtool's commands: each is a table entry with its help and the options it takes, and one
// run function in a file of its own (cmd_NAME.cpp). Exit statuses: 0 done, 1 failed, 2 a wrong
// command line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace mailtool {

constexpr int done = 0, failed = 1, wrong_usage = 2;

struct Command;

// A command line after the command word: positional words and --name[=value] options.
struct Args {
  const Command* command = nullptr;
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;
  // The value of an option taking one, or nullptr when it was not given.
  const std::string* get(const char* name) const;
  bool has(const char* name) const;                      // a flag or a valued option was given
  std::vector<std::string> all(const char* name) const;  // every value of a repeated option
};

struct Command {
  const char* name;
  const char* synopsis;  // the words and options after "mailtool NAME"
  const char* summary;   // one line for the list of commands
  const char* help;      // the rest of the command's help
  // The options it takes, blank-separated; a trailing '=' marks one that takes a value, '=*'
  // one that takes a value and may be given more than once.
  const char* options;
  int min_words, max_words;
  int (*run)(const Args&);
};

// Every command, in the order the help lists them.
const std::vector<const Command*>& commands();

// A help text fitted to 79 columns: lines starting at column 1 are prose, filled anew as
// paragraphs; indented lines are kept; a "usage: " line is broken with an indent.
std::string fit_help(const std::string& text);

// Parses argv[from..] for the command. False with err (a wrong command line) for an unknown
// option, an option without its value, or the wrong number of words.
bool parse_args(const Command& c, int argc, char** argv, int from, Args& out, std::string& err);

// Messages on standard error, "mailtool: ..." (a failure, status 1) or "mailtool NAME: ..."
// with a pointer to the command's help (a wrong command line, status 2).
int fail(const std::string& message);
int usage(const Args& a, const std::string& message);
void warn(const std::string& message);
// An option value outside what it accepts: "--NAME=VALUE: unknown value (accepted: ...)".
int bad_value(const Args& a, const char* option, const char* accepted);

// "1 record", "2 records": a count with its noun in the number it needs.
std::string counted(size_t n, const char* one, const char* many);

// Where a command's report goes: standard output, or standard error when standard output
// carries the command's data ("-" as the output file).
FILE* report_stream(const std::string& output);

// The --date option (a day number, YYYY-MM-DD or 15 JAN 88) into day; false when it is given
// and cannot be read.
bool date_option(const Args& a, uint16_t& day);

// A whole-number option from lo to hi into out (left as it is when the option is not given);
// false when it is given and is not such a number.
bool number_option(const Args& a, const char* name, long lo, long hi, long& out);

// A list read from a CSV file by import or init.
struct ImportedList {
  std::string image;    // the mail file
  size_t count = 0;     // its records
  std::string columns;  // the columns file's text (the CSV's column names and their fields)
  std::string report;   // every value cut or changed and every row left out, by line
};

// The import options of a (--encoding, --zip-style, --date, --skip-bad-rows, --map) applied to
// the CSV at csv_path; the mail file's header date is --date, or made_on. Warnings (one line
// per kind) and failures are said on standard error; returns the exit status (done when the
// list is ready).
int read_list(const Args& a, const std::string& csv_path, uint16_t made_on, ImportedList& list);

// The --report FILE of a, checked before anything is written: not standard output when
// output is, never one of the files named in others (the inputs and the files written), nor
// an existing file unless --force. Returns done, or the status of the message said.
int check_report(const Args& a, const std::string& output, const std::vector<std::string>& others);

// After a mail file was replaced: its undo journal (NAME.UND), whose passes belong to the
// list replaced, becomes NAME.UND.old (or .old2 ... when taken; never over a file), said on
// standard error.
void set_journal_aside(const std::string& mail_path);

// After a command read a mail file past empty records inside its list (export, key): says
// "PATH: record N is empty (Ctrl-Z) inside the list and was passed over" on standard error
// with the repair that mends it. failed when it said so, done when the list had none.
int warn_empty_records(const std::string& path, const std::string& image);

extern const Command cmd_import, cmd_export, cmd_init, cmd_key, cmd_kx, cmd_select, cmd_profile,
    cmd_check, cmd_repair, cmd_undo, cmd_match, cmd_demo, cmd_big;

}  // namespace mailtool

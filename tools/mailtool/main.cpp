// mailtool: the mail-list builder's command line. The first word names a command of the table;
// `mailtool CMD --help` gives that command's help, `mailtool --help` the list of commands.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/host/standard_streams.h"
#include "tools/mailtool/command.h"

#ifndef TESSALY_VERSION
// Must be a string literal, since --version joins it to the text around it at compile time.
#define TESSALY_VERSION "0"
#endif

namespace mailtool {

const std::vector<const Command*>& commands() {
  // The order here is the order in which overview() lists the commands.
  static const std::vector<const Command*> table = {
      &cmd_init,  &cmd_import, &cmd_export, &cmd_key,   &cmd_kx,   &cmd_select, &cmd_profile,
      &cmd_check, &cmd_repair, &cmd_undo,   &cmd_match, &cmd_demo, &cmd_big};
  return table;
}

namespace {

const Command* find_command(const char* name) {
  for (const Command* c : commands())
    if (!std::strcmp(c->name, name)) return c;
  return nullptr;
}

int print(FILE* f, const std::string& text) {
  // fputs may only fill the buffer, so the flush is what brings out a write error while the exit
  // status can still tell of it.
  if (std::fputs(text.c_str(), f) < 0 || std::fflush(f) != 0) {
    std::fprintf(stderr, "mailtool: standard output: %s\n", std::strerror(errno));
    return failed;
  }
  return done;
}

// What a command wrote to standard output must have reached it: a full disk (/dev/full) or a
// pipe that broke fails the run, whatever the command itself reported.
int output_checked(int status) {
  // Cleared so that, when the flush succeeds but an earlier write had failed, no stale code is
  // reported: error stays 0 and EIO stands in.
  errno = 0;
  bool flushed = std::fflush(stdout) == 0;
  int error = errno;
  if (flushed && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "mailtool: standard output: %s\n", std::strerror(error ? error : EIO));
  // A command's own failure status is kept; only done turns into failed.
  return status == done ? failed : status;
}

std::string overview() {
  std::string s =
      "usage: mailtool COMMAND [ARGUMENTS] [OPTIONS]\n"
      "Builds and exports the Tessaly suite's mail lists, key files, selection and profile.\n\n";
  for (const Command* c : commands()) {
    std::string name = c->name;
    // Pads the name to 10 columns: "init" gets 6 blanks. A name must not exceed 10 characters, as
    // the unsigned subtraction would wrap to a huge count.
    s += "  " + name + std::string(10 - name.size(), ' ') + c->summary + "\n";
  }
  return s +
         "\nmailtool COMMAND --help describes one command; mailtool --version gives the version.\n"
         "Exit status: 0 done, 1 failed, 2 a wrong command line. Nothing existing is replaced\n"
         "without --force.\n";
}

std::string command_help(const Command& c) {
  return std::string("usage: mailtool ") + c.name + " " + c.synopsis + "\n" + c.name + ": " +
         c.summary + ".\n\n" + c.help;
}

bool asks_for_help(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    // Words after "--" are plain arguments, so a --help among them asks for nothing.
    if (!std::strcmp(argv[i], "--")) return false;
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
  }
  return false;
}

}  // namespace
}  // namespace mailtool

int main(int argc, char** argv) {
  using namespace mailtool;
  if (!pc::standard_streams_open()) return failed;
  if (argc < 2) {
    print(stderr, fit_help(overview()));
    return wrong_usage;
  }
  std::string first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") {
    // `help init` describes init; an unknown name after help, or any word after --help, gives the
    // overview.
    const Command* c = argc > 2 && first == "help" ? find_command(argv[2]) : nullptr;
    return print(stdout, fit_help(c ? command_help(*c) : overview()));
  }
  if (first == "--version") return print(stdout, "mailtool (Tessaly suite) " TESSALY_VERSION "\n");
  const Command* c = find_command(argv[1]);
  if (!c) {
    std::fprintf(stderr, "mailtool: unknown command %s (mailtool --help lists them)\n", argv[1]);
    return wrong_usage;
  }
  // Comes before parse_args, so help is given even when the other arguments are wrong or
  // incomplete.
  if (asks_for_help(argc, argv)) return print(stdout, fit_help(command_help(*c)));
  Args a;
  std::string err;
  if (!parse_args(*c, argc, argv, 2, a, err)) return usage(a, err);
  return output_checked(c->run(a));
}

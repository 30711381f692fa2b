// mailtool profile: a PROFILE1.DAT with the settings given.
#include <cstdlib>
#include <cstring>

#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {
namespace {

// Returns true when the option is absent and leaves out alone, so the Profile's own default
// stands. The comparison is exact: --drive c is refused, because the allowed letters are upper
// case.
bool char_option(const Args& a, const char* name, const char* allowed, char& out) {
  const std::string* v = a.get(name);
  if (!v) return true;
  if (v->size() != 1 || !std::strchr(allowed, (*v)[0])) return false;
  // The digit 0 means "not set" and is stored as a zero byte, not as the character: --monitor 0
  // gives 0, --monitor M gives 'M'.
  out = (*v)[0] == '0' ? 0 : (*v)[0];
  return true;
}

// lo differs because a width of 0 is refused while the other sizes may be 0. As in char_option, an
// absent option keeps the default.
bool byte_option(const Args& a, const char* name, int lo, uint8_t& out) {
  const std::string* v = a.get(name);
  if (!v) return true;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  // The range is tested on the long, before the cast could wrap: 256 would otherwise become 0. A
  // number too large for a long comes back as the largest long and fails the same test; 12x fails
  // on *end, and an empty value on its own check.
  if (v->empty() || *end || n < lo || n > 255) return false;
  out = static_cast<uint8_t>(n);
  return true;
}

// The first option whose value is not accepted (and what it accepts), or nullptr.
const char* bad_option(const Args& a, mailbuild::Profile& p, const char*& accepted) {
  // The tables pair an option name with a pointer to the Profile member it fills, so a new setting
  // of the same kind needs only a row here, besides its entries in cmd_profile. Members set before
  // a bad option is met stay changed in p, but run_profile then stops without using it.
  static const struct {
    const char* name;
    const char* allowed;
    const char* said;
    char mailbuild::Profile::*field;
  } chars[] = {{"drive", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "A to Z", &mailbuild::Profile::drive},
               {"terminal", "IHAW", "I, H, A or W", &mailbuild::Profile::terminal},
               {"monitor", "CM0", "C, M or 0", &mailbuild::Profile::monitor},
               {"contrast", "HN0", "H, N or 0", &mailbuild::Profile::contrast},
               {"line-end", "CLB", "C, L or B", &mailbuild::Profile::line_end},
               {"page-end", "FSP0", "F, S, P or 0", &mailbuild::Profile::page_end}};
  // The comma expression sets accepted to the row's text and then returns the option's name, so
  // the two always belong together.
  for (const auto& c : chars)
    if (!char_option(a, c.name, c.allowed, p.*c.field)) return accepted = c.said, c.name;
  // From here on accepted is set ahead of each check, ready for whichever return follows. After a
  // full success it holds a leftover text, which the caller ignores because the result is nullptr.
  accepted = "0 to 255 (--width 1 to 255)";
  static const struct {
    const char* name;
    int lo;
    uint8_t mailbuild::Profile::*field;
  } bytes[] = {{"margin", 0, &mailbuild::Profile::margin},
               {"width", 1, &mailbuild::Profile::width},
               {"depth", 0, &mailbuild::Profile::depth},
               {"gap", 0, &mailbuild::Profile::gap}};
  for (const auto& b : bytes)
    if (!byte_option(a, b.name, b.lo, p.*b.field)) return b.name;
  accepted = "a day number, YYYY-MM-DD or 15 JAN 88";
  if (!date_option(a, p.date)) return "date";
  accepted = "0 or 1";
  const std::string* f = a.get("format");
  if (f && *f != "0" && *f != "1") return "format";
  // The check above leaves only the one-character texts 0 and 1, so subtracting '0' gives the
  // number 0 or 1. Without --format the Profile's default remains.
  if (f) p.lineprinter = static_cast<uint8_t>((*f)[0] - '0');
  return nullptr;
}

// p starts with the defaults of mailbuild::Profile, and the options given are laid over them. The
// file is written only when all options have passed, so a bad value leaves an existing FILE as it
// was.
int run_profile(const Args& a) {
  mailbuild::Profile p;
  const char* accepted = "";
  if (const char* bad = bad_option(a, p, accepted)) return bad_value(a, bad, accepted);
  std::string err;
  if (!mailbuild::write_output(a.words[0], mailbuild::profile_image(p), a.has("force"), err))
    return fail(err);
  return done;
}

}  // namespace

// Each name in the tables of bad_option, as well as date and format, has to appear in this option
// list with a trailing =, since these options take a value; force alone is a switch.
const Command cmd_profile = {
    "profile",
    "FILE [options] [--force]",
    "a PROFILE1.DAT with the settings given",
    "  --drive X                 the data drive (default C)\n"
    "  --terminal I|H|A|W        IBM PC display, HP, ANSI or a described terminal\n"
    "  --date DATE               the suite's system date\n"
    "  --monitor C|M|0           colour, monochrome, or taken from the adapter\n"
    "  --contrast H|N|0          high, normal, or not set\n"
    "  --format 0|1              printer page format off or on (default 1)\n"
    "  --margin N --width N --depth N --gap N\n"
    "                            page format (0 to 255; width 1 to 255)\n"
    "  --line-end C|L|B          CR, LF or both at a printed line's end\n"
    "  --page-end F|S|P|0        form feed, skip lines, pause, or nothing\n"
    "  --force                   replace an existing FILE\n",
    "drive= terminal= date= monitor= contrast= format= margin= width= depth= gap= line-end= "
    "page-end= force",
    1,
    1,
    run_profile};

}  // namespace mailtool

// mailtool: the command line of the mail-list builder (import, export, key files, selection,
// profile, check, demo and benchmark folders).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

using namespace mailbuild;

namespace {

const char help_text[] =
    "usage: mailtool COMMAND ...\n"
    "\n"
    "  import CSV MAILFILE [--zip-style us|foreign] [--date DATE] [--encoding E]\n"
    "      New mail file from a CSV with a header line. Columns (names, case ignored):\n"
    "      Last First Company Address1 Address2 City State Zip Phone Fax Gender Country\n"
    "      Title Select Memo1 Memo2 Memo3 Memo4 Date Deleted. Text fields hold 34\n"
    "      characters (City 18) and all ten fit in 200 bytes; what does not fit is cut\n"
    "      (memos first) and every record cut is reported. E: auto (UTF-8 when the\n"
    "      file is valid UTF-8, else PC characters as they are), utf8 or cp437;\n"
    "      characters the PC character set lacks become ? and are reported.\n"
    "  export MAILFILE CSV [--encoding utf8|cp437]\n"
    "      The mail file as CSV (UTF-8 unless cp437); deleted records carry D in the\n"
    "      Deleted column.\n"
    "  key MAILFILE KEYFILE --on last|company|address|zip [--date DATE]\n"
    "      KY key file (16-byte key records: record number and 14 bytes of key text,\n"
    "      sorted on the text, then on the record number; the last record names the mail\n"
    "      file). Key texts, upper case, blank-padded:\n"
    "        last     Last Name (10), First Name (4)\n"
    "        company  Company (14)\n"
    "        address  address key (4), ZIP (5), Last Name (5)\n"
    "        zip      the KYZ zip key, compared on 12 bytes by the duplicate finder:\n"
    "                 ZIP (5), Last Name (3), address key (4), then First Name (1), blank.\n"
    "                 Records of one ZIP code with the same last name and address have\n"
    "                 equal keys and sort together. Name it with the extension KYZ.\n"
    "      The address key is the first up to three digits of the house number, blank-\n"
    "      filled, and the first letter of the next word of Address1 (1234 Main St: 123M).\n"
    "  kx MAILFILE KEYFILE --on ORDER [--entry-len N] [--date DATE]\n"
    "      KX key file: 80-byte header, entries of N bytes (default 16) in key order.\n"
    "  select NAME [--dir FOLDER]\n"
    "      Writes TSMAIL.DAT with NAME (mail file or key file) as the selection.\n"
    "  profile [options] FILE\n"
    "      Writes a PROFILE1.DAT: --drive X --terminal I|H|A|W --date DATE\n"
    "      --monitor C|M|0 --contrast H|N|0 --format 0|1 --margin N --width N\n"
    "      --depth N --gap N --line-end C|L|B --page-end F|S|P|0\n"
    "  check MAILFILE\n"
    "      Reports what is wrong with a mail file (exit status 1 when anything is).\n"
    "  demo FOLDER [--records N]\n"
    "      Demo folder: PROFILE1.DAT, TSMAIL.DAT, DEMO.DAT (3000 records by default, with\n"
    "      planted duplicates listed in DEMO.TXT) and its key files.\n"
    "  big N FOLDER\n"
    "      Benchmark folder: BIG.DAT with N records (at most 65534) and BIG.KYL.\n"
    "\n"
    "DATE is a day number, YYYY-MM-DD, or 15 JAN 88.\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "mailtool: %s\n", message.c_str());
  return 1;
}

// Positional arguments and --name value options; `dangling` names an option left without a value.
struct Args {
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;
  std::string dangling;
  const std::string* get(const char* name) const {
    for (const auto& o : options)
      if (o.first == name) return &o.second;
    return nullptr;
  }
};

Args parse_args(int argc, char** argv, int from) {
  Args a;
  for (int i = from; i < argc; ++i) {
    std::string w = argv[i];
    bool option = w.size() > 2 && w.compare(0, 2, "--") == 0;
    if (!option)
      a.words.push_back(w);
    else if (i + 1 < argc)
      a.options.emplace_back(w.substr(2), argv[++i]);
    else
      a.dangling = w;
  }
  return a;
}

bool number_option(const Args& a, const char* name, int lo, int hi, int& out) {
  const std::string* v = a.get(name);
  if (!v) return true;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  if (v->empty() || *end || n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

bool date_option(const Args& a, uint16_t& day) {
  const std::string* v = a.get("date");
  return !v || parse_date(*v, day);
}

// The DOS name a key file stores for its mail file: the file's own name, upper case.
std::string dos_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  return pc::ascii_upper_text(n);
}

int cmd_import(const Args& a) {
  if (a.words.size() != 2) return fail("import CSV MAILFILE");
  std::string csv, err;
  if (!read_file(a.words[0], csv)) return fail("cannot read " + a.words[0]);
  Encoding enc = Encoding::automatic;
  if (const std::string* e = a.get("encoding")) {
    if (*e == "utf8") enc = Encoding::utf8;
    else if (*e == "cp437") enc = Encoding::cp437;
    else if (*e != "auto") return fail("--encoding auto|utf8|cp437");
  }
  std::vector<Entry> entries;
  std::vector<std::string> notes;
  if (!entries_from_csv(csv, entries, err, &notes, enc)) return fail(a.words[0] + ": " + err);
  for (const std::string& n : notes) std::printf("%s\n", n.c_str());
  if (entries.size() > 65534) return fail("a mail file holds at most 65534 records");
  uint8_t style = 0;
  if (const std::string* z = a.get("zip-style")) {
    if (*z == "foreign" || *z == "2") style = 2;
    else if (*z != "us" && *z != "0") return fail("--zip-style us|foreign");
  }
  Header h;
  if (!date_option(a, h.last_update)) return fail("unreadable --date");
  std::vector<std::string> cuts;
  std::string image = mail_file_image(entries, style, h, &cuts);
  if (!write_file(a.words[1], image)) return fail("cannot write " + a.words[1]);
  for (const std::string& c : cuts) std::printf("cut %s\n", c.c_str());
  std::printf("%s: %zu records, %zu cut\n", a.words[1].c_str(), entries.size(), cuts.size());
  return 0;
}

int cmd_export(const Args& a) {
  if (a.words.size() != 2) return fail("export MAILFILE CSV");
  const std::string* e = a.get("encoding");
  if (e && *e != "utf8" && *e != "cp437") return fail("--encoding utf8|cp437");
  std::string image, csv, err;
  if (!read_file(a.words[0], image)) return fail("cannot read " + a.words[0]);
  if (!csv_from_mail(image, csv, err, !e || *e == "utf8")) return fail(a.words[0] + ": " + err);
  if (!write_file(a.words[1], csv)) return fail("cannot write " + a.words[1]);
  return 0;
}

int cmd_key(const Args& a, bool kx) {
  if (a.words.size() != 2) return fail(kx ? "kx MAILFILE KEYFILE --on ORDER" : "key MAILFILE KEYFILE --on ORDER");
  KeyOn on;
  const std::string* order = a.get("on");
  if (!order || !key_on_from_name(*order, on)) return fail("--on last|company|address|zip");
  std::string image;
  if (!read_file(a.words[0], image)) return fail("cannot read " + a.words[0]);
  if (image.size() < 256 || static_cast<uint8_t>(image[1]) != 0 || static_cast<uint8_t>(image[2]) != 1)
    return fail(a.words[0] + " is not a mail file");
  Header h;
  if (!date_option(a, h.last_update)) return fail("unreadable --date");
  int entry_len = 16;
  if (!number_option(a, "entry-len", 2, 1024, entry_len)) return fail("--entry-len 2 to 1024");
  std::string name = dos_name(a.words[0]);
  size_t records = sorted_keys(image, on).size();
  if (!kx && records > max_ky_keys)
    std::printf("%s: a KY key file holds %zu keys; the %zu records sorting last are left out\n",
                a.words[1].c_str(), max_ky_keys, records - max_ky_keys);
  std::string key = kx ? kx_image(sorted_keys(image, on), name, h.last_update,
                                  static_cast<uint16_t>(entry_len))
                       : ky_image(image, name, on, h);
  if (!write_file(a.words[1], key)) return fail("cannot write " + a.words[1]);
  return 0;
}

int cmd_select(const Args& a) {
  if (a.words.size() != 1 || a.words[0].size() > 63) return fail("select NAME (63 characters at most)");
  const std::string* dir = a.get("dir");
  std::string path = (dir ? *dir + "/" : std::string()) + "TSMAIL.DAT";
  if (!write_file(path, selection_image(a.words[0]))) return fail("cannot write " + path);
  return 0;
}

bool char_option(const Args& a, const char* name, const char* allowed, char& out) {
  const std::string* v = a.get(name);
  if (!v) return true;
  if (v->size() != 1 || !std::strchr(allowed, (*v)[0])) return false;
  out = (*v)[0] == '0' ? 0 : (*v)[0];
  return true;
}

int cmd_profile(const Args& a) {
  if (a.words.size() != 1) return fail("profile [options] FILE");
  Profile p;
  int format = p.lineprinter, margin = p.margin, width = p.width, depth = p.depth, gap = p.gap;
  if (!char_option(a, "drive", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", p.drive) ||
      !char_option(a, "terminal", "IHAW", p.terminal) ||
      !char_option(a, "monitor", "CM0", p.monitor) ||
      !char_option(a, "contrast", "HN0", p.contrast) ||
      !char_option(a, "line-end", "CLB", p.line_end) ||
      !char_option(a, "page-end", "FSP0", p.page_end) || !date_option(a, p.date) ||
      !number_option(a, "format", 0, 1, format) || !number_option(a, "margin", 0, 255, margin) ||
      !number_option(a, "width", 1, 255, width) || !number_option(a, "depth", 0, 255, depth) ||
      !number_option(a, "gap", 0, 255, gap))
    return fail("bad profile option (see --help)");
  p.lineprinter = static_cast<uint8_t>(format);
  p.margin = static_cast<uint8_t>(margin);
  p.width = static_cast<uint8_t>(width);
  p.depth = static_cast<uint8_t>(depth);
  p.gap = static_cast<uint8_t>(gap);
  if (!write_file(a.words[0], profile_image(p))) return fail("cannot write " + a.words[0]);
  return 0;
}

int cmd_check(const Args& a) {
  if (a.words.size() != 1) return fail("check MAILFILE");
  std::string image;
  if (!read_file(a.words[0], image)) return fail("cannot read " + a.words[0]);
  std::vector<std::string> problems = check_mail(image);
  for (const std::string& p : problems) std::printf("%s: %s\n", a.words[0].c_str(), p.c_str());
  if (problems.empty()) {
    unsigned count = image.size() >= 5 ? pc::get_word(reinterpret_cast<const uint8_t*>(image.data()) + 3) : 0;
    std::printf("%s: sound, %u records\n", a.words[0].c_str(), count ? count - 1 : 0);
  }
  return problems.empty() ? 0 : 1;
}

int cmd_demo(const Args& a) {
  if (a.words.size() != 1) return fail("demo FOLDER [--records N]");
  int n = 3000;
  if (!number_option(a, "records", 1, 65534, n)) return fail("--records 1 to 65534");
  std::string err;
  if (!write_demo(a.words[0], n, err)) return fail(err);
  std::printf("demo folder %s: DEMO.DAT with %d records, see DEMO.TXT\n", a.words[0].c_str(), n);
  return 0;
}

int cmd_big(const Args& a) {
  if (a.words.size() != 2) return fail("big N FOLDER");
  char* end = nullptr;
  long n = std::strtol(a.words[0].c_str(), &end, 10);
  if (*end || n < 1 || n > 65534) return fail("N is 1 to 65534");
  std::string err;
  if (!write_big(a.words[1], static_cast<int>(n), err)) return fail(err);
  return 0;
}

bool asks_for_help(int argc, char** argv) {
  if (!std::strcmp(argv[1], "help")) return true;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || asks_for_help(argc, argv)) {
    std::fputs(help_text, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::string cmd = argv[1];
  Args a = parse_args(argc, argv, 2);
  if (!a.dangling.empty()) return fail("option " + a.dangling + " needs a value (mailtool --help)");
  if (cmd == "import") return cmd_import(a);
  if (cmd == "export") return cmd_export(a);
  if (cmd == "key") return cmd_key(a, false);
  if (cmd == "kx") return cmd_key(a, true);
  if (cmd == "select") return cmd_select(a);
  if (cmd == "profile") return cmd_profile(a);
  if (cmd == "check") return cmd_check(a);
  if (cmd == "demo") return cmd_demo(a);
  if (cmd == "big") return cmd_big(a);
  return fail("unknown command " + cmd + " (mailtool --help)");
}

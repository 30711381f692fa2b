// mailtool init: a ready data folder from a CSV file in one step.
#include <sys/stat.h>

#include "pc/bytes.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {
namespace {

// One row describes one key file, and the rows serve three ends: they turn a --select value into a
// file name, list the paths a report must keep off, and drive the building of the key images. A
// further kind therefore needs its row here, and also a place in the help and in the closing
// message, which spell the four out.
struct KeyKind {
  const char* option;  // the --select value
  char letter;         // the key file's extension is KY and this letter
  mailbuild::KeyOn on;
};
// The order is the order in which run_init builds the files. The zip row holds the default key;
// run_init puts the choice of --zip-key in its place by testing for the letter Z.
const KeyKind key_kinds[] = {{"last", 'L', mailbuild::KeyOn::last},
                             {"company", 'C', mailbuild::KeyOn::company},
                             {"address", 'A', mailbuild::KeyOn::address},
                             {"zip", 'Z', mailbuild::KeyOn::zip}};

// STEM in upper case when it is a DOS base name (1 to 8 letters, digits, - or _).
bool stem_of(const std::string& text, std::string& stem) {
  // The length is tested first, so stem is untouched when the text is empty or too long. A bad
  // character found later leaves part of a name in it, which does no harm because run_init then
  // stops. For example, list-1 becomes LIST-1.
  if (text.empty() || text.size() > 8) return false;
  stem.clear();
  for (char c : text) {
    // Neither a dot nor a slash passes, so the extensions added later are the only ones, and the
    // files stay directly inside FOLDER.
    if (!pc::ascii_is_letter(c) && !pc::ascii_is_digit(c) && c != '-' && c != '_') return false;
    stem += pc::ascii_upper(c);
  }
  return true;
}

// The selection's file name for --select, or "" when the value is not one.
std::string selected_name(const std::string& choice, const std::string& stem) {
  // The mail file has no row in key_kinds, so it is handled by itself. With the stem MAIL, file
  // gives MAIL.DAT and zip gives MAIL.KYZ.
  if (choice == "file") return stem + ".DAT";
  for (const KeyKind& k : key_kinds)
    if (choice == k.option) return stem + ".KY" + k.letter;
  return "";
}

// Options and the report path are checked first, then the CSV is read, then the whole folder is
// built in memory, and only then is anything written. A mistake in the options or the CSV thus
// leaves FOLDER as it was.
int run_init(const Args& a) {
  std::string stem = "MAIL";
  if (a.has("name") && !stem_of(*a.get("name"), stem))
    return bad_value(a, "name", "1 to 8 letters, digits, - or _");
  std::string selection = selected_name(a.has("select") ? *a.get("select") : "last", stem);
  if (selection.empty()) return bad_value(a, "select", "last, company, address, zip or file");
  // Applies to the KYZ file alone; the name and the letter stay the same whichever key is chosen.
  mailbuild::KeyOn zip_on = mailbuild::KeyOn::zip;
  if (const std::string* z = a.get("zip-key")) {
    if (*z == "sound")
      zip_on = mailbuild::KeyOn::zipsound;
    else if (*z != "address")
      return bad_value(a, "zip-key", "address or sound");
  }
  std::string mail_path = a.words[1] + "/" + stem + ".DAT";
  // The paths --report may not name: the CSV being read and each file about to be made. A file
  // added to the folder further down belongs in this list too.
  std::vector<std::string> written = {a.words[0], mail_path, a.words[1] + "/" + stem + ".COL",
                                      a.words[1] + "/PROFILE1.DAT", a.words[1] + "/TSMAIL.DAT"};
  for (const KeyKind& k : key_kinds) written.push_back(a.words[1] + "/" + stem + ".KY" + k.letter);
  // The empty output says that standard output does not carry the mail file, so --report - is
  // allowed here.
  if (int status = check_report(a, "", written)) return status;
  mailbuild::Profile profile;
  // One date serves twice: the profile bears it, and read_list takes it as the fallback for the
  // mail file. --date therefore changes the mail file's date but not the profile's.
  profile.date = mailbuild::today();
  ImportedList list;
  if (int status = read_list(a, a.words[0], profile.date, list)) return status;
  // A reference, not a copy: the move further down empties list.image itself, so the image must
  // not be read after that.
  std::string& mail = list.image;
  mailbuild::Files files;
  mailbuild::Header dated;  // the key files bear the list's date: twinsift's header bar shows it
  // Read back from the finished image and not taken from profile.date, because --date may have
  // given the list another date.
  dated.last_update = mailbuild::header_of(mail).last_update;
  // The key files come before the mail file in this order because each is computed from the image,
  // which is moved away right after the loop.
  for (const KeyKind& k : key_kinds)
    files.push_back(
        {stem + ".KY" + k.letter,
         mailbuild::ky_image(mail, stem + ".DAT", k.letter == 'Z' ? zip_on : k.on, dated)});
  files.push_back({stem + ".DAT", std::move(mail)});
  files.push_back({stem + ".COL", list.columns});
  files.push_back({"PROFILE1.DAT", mailbuild::profile_image(profile)});
  files.push_back({"TSMAIL.DAT", mailbuild::selection_image(selection)});
  std::string err;
  struct stat st;
  // Looked up before write_folder, which would make the answer true in every case. lstat counts a
  // link as something to be replaced.
  bool replacing = ::lstat(mail_path.c_str(), &st) == 0;
  if (!mailbuild::write_folder(a.words[1], files, a.has("force"), err)) return fail(err);
  if (replacing) set_journal_aside(mail_path);
  const std::string* report = a.get("report");
  if (report && !mailbuild::write_output(*report, list.report, a.has("force"), err))
    return fail(err);
  std::printf(
      "%s: %s with %s, key files %s.KYL %s.KYC %s.KYA %s.KYZ, PROFILE1.DAT,\n"
      "TSMAIL.DAT selecting %s. Next: cd %s and run twinsift.\n",
      a.words[1].c_str(), (stem + ".DAT").c_str(), counted(list.count, "record", "records").c_str(),
      stem.c_str(), stem.c_str(), stem.c_str(), stem.c_str(), selection.c_str(),
      a.words[1].c_str());
  return done;
}

}  // namespace

// The options from zip-style= to report= are not read in this file but in read_list and
// check_report, so a new import option has to be named here as well as in cmd_import.
const Command cmd_init = {
    "init",
    "CSV FOLDER [--select last|company|address|zip|file] [--zip-key address|sound] [--name STEM] "
    "[--force] "
    "[import options]",
    "a ready data folder from a CSV file",
    "Makes FOLDER (it must be missing or empty unless --force) with everything twinsift\n"
    "needs: the mail file STEM.DAT (default MAIL.DAT) imported from CSV as import does,\n"
    "its key files STEM.KYL (last name), STEM.KYC (company), STEM.KYA (address) and\n"
    "STEM.KYZ (zip key), the columns file STEM.COL, a PROFILE1.DAT dated today (the\n"
    "mail file too, unless --date), and TSMAIL.DAT selecting one of\n"
    "them: --select last (default), company, address, zip, or file (the mail file in\n"
    "file order). Everything is written or nothing is.\n"
    "\n"
    "twinsift compares each record with the one before it in the selection's order, so\n"
    "the key file decides what it can find: last name for the same person at several\n"
    "addresses, company for one firm, address for one house, zip for the same person at\n"
    "one address and ZIP. Switch later with: mailtool select MAIL.KYC --dir FOLDER\n"
    "\n"
    "To delete, use a safe pass: the zip key (select STEM.KYZ, Z) or Address level 2.\n"
    "Level 1 pairs everyone whose last name agrees up to its sixth letter (Last name)\n"
    "or whose house number and street initial agree in any town (Address): an Auto\n"
    "Delete there deletes real people. List at level 1 to look.\n"
    "\n"
    "--zip-key sound makes STEM.KYZ the zip key that hears names (mailtool key --on\n"
    "zipsound): ZIP, the Soundex code of the last name and the first initial, so that\n"
    "the Zip code key pass joins SMITH and SMYTH, John, at one ZIP. The default,\n"
    "--zip-key address, is ZIP, last name and address key: the same name at the same\n"
    "address.\n"
    "\n"
    "Import options: --map COLUMN=FIELD (repeatable), --report FILE, --zip-style, --date,\n"
    "--encoding, --skip-bad-rows (mailtool import --help says which header names are\n"
    "known and what is trimmed, kept whole or cut). CSV may be - for standard input.\n",
    "select= zip-key= name= force zip-style= date= encoding= skip-bad-rows map=* report=",
    2,
    2,
    run_init};

}  // namespace mailtool

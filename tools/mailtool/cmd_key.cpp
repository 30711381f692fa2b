// mailtool key and kx: the KY and KX key files of a mail file.
#include <cstdlib>

#include "pc/bytes.h"
#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"
#include "tools/mailtool/recovery.h"

namespace mailtool {
namespace {

// The name a key file stores for its mail file: the file's own name, upper case.
std::string dos_name(const std::string& path) {
  // Only what follows the last slash counts, and a path without one is used whole: lists/mail.dat
  // gives MAIL.DAT. The folder is dropped, so the key file names its mail file without saying
  // where it lies.
  size_t slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  return pc::ascii_upper_text(n);
}

// One body for both commands: the options, the reading and the sorting are the same, and kx
// decides only the format of the image and whether the KY limit applies.
int run_key_file(const Args& a, bool kx) {
  mailbuild::KeyOn on;
  const std::string* order = a.get("on");
  // --on has no default, and on is still unset at this point; key_on_from_name gives it a value,
  // and a name it rejects ends the command.
  if (!order) return usage(a, "--on last|company|address|zip|zipsound is needed");
  if (!mailbuild::key_on_from_name(*order, on))
    return bad_value(a, "on", "last, company, address, zip or zipsound");
  mailbuild::Header h;
  if (!date_option(a, h.last_update))
    return bad_value(a, "date", "a day number, YYYY-MM-DD or 15 JAN 88");
  // 16 is the two bytes of the record number and 14 of key text. The option list of key does not
  // name entry-len, so the value matters only for kx.
  long entry_len = 16;
  if (!number_option(a, "entry-len", 2, 1024, entry_len))
    return bad_value(a, "entry-len", "2 to 1024");
  std::string image, err;
  if (!mailbuild::read_input(a.words[0], image, err)) return fail(err);
  // Has to come before sorted_keys, which takes its records from the image and would otherwise be
  // given a file of another kind.
  if (!mailbuild::is_mail_image(image))
    return fail(a.words[0] + ": not a mail file (no 256-byte header record)");
  std::string name = dos_name(a.words[0]);
  std::vector<mailbuild::KeyEntry> keys = mailbuild::sorted_keys(image, on);
  // The keys are already sorted, so those beyond the limit are the ones that sort last, not the
  // ones last in the mail file. The subtraction is unsigned and is right only because the
  // comparison before it holds: three keys over the limit are reported as 3. A KX file gets no
  // such warning.
  if (!kx && keys.size() > mailbuild::max_ky_keys)
    warn(a.words[1] + ": a KY key file holds " + std::to_string(mailbuild::max_ky_keys) +
         " keys; the " + std::to_string(keys.size() - mailbuild::max_ky_keys) +
         " records sorting last are left out");
  // The KX image takes only the date from the header, while the KY image is given the whole of h.
  // The cast loses nothing, since number_option has held entry_len to 1024 at most.
  std::string key =
      kx ? mailbuild::kx_image(keys, name, h.last_update, static_cast<uint16_t>(entry_len))
         : mailbuild::ky_image_from(keys, name, h);
  if (!mailbuild::write_output(a.words[1], key, a.has("force"), err)) return fail(err);
  // The key file is already written here; the exit status is whatever the look for empty records
  // returns.
  return warn_empty_records(a.words[0], image);
}

// Command holds a function taking only the arguments, so these two wrappers supply the kx flag.
int run_key(const Args& a) { return run_key_file(a, false); }
int run_kx(const Args& a) { return run_key_file(a, true); }

}  // namespace

// entry-len= is left out of the option list on purpose of the format: a KY record has a fixed 16
// bytes. The order has to be given although the list cannot say so; run_key_file checks that.
const Command cmd_key = {
    "key",
    "MAILFILE KEYFILE --on last|company|address|zip|zipsound [--date DATE] [--force]",
    "a KY key file of a mail file",
    "16-byte key records: the record number and 14 bytes of key text, sorted on the\n"
    "text, then (last and company) as said below, then on the record number; the last\n"
    "record names the mail file. Key texts, upper case, blank-padded:\n"
    "  last     Last Name (10), First Name (4); one name sorts by ZIP and address\n"
    "           key, so Last name level 3 meets an exact duplicate next to it\n"
    "  company  Company (14); one firm sorts by address key, ZIP and Last Name,\n"
    "           so Company levels 2 and 3 meet its contacts at one address together\n"
    "  address  address key (4), ZIP (5), Last Name (5)\n"
    "  zip      the KYZ zip key, compared on 12 bytes by twinsift: ZIP (5), Last\n"
    "           Name (3), address key (4), then First Name (1), blank. Records of\n"
    "           one ZIP code with the same last name and address have equal keys\n"
    "           and sort together. Name it with the extension KYZ.\n"
    "  zipsound a KYZ zip key that hears names: ZIP (5), the Soundex code of Last\n"
    "           Name (4: SMITH and SMYTH are S530), First Name (1), blanks. The Zip\n"
    "           code key pass then joins SMITH and SMYTH, John, at one ZIP whatever\n"
    "           their addresses; Mary Smith there stays apart. Extension KYZ.\n"
    "The address key is the first up to three digits of the house number, blank-filled,\n"
    "and the first letter of the next word of Address1 (1234 Main St: 123M).\n"
    "  --force  replace an existing KEYFILE\n",
    "on= date= force",
    2,
    2,
    run_key};

// Shares run_key_file with key, and its option list differs only by entry-len=.
const Command cmd_kx = {
    "kx",
    "MAILFILE KEYFILE --on ORDER [--entry-len N] [--date DATE] [--force]",
    "a KX key file of a mail file",
    "An 80-byte header (the mail file's name, the date, the entry length), then entries\n"
    "of N bytes (default 16: the record number and the key text of ORDER, as for key)\n"
    "in key order.\n"
    "  --force  replace an existing KEYFILE\n",
    "on= entry-len= date= force",
    2,
    2,
    run_kx};

}  // namespace mailtool

// mailtool select: the selection TSMAIL.DAT, which names the list the suite works on.
#include <sys/stat.h>

#include <cerrno>

#include "tools/mailtool/command.h"
#include "tools/mailtool/host_files.h"
#include "tools/mailtool/mailbuild.h"

namespace mailtool {
namespace {

int run_select(const Args& a) {
  const std::string& name = a.words[0];
  if (name.empty() || name.size() > 63) return usage(a, "NAME has 1 to 63 characters");
  const std::string* dir = a.get("dir");
  std::string folder = dir ? *dir : ".";
  struct stat st;
  // A folder that is missing or not a folder is the one fault: name it alone.
  if (::stat(folder.c_str(), &st) != 0) return fail(mailbuild::system_error(folder, errno));
  if (!S_ISDIR(st.st_mode)) return fail(mailbuild::system_error(folder, ENOTDIR));
  if (::stat((folder + "/" + name).c_str(), &st) != 0)
    warn(folder + "/" + name + ": not found; twinsift will not start until it exists");
  std::string err;
  // Writing the selection is what this command is for: it replaces TSMAIL.DAT.
  if (!mailbuild::write_output(folder + "/TSMAIL.DAT", mailbuild::selection_image(name), true, err))
    return fail(err);
  return done;
}

}  // namespace

const Command cmd_select = {
    "select",
    "NAME [--dir FOLDER]",
    "which list or key file the suite works on",
    "Writes FOLDER/TSMAIL.DAT (default: the current folder), replacing the selection it\n"
    "held, with NAME as the current list: a mail file (twinsift then reads it in file\n"
    "order) or a key file (KY or KX; twinsift reads the mail file in the key's order).\n"
    "The order decides what twinsift finds: it compares each record with the one before.\n",
    "dir=",
    1,
    1,
    run_select};

}  // namespace mailtool

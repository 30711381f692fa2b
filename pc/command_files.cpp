// DEL/ERASE NAME and REN/RENAME OLD NEW over the files of one folder, names or patterns.
// DEL asks before it removes every file; REN never replaces a file, and a name that differs
// from another only in case is the same name.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_set>

#include "pc/dos.h"
#include "pc/internal/command_internal.h"

namespace pc::cmd {
namespace {

constexpr const char* duplicate_or_missing = "Duplicate file name or File not found";

// The place an argument names, or false after its message.
bool place_of(const std::string& arg, Place& place) {
  place = resolve(arg);
  if (!place.error) return true;
  out_failure(place.error == err_invalid_drive ? "Invalid drive specification" : "Path not found");
  return false;
}

// True when the argument count fits; else false after the message.
bool count_fits(const Args& args, size_t wanted) {
  if (args.names.size() < wanted)
    out_failure("Required parameter missing");
  else if (args.names.size() > wanted)
    out_failure("Too many parameters");
  return args.names.size() == wanted;
}

// Removes one file; DOS's read-only attribute is a file without write permission bits.
void delete_file(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0) {
    out_failure("Access denied");
    return;
  }
  if (unlink(path.c_str()) != 0) out_failure(message_of_errno(errno));
}

// Renames one file within its folder unless the new name is taken; present holds the
// folder's names, case-folded, and is kept up to date.
void rename_file(const std::string& folder, const std::string& old_name,
                 const std::string& new_name, std::unordered_set<std::string>& present) {
  std::string old_key = folded_name(old_name), new_key = folded_name(new_name);
  if (new_name == old_name) return;
  // A name that starts with '.' is no DOS name, and the file would drop out of every listing.
  if (new_name.empty() || new_name[0] == '.' || (new_key != old_key && present.count(new_key))) {
    out_failure(duplicate_or_missing);
    return;
  }
  std::string from = join_path(folder, old_name), to = join_path(folder, new_name);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    out_failure(errno == EEXIST ? duplicate_or_missing : message_of_errno(errno));
    return;
  }
  present.erase(old_key);
  present.insert(new_key);
}

}  // namespace

void run_delete(std::string_view rest) {
  Args args = parse_args(rest, "");
  Place place;
  if (!count_fits(args, 1) || !place_of(args.names[0], place)) return;
  if (matches_all(place.pattern)) {
    Answer answer = ask_yes_no("Are you sure (Y/N)?");
    if (answer != Answer::yes) return;
  }
  int error = 0;
  std::vector<Entry> files =
      matching(list_folder(place.folder, false, error), place.pattern, false);
  if (files.empty()) {
    out_failure(error ? message_of_errno(error) : "File not found");
    return;
  }
  for (const Entry& e : files) delete_file(join_path(place.folder, e.name));
}

void run_rename(std::string_view rest) {
  Args args = parse_args(rest, "");
  if (!count_fits(args, 2)) return;
  const std::string& new_name = args.names[1];
  if (new_name.find_first_of("\\/:") != std::string::npos) {
    out_failure("Invalid parameter");
    return;
  }
  Place place;
  if (!place_of(args.names[0], place)) return;
  int error = 0;
  std::vector<Entry> all = list_folder(place.folder, false, error);
  std::vector<Entry> files =
      place.named_folder ? std::vector<Entry>{} : matching(all, place.pattern, false);
  if (files.empty()) {
    out_failure(error ? message_of_errno(error) : duplicate_or_missing);
    return;
  }
  sort_by_name(files);
  std::unordered_set<std::string> present;
  for (const Entry& e : all) present.insert(folded_name(e.name));
  bool pattern = has_wildcards(new_name);
  for (const Entry& e : files) {
    rename_file(place.folder, e.name, pattern ? rename_by_pattern(new_name, e.name) : new_name,
                present);
  }
}

}  // namespace pc::cmd

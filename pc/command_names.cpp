// DOS names for the interpreter's built-ins: wildcards matched as DOS matches them (the name
// split at its last '.', case ignored), REN's new names from a pattern, a file argument
// resolved to a host folder and a pattern, and the entries of a host folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/internal/command_internal.h"
#include "pc/internal/dos_internal.h"

namespace pc::cmd {
namespace {

// Splits a name at its last '.' into its name and extension halves.
void halves(std::string_view name, std::string_view& base, std::string_view& ext) {
  // A name without a dot has an empty extension, just like one that ends in a dot; "A.TAR.GZ"
  // splits into "A.TAR" and "GZ".
  size_t dot = name.rfind('.');
  base = dot == std::string_view::npos ? name : name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// '*' and '?' over one half, case ignored; the last '*' seen is where a mismatch resumes.
bool half_match(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for no characters at all; each later mismatch makes it cover one
      // more.
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      // Also reached when the pattern is used up but text is left. With "A*C" over "ABCC", the
      // first C found leaves one over, so the star grows to cover "BC" and the last C then
      // matches.
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over, since they can match nothing; a '?' needs a character, so "A?"
  // does not match "A".
  return p == pattern.size();
}

// An empty half does not count, so "*" without a dot is not a pattern for every name: its empty
// extension matches only names that have none.
bool only_stars(std::string_view half) {
  return !half.empty() && half.find_first_not_of('*') == std::string_view::npos;
}

// Builds one half by position: '?' keeps the old character at the same place, or adds nothing past
// its end, and '*' copies the rest of the old half and ends the pattern. "X?Z*" over "abcdef"
// gives "XbZdef".
std::string rename_half(std::string_view pattern, std::string_view old) {
  std::string result;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      if (i < old.size()) result.append(old.substr(i));
      break;
    }
    if (pattern[i] == '?') {
      if (i < old.size()) result.push_back(old[i]);
    } else {
      result.push_back(pattern[i]);
    }
  }
  return result;
}

// Follows links, so a link to a folder counts as one.
bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Falls back to the path as given when the host cannot resolve it. The buffer comes from realpath
// and has to be freed here.
std::string real_path(const std::string& path) {
  char* full = realpath(path.c_str(), nullptr);
  if (!full) return path;
  std::string result = full;
  free(full);
  return result;
}

// The folder as DOS shows it: the drive, then the path below the drive's root with '\'.
std::string display_of(const std::string& folder, char drive) {
  // Both paths are resolved first, so that a link in either does not spoil the prefix comparison.
  std::string root = real_path(dos_map_name(std::string{drive, ':', '\\'}.c_str()).path);
  std::string path = real_path(folder);
  if (root != "/" && path.compare(0, root.size(), root) == 0) path.erase(0, root.size());
  // The drive's root itself is empty by now and becomes a single separator, giving "C:\"; DIR
  // takes a display of at most three characters for the root.
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return std::string{drive, ':'} + shown_name(path);
}

}  // namespace

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool wild_match(std::string_view pattern, std::string_view name) {
  std::string_view pb, pe, nb, ne;
  halves(pattern, pb, pe);
  halves(name, nb, ne);
  return half_match(pb, nb) && half_match(pe, ne);
}

bool matches_all(std::string_view pattern) {
  std::string_view base, ext;
  halves(pattern, base, ext);
  return only_stars(base) && only_stars(ext);
}

std::string rename_by_pattern(std::string_view pattern, std::string_view old_name) {
  std::string_view pb, pe, ob, oe;
  halves(pattern, pb, pe);
  halves(old_name, ob, oe);
  std::string base = rename_half(pb, ob), ext = rename_half(pe, oe);
  // No dot is added for an empty extension: "*.*" over "README" stays "README", while "*.BAK" over
  // "notes.txt" gives "notes.BAK".
  return ext.empty() ? base : base + "." + ext;
}

namespace {

// A name's sort key: its first 16 bytes folded, big-endian, so that two integer compares
// order most names; "." and ".." get the two smallest keys, so they lead.
struct SortKey {
  uint64_t high = 0, low = 0;
  uint32_t index = 0;
};

SortKey key_of(const std::string& name, uint32_t index) {
  SortKey key;
  key.index = index;
  if (name == "." || name == "..") return key;
  auto byte = [&](size_t i) -> uint64_t {
    // Bytes past the end count as 0, so a short name sorts before a longer one that begins with
    // it. The unsigned cast keeps bytes above 127 from spreading into the rest of the key.
    return i < name.size() ? static_cast<unsigned char>(ascii_lower(name[i])) : 0;
  };
  for (size_t i = 0; i < 8; ++i) key.high = key.high << 8 | byte(i);
  for (size_t i = 8; i < 16; ++i) key.low = key.low << 8 | byte(i);
  return key;
}

}  // namespace

// Sorts small keys that hold an index instead of the entries themselves, then moves each entry
// once into its place.
void sort_by_name(std::vector<Entry>& entries) {
  std::vector<SortKey> keys;
  keys.reserve(entries.size());
  for (uint32_t i = 0; i < entries.size(); ++i) keys.push_back(key_of(entries[i].name, i));
  auto rank = [&](const SortKey& k) {
    return entries[k.index].name == "." ? 0 : entries[k.index].name == ".." ? 1 : 2;
  };
  std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    const std::string &x = entries[a.index].name, &y = entries[b.index].name;
    // Reached when the first 16 folded bytes agree; names that differ only in case fall back to
    // their exact bytes, so their order is fixed.
    int by_fold = folded_name(x).compare(folded_name(y));
    return by_fold != 0 ? by_fold < 0 : x < y;
  });
  std::vector<Entry> sorted;
  sorted.reserve(entries.size());
  // The comparisons read names from the entries, so moving them out has to wait until the sort is
  // over.
  for (const SortKey& k : keys) sorted.push_back(std::move(entries[k.index]));
  entries = std::move(sorted);
}

std::string folded_name(std::string_view name) {
  std::string text(name);
  for (char& c : text) c = ascii_lower(c);
  return text;
}

// Replaces control characters one for one, so the length stays the same and DIR can measure its
// column width on the raw names.
std::string shown_name(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return text;
}

std::string join_path(const std::string& folder, std::string_view name) {
  if (folder.empty() || folder == ".") return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

Place resolve(std::string_view arg) {
  Place place;
  std::string text(arg);
  size_t cut = text.find_last_of("\\/");
  // The separator or the "C:" prefix stays with the folder part: "C:\TMP\*.TXT" splits into
  // "C:\TMP\" and "*.TXT".
  size_t start = cut == std::string::npos ? (text.size() >= 2 && text[1] == ':' ? 2 : 0) : cut + 1;
  std::string folder_part = text.substr(0, start), last = text.substr(start);
  if (last == "." || last == "..") {
    folder_part = text;
    last.clear();
  }
  HostName folder = dos_map_name(folder_part.c_str());
  // Set before any error return, because DIR still prints the drive when the path is not found.
  place.drive = folder.drive;
  if (folder.error) {
    place.error = folder.error;
    return place;
  }
  place.folder = folder.path;
  place.pattern = last;
  // A plain name that turns out to be a folder means its contents; otherwise it stays as a pattern
  // in the folder before it.
  if (!last.empty() && !has_wildcards(last)) {
    HostName whole = dos_map_name(text.c_str());
    if (!whole.error && is_folder(whole.path)) {
      place.folder = whole.path;
      place.pattern.clear();
    }
  }
  if (place.pattern.empty()) {
    place.pattern = "*.*";
    // Lets REN tell a folder argument from a typed "*.*"; DEL sees the filled-in pattern and asks
    // first.
    place.named_folder = true;
  }
  if (!is_folder(place.folder)) {
    place.error = err_path_not_found;
    return place;
  }
  place.display = display_of(place.folder, place.drive);
  return place;
}

std::vector<Entry> list_folder(const std::string& folder, bool stats, int& errno_out) {
  std::vector<Entry> entries;
  errno_out = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    errno_out = errno;
    return entries;
  }
  // On a read error the entries read so far are still returned, so callers check both the list and
  // the error.
  errno_out = read_entries(dir, entries, stats);
  closedir(dir);
  return entries;
}

std::vector<Entry> matching(std::vector<Entry> all, std::string_view pattern, bool folders) {
  bool every_name = matches_all(pattern);
  std::erase_if(all, [&](const Entry& e) {
    // Dot names are dropped even for "*.*", which is why DIR adds "." and ".." itself afterwards.
    return e.name[0] == '.' || (e.folder && !folders) ||
           (!every_name && !wild_match(pattern, e.name));
  });
  return all;
}

const char* message_of_errno(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case ENOSPC:
    case EDQUOT: return "Insufficient disk space";
    case EFBIG: return "File too large";
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case EBUSY:
    case ETXTBSY: return "Access denied";
    default: return strerror(error);
  }
}

}  // namespace pc::cmd

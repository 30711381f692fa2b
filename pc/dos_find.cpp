// INT 21h find first / find next (4Eh, 4Fh), given as one call: the plain files of a folder
// whose names match a DOS pattern, as the stand-in interpreter's DIR would list them.
#include "pc/dos.h"
#include "pc/internal/command_internal.h"

namespace pc {

std::vector<FoundFile> dos_find_files(const char* pattern) {
  std::vector<FoundFile> found;
  cmd::Place place = cmd::resolve(pattern ? pattern : "");
  if (place.error) return found;
  int error = 0;
  std::vector<cmd::Entry> entries =
      cmd::matching(cmd::list_folder(place.folder, true, error), place.pattern, false);
  cmd::sort_by_name(entries);
  for (const cmd::Entry& e : entries) {
    if (e.regular) found.push_back({e.name, e.size});
  }
  return found;
}

}  // namespace pc

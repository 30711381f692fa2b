// DIR [drive:][folder][pattern] [/W] [/P]: the header lines, the entries sorted by name (a line
// each, or /W's columns as wide as the longest name), the file and byte totals and the free
// space, with a pause per screenful under /P.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "pc/dos.h"
#include "pc/internal/command_internal.h"

namespace pc::cmd {
namespace {

constexpr int line_room = 79;  // a full 80-column line would leave a blank row after it
constexpr size_t column_gap = 2;

std::string date_time(int64_t mtime) {
  time_t t = static_cast<time_t>(mtime);
  struct tm tm = {};
  localtime_r(&t, &tm);
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char text[32];
  snprintf(text, sizeof text, "%02d-%02d-%02d %2d:%02d%c", tm.tm_mon + 1, tm.tm_mday,
           tm.tm_year % 100, hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
  return text;
}

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string right_aligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

bool long_listing(Pager& pager, const std::vector<Entry>& list) {
  size_t width = 12;
  for (const Entry& e : list) width = std::max(width, e.name.size());
  for (const Entry& e : list) {
    std::string size = e.folder ? padded("<DIR>", 14) : right_aligned(with_commas(e.size), 14);
    if (!pager.line(padded(shown_name(e.name), width) + " " + size + " " + date_time(e.mtime)))
      return false;
  }
  return true;
}

bool wide_listing(Pager& pager, const std::vector<Entry>& list) {
  std::vector<std::string> items;
  items.reserve(list.size());
  size_t width = 1;
  for (const Entry& e : list) {
    items.push_back(e.folder ? "[" + shown_name(e.name) + "]" : shown_name(e.name));
    width = std::max(width, items.back().size());
  }
  size_t columns = std::max<size_t>(1, (line_room + column_gap) / (width + column_gap));
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    bool last_in_line = (i + 1) % columns == 0 || i + 1 == items.size();
    line += last_in_line ? items[i] : padded(items[i], width + column_gap);
    if (last_in_line) {
      if (!pager.line(line)) return false;
      line.clear();
    }
  }
  return true;
}

bool totals(Pager& pager, const std::vector<Entry>& list, const std::string& folder) {
  uint64_t files = 0, bytes = 0;
  for (const Entry& e : list) {
    if (e.folder) continue;
    ++files;
    bytes += e.size;
  }
  if (!pager.line(right_aligned(with_commas(files), 9) + " file(s) " +
                  right_aligned(with_commas(bytes), 14) + " bytes"))
    return false;
  struct statvfs fs;
  uint64_t free_bytes =
      statvfs(folder.c_str(), &fs) == 0 ? static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize : 0;
  return pager.line(std::string(18, ' ') + right_aligned(with_commas(free_bytes), 14) +
                    " bytes free");
}

// The entries DIR shows for the place: matches of its pattern, with "." and ".." for a whole
// folder below the drive's root. error_out is the host error met while reading, or 0.
std::vector<Entry> entries_of(const Place& place, const std::string& pattern, int& error_out) {
  std::vector<Entry> all = list_folder(place.folder, true, error_out);
  std::vector<Entry> list = matching(std::move(all), pattern, true);
  bool root = place.display.size() <= 3;
  if (!root && matches_all(pattern) && error_out != EACCES) {
    for (const char* dots : {".", ".."}) {
      Entry e;
      e.name = dots;
      e.folder = true;
      struct stat st;
      if (stat(join_path(place.folder, dots).c_str(), &st) == 0) e.mtime = st.st_mtime;
      list.push_back(e);
    }
  }
  sort_by_name(list);
  return list;
}

}  // namespace

void run_dir(std::string_view rest) {
  Args args = parse_args(rest, "WP");
  if (args.names.size() > 1) {
    out_line("Too many parameters");
    return;
  }
  Place place = resolve(args.names.empty() ? "" : args.names[0]);
  if (place.error == err_invalid_drive) {
    out_line("Invalid drive specification");
    return;
  }
  Pager pager(args.switches.find('P') != std::string::npos);
  if (!pager.line(std::string(" Volume in drive ") + place.drive + " has no label")) return;
  if (place.error) {
    pager.line("Path not found");
    return;
  }
  // DIR NAME lists NAME.*, as DOS's DIR does.
  std::string pattern =
      place.pattern.find('.') == std::string::npos ? place.pattern + ".*" : place.pattern;
  if (!pager.line(" Directory of " + place.display) || !pager.line("")) return;
  int error = 0;
  std::vector<Entry> list = entries_of(place, pattern, error);
  if (list.empty()) {
    pager.line(error ? message_of_errno(error) : "File not found");
    return;
  }
  bool wide = args.switches.find('W') != std::string::npos;
  if (!(wide ? wide_listing(pager, list) : long_listing(pager, list))) return;
  if (!totals(pager, list, place.folder)) return;
  if (error) pager.line(message_of_errno(error));
}

}  // namespace pc::cmd

// Helpers for the interpreter's tests: a folder laid out from a short description and read
// back the same way, and one command line run on the test machine with what it printed.
#pragma once
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"

namespace cmdtest {

// A folder as text: "name=bytes" for a file, "name/" for a folder, sorted, joined by blanks
// (inside a subfolder "sub/name=bytes"). Bytes must not hold a blank.
inline void snapshot(const std::string& root, const std::string& prefix,
                     std::vector<std::string>& items) {
  DIR* dir = opendir((root + "/" + prefix).c_str());
  if (!dir) return;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    std::string path = root + "/" + prefix + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      items.push_back(prefix + name + "/");
      snapshot(root, prefix + name + "/", items);
    } else {
      std::ifstream in(path, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      items.push_back(prefix + name + "=" + bytes.str());
    }
  }
  closedir(dir);
}

inline std::string folder_text(const pc::TestMachine& m) {
  std::vector<std::string> items;
  snapshot(m.folder(), "", items);
  std::sort(items.begin(), items.end());
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Lays out a folder from the same description.
inline void lay_out(const pc::TestMachine& m, const std::string& description) {
  std::istringstream in(description);
  std::string item;
  while (in >> item) {
    if (item.back() == '/') {
      mkdir((m.folder() + "/" + item).c_str(), 0755);
      continue;
    }
    size_t eq = item.find('=');
    m.write_file(item.substr(0, eq), eq == std::string::npos ? "" : item.substr(eq + 1));
  }
}

// Runs "\command.com" with the tail; gives what passed the teletype, with CR LF as "\n".
inline std::string run_tail(pc::TestMachine& m, const std::string& tail, int* status = nullptr) {
  m.backend.teletype_log.clear();
  int result = m.run([&] { pc::dos_exec("\\command.com", tail.c_str()); });
  if (status) *status = result;
  std::string text;
  for (size_t i = 0; i < m.backend.teletype_log.size(); ++i) {
    char c = m.backend.teletype_log[i];
    if (c == '\r' && i + 1 < m.backend.teletype_log.size() && m.backend.teletype_log[i + 1] == '\n')
      continue;
    text.push_back(c);
  }
  return text;
}

}  // namespace cmdtest

// Fuzz target: any bytes as a command line for the stand-in COMMAND.COM (up to the first NUL)
// and the keys typed at its questions (the rest), over a small folder laid out afresh each
// time. A line whose command word is a built-in never reaches the shell. Lines that could name
// anything outside the folder (a separator, a drive, "..") are left out: the built-ins would
// really act there.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pc/dos.h"
#include "pc/host/test_backend.h"

namespace {

void remove_tree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    chmod(path.c_str(), 0755);
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        if (name != "." && name != "..") remove_tree(path + "/" + name);
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

void lay_out(const pc::TestMachine& m) {
  if (DIR* dir = opendir(m.folder().c_str())) {
    while (dirent* d = readdir(dir)) {
      std::string name = d->d_name;
      if (name != "." && name != "..") remove_tree(m.folder() + "/" + name);
    }
    closedir(dir);
  }
  m.write_file("a.txt", "alpha");
  m.write_file("B.TXT", "beta");
  m.write_file("c", "");
  m.write_file(".hidden", "h");
  mkdir((m.folder() + "/sub").c_str(), 0755);
  m.write_file("sub/d.doc", "delta");
}

std::string command_word(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  size_t end = line.find_first_of(" \t/", start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool is_dir(const std::string& line) { return strcasecmp(command_word(line).c_str(), "dir") == 0; }

bool built_in(const std::string& line) {
  for (const char* b : {"dir", "copy", "del", "erase", "ren", "rename"}) {
    if (strcasecmp(command_word(line).c_str(), b) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pc::TestMachine m;
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string line = input.substr(0, nul),
              keys = nul == std::string::npos ? "" : input.substr(nul + 1);
  if (line.size() > 200 || line.find_first_of("\\:") != std::string::npos ||
      line.find("..") != std::string::npos)
    return 0;
  // A '/' may start a root-relative name: only DIR, which changes nothing, gets one.
  if (line.find('/') != std::string::npos && !is_dir(line)) return 0;
  lay_out(m);
  m.backend.keys.clear();
  m.backend.exec_log.clear();
  m.type(keys.substr(0, 64));
  std::string tail = "/c" + line;
  m.run([&] { pc::dos_exec("\\command.com", tail.c_str()); });
  if (built_in(line) && !m.backend.exec_log.empty()) std::abort();
  return 0;
}

// Host inputs and outputs of the mail-list builder: whole reads with a limit, streaming
// opens, and output sets written through temporary files and renamed into place.
#include "tools/mailtool/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/bytes.h"

namespace mailbuild {
namespace {

mode_t file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool write_all(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string system_error(const std::string& path, int errnum) {
  return path + ": " + std::strerror(errnum);
}

std::vector<std::string> case_variants(const std::string& path) {
  std::vector<std::string> out;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) out.push_back(path);
  std::string folder = folder_of(path), name = pc::ascii_upper_text(name_of(path));
  std::string lead = path.find('/') == std::string::npos ? "" : folder == "/" ? "/" : folder + "/";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (const dirent* e = ::readdir(dir)) {
    std::string entry = e->d_name;
    if (pc::ascii_upper_text(entry) == name && entry != name_of(path)) out.push_back(lead + entry);
  }
  ::closedir(dir);
  return out;
}

bool append_durably(const std::string& path, const std::string& bytes, std::string& err) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  bool ok = fd >= 0 && write_all(fd, bytes) && ::fdatasync(fd) == 0;
  return finish_writes(fd, ok, path, err);
}

bool finish_writes(int fd, bool ok, const std::string& path, std::string& err) {
  int error = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) err = system_error(path, error);
  return ok;
}

namespace {

// The files this command reads, by device and inode: no output goes over one of them, under
// any name or link (its bytes would be lost for the output made from them).
std::vector<std::pair<dev_t, ino_t>> inputs_read;

void note_input(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) inputs_read.emplace_back(st.st_dev, st.st_ino);
}

bool is_input(const struct stat& st) {
  for (const auto& [dev, ino] : inputs_read)
    if (st.st_dev == dev && st.st_ino == ino) return true;
  return false;
}

}  // namespace

int open_input(const std::string& path, std::string& err) {
  if (path == "-") {
    note_input(0);
    return 0;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = system_error(path, errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    err = system_error(path, EISDIR);
    return -1;
  }
  note_input(fd);
  return fd;
}

namespace {

// Opens a file that must be a plain file ("-": standard input, taken as it is). The open does
// not wait (a FIFO without a writer would hold it for ever); a FIFO, socket or device is
// refused, as a folder is. The descriptor, or -1 with err "PATH: reason".
int open_plain_file(const std::string& path, std::string& err) {
  if (path == "-") {
    note_input(0);
    return 0;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    err = system_error(path, errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    err = system_error(path, errno);
  } else if (S_ISDIR(st.st_mode)) {
    err = system_error(path, EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    err = path + ": not a plain file (a FIFO, socket or device)";
  } else {
    note_input(fd);
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

bool read_input(const std::string& path, std::string& out, std::string& err, size_t limit) {
  int fd = open_plain_file(path, err);
  if (fd < 0) return false;
  out.clear();
  std::string block(1 << 20, '\0');
  bool ok = true;
  while (true) {
    ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = system_error(path, errno);
      ok = false;
    } else if (out.size() + static_cast<size_t>(n) > limit) {
      err = path + ": too large (more than " + std::to_string(limit >> 20) + " MB)";
      ok = false;
    } else if (n > 0) {
      out.append(block.data(), static_cast<size_t>(n));
      continue;
    }
    break;
  }
  if (fd != 0) ::close(fd);
  return ok;
}

OutputSet::~OutputSet() {
  for (const Pending& p : pending_)
    if (!p.temp.empty()) ::unlink(p.temp.c_str());
}

bool OutputSet::check_target(const std::string& path, bool& through, std::string& err) const {
  struct stat st;
  through = false;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    err = system_error(path, errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    err = system_error(path, EISDIR);
    return false;
  }
  struct stat reached;  // the file a link leads to, or the file itself
  if (::stat(path.c_str(), &reached) == 0 && is_input(reached)) {
    err = path + ": is an input of this command; not written over";
    return false;
  }
  if (!force_) {
    err = path + ": already exists (--force replaces it)";
    return false;
  }
  // A rename would cut a link or replace a device by a file: write into it instead.
  through = !S_ISREG(st.st_mode) || st.st_nlink > 1;
  if (through && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    err = system_error(path, EISDIR);
    return false;
  }
  return true;
}

bool OutputSet::add(const std::string& path, const std::string& bytes, std::string& err) {
  Pending p;
  p.path = path;
  if (path == "-") {
    p.through = true;
    p.bytes = bytes;
    pending_.push_back(std::move(p));
    return true;
  }
  if (!check_target(path, p.through, err)) return false;
  if (p.through) {
    p.bytes = bytes;
    pending_.push_back(std::move(p));
    return true;
  }
  std::string temp = folder_of(path) + "/." + name_of(path) + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    err = system_error(path, errno);
    return false;
  }
  p.temp = temp;
  pending_.push_back(p);  // from here on the destructor removes the temporary file
  bool ok = ::fchmod(fd, file_mode()) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int errnum = errno;
  if (::close(fd) != 0 && ok) ok = false, errnum = errno;
  if (!ok) err = system_error(path, errnum);
  return ok;
}

bool OutputSet::commit(std::string& err) {
  for (Pending& p : pending_) {
    if (p.through) continue;
    int r = force_
                ? ::rename(p.temp.c_str(), p.path.c_str())
                : ::renameat2(AT_FDCWD, p.temp.c_str(), AT_FDCWD, p.path.c_str(), RENAME_NOREPLACE);
    if (r != 0) {
      err = errno == EEXIST ? p.path + ": already exists (--force replaces it)"
                            : system_error(p.path, errno);
      return false;
    }
    p.temp.clear();
  }
  for (const Pending& p : pending_) {
    if (!p.through) continue;
    int fd = p.path == "-" ? 1 : ::open(p.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && write_all(fd, p.bytes);
    int errnum = errno;
    if (fd > 1 && ::close(fd) != 0 && ok) ok = false, errnum = errno;
    if (!ok) {
      err = system_error(p.path == "-" ? "standard output" : p.path, errnum);
      return false;
    }
  }
  return true;
}

bool write_output(const std::string& path, const std::string& bytes, bool force, std::string& err) {
  OutputSet out(force);
  return out.add(path, bytes, err) && out.commit(err);
}

namespace {

// Whether the folder holds anything; false also when it cannot be read (err set).
bool folder_empty(const std::string& folder, std::string& err) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) {
    err = system_error(folder, errno);
    return false;
  }
  bool empty = true;
  while (struct dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) empty = false;
  ::closedir(d);
  if (!empty)
    err = folder +
          ": the folder is not empty (--force writes into it, replacing files of the same names)";
  return empty;
}

}  // namespace

bool write_folder(const std::string& folder, const Files& files, bool force, std::string& err) {
  bool made = ::mkdir(folder.c_str(), 0777) == 0;
  if (!made) {
    struct stat st;
    if (errno != EEXIST || ::stat(folder.c_str(), &st) != 0)
      return err = system_error(folder, errno), false;
    if (!S_ISDIR(st.st_mode)) return err = system_error(folder, ENOTDIR), false;
    if (!force && !folder_empty(folder, err)) return false;
  }
  bool ok;
  {
    OutputSet out(force);
    ok = true;
    for (const FileImage& f : files) ok = ok && out.add(folder + "/" + f.name, f.bytes, err);
    ok = ok && out.commit(err);
  }
  if (!ok && made) {  // the temporary files are gone; so are files a failed commit renamed
    for (const FileImage& f : files) ::unlink((folder + "/" + f.name).c_str());
    ::rmdir(folder.c_str());
  }
  return ok;
}

}  // namespace mailbuild

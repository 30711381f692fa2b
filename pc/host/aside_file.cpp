// Files written aside and put in place whole (see pc/host/internal/aside_file.h).
#include "pc/host/internal/aside_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/internal/host_write.h"

namespace pc {
namespace {

std::string folder_of(const std::string& file) {
  size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// The file a name reaches: a link is followed, so that the file it names is replaced and the
// link stays.
std::string resolved(const std::string& target) {
  char path[PATH_MAX];
  return realpath(target.c_str(), path) ? std::string(path) : target;
}

std::string temporary_name(const std::string& target) {
  return target + ".tmp-" + std::to_string(getpid());
}

void copy_name(char* dst, size_t size, const std::string& name) {
  dst[0] = '\0';
  if (name.size() < size) std::memcpy(dst, name.c_str(), name.size() + 1);
}

// The C strings a signal handler places the file with; none when a name is too long.
void prepare_for_signal(AsideFile& file) {
  copy_name(file.target_c, sizeof file.target_c, file.target);
  copy_name(file.temporary_c, sizeof file.temporary_c, temporary_name(file.target));
  if (file.named.empty())
    copy_name(file.self_c, sizeof file.self_c, "/proc/self/fd/" + std::to_string(file.fd));
}

}  // namespace

int aside_open(AsideFile& file, const std::string& target) {
  file = AsideFile{};
  file.target = resolved(target);
  file.fd = open(folder_of(file.target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (file.fd < 0) {
    file.named = temporary_name(file.target);
    file.fd = open(file.named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  if (file.fd >= 0) {
    prepare_for_signal(file);
    return 0;
  }
  int error = errno;
  file.named.clear();
  return error;
}

int aside_write(AsideFile& file, const char* data, size_t size) {
  return host_write_all(file.fd, data, size);
}

int aside_place(AsideFile& file) {
  int error = 0;
  if (file.named.empty()) {
    // A file without a name gets one beside the target first: rename cannot take it as it is.
    file.named = temporary_name(file.target);
    if (linkat(AT_FDCWD, file.self_c, AT_FDCWD, file.named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      error = errno;
      file.named.clear();
    }
  }
  if (close(file.fd) != 0 && !error) error = errno;
  file.fd = -1;
  if (!error && rename(file.named.c_str(), file.target.c_str()) != 0) error = errno;
  if (error && !file.named.empty()) unlink(file.named.c_str());
  file.named.clear();
  return error;
}

bool aside_place_for_signal(AsideFile& file) {
  if (file.fd < 0 || !file.target_c[0] || !file.temporary_c[0]) return false;
  if (file.self_c[0] &&
      linkat(AT_FDCWD, file.self_c, AT_FDCWD, file.temporary_c, AT_SYMLINK_FOLLOW) != 0)
    return false;
  close(file.fd);
  file.fd = -1;
  if (rename(file.temporary_c, file.target_c) == 0) return true;
  unlink(file.temporary_c);
  return false;
}

void aside_drop(AsideFile& file) {
  if (file.fd >= 0) close(file.fd);
  if (!file.named.empty()) unlink(file.named.c_str());
  file = AsideFile{};
}

}  // namespace pc

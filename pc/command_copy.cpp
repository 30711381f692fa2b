// COPY SOURCE [DESTINATION]: one file, a pattern or a folder's files, to a drive, a folder or
// (one file only) a file name, with "n File(s) copied". A copy is written as an unnamed file in
// its target's folder and linked under the target's name only when every byte is written and
// on the disk, so a full disk, a read error or a kill never leaves a half file nor loses the
// file it was to replace; an existing different file is replaced only when the user says so.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/internal/command_internal.h"
#include "pc/internal/dos_internal.h"
#include "pc/internal/host_write.h"
#include "pc/machine.h"

namespace pc::cmd {
namespace {

// Blocks small enough to stay in the processor's cache between the read and the write.
constexpr size_t copy_block = 128 << 10;

// Where the copies go: a folder (each copy keeps its source's name), one file, or a DOS
// device (the screen, the printer, nothing), which takes every copy in turn.
struct Destination {
  std::string folder;  // host folder of the copies
  std::string file;    // host path of the one target file, or "" for a folder
  std::string shown;   // the target file's name as typed
  std::string device;  // CON, NUL, PRN or LPT1 as typed, or ""
};

// What went wrong with a copy: the errno, and whether it was reading the source.
struct Failure {
  int error = 0;
  bool reading = false;
};

// Copies the bytes of in (the file at source) to out. The test backend's faults stand for a
// failing disk: its write fault for a full one, its host faults on reads of the source.
Failure copy_bytes(int in, int out, const std::string& source) {
  std::unique_ptr<uint8_t[]> buf(new uint8_t[copy_block]);
  int64_t offset = 0;
  for (;;) {
    if (int injected = backend().host_call(HostCall::read, source, offset, copy_block))
      return {injected, true};
    ssize_t n = read(in, buf.get(), copy_block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {errno, true};
    if (n == 0) return {};
    if (backend().fail_write()) return {ENOSPC, false};
    if (int error = host_write_all(out, buf.get(), static_cast<size_t>(n))) return {error, false};
    offset += n;
  }
}

int open_source(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOATIME | O_NONBLOCK);
  if (fd < 0 && errno == EPERM) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  return fd;
}

// Sends the bytes of source to a DOS device through a DOS handle; 0 or an errno.
int copy_to_device(const std::string& source, const std::string& device) {
  int in = open_source(source);
  if (in < 0) return errno;
  int out = dos_create(device.c_str());
  std::unique_ptr<uint8_t[]> buf(new uint8_t[copy_block]);
  int error = out < 0 ? EACCES : 0;
  while (!error) {
    ssize_t n = read(in, buf.get(), copy_block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      break;
    }
    if (dos_write(out, buf.get(), static_cast<uint32_t>(n)) != n) error = EIO;
  }
  if (out >= 0) dos_close(out);
  close(in);
  return error;
}

// A copy being made: an unnamed file of the target's folder (O_TMPFILE), which nothing can
// see and a kill leaves nowhere; where the file system has no unnamed files, a file under a
// name of its own (COPYnnnn.TMP) that DIR shows and DEL removes.
struct Unfinished {
  int fd = -1;
  std::string named;  // the fallback file's host path, or "" for an unnamed file
};

constexpr unsigned fallback_tries = 1000;

// The fallback name of a try in folder.
std::string fallback_path(const std::string& folder, unsigned attempt) {
  char name[16];
  std::snprintf(name, sizeof name, "COPY%04u.TMP",
                (static_cast<unsigned>(getpid()) + attempt) % 10000);
  return join_path(folder, name);
}

// A fresh fallback name in folder, created; 0 or an errno.
int open_named(const std::string& folder, Unfinished& u) {
  for (unsigned attempt = 0; attempt < fallback_tries; ++attempt) {
    std::string path = fallback_path(folder, attempt);
    u.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (u.fd >= 0) {
      u.named = path;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int open_unfinished(const std::string& folder, Unfinished& u) {
  u.fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (u.fd >= 0) return 0;
  // EOPNOTSUPP: a file system without unnamed files; EISDIR: a kernel without O_TMPFILE.
  if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
  return open_named(folder, u);
}

// Gives the unnamed file the name path, which must not exist; 0 or an errno (EEXIST).
int link_unnamed(int fd, const std::string& path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;  // no /proc: the privileged way
  return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives the finished copy the target's name: over the old file when the user said so, else
// only while no file of that name has appeared. A replacing unnamed copy is first linked
// under a fallback name, which the rename then takes away.
int take_name(Unfinished& u, const std::string& folder, const std::string& target, bool replace) {
  if (u.named.empty() && !replace) return link_unnamed(u.fd, target);
  if (u.named.empty()) {
    for (unsigned attempt = 0; u.named.empty(); ++attempt) {
      std::string path = fallback_path(folder, attempt);
      int error = link_unnamed(u.fd, path);
      if (error == 0)
        u.named = path;
      else if (error != EEXIST || attempt + 1 >= fallback_tries)
        return error;
    }
  }
  if (replace) return rename(u.named.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, u.named.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(u.named.c_str(), target.c_str()) != 0)
    return errno;  // a folder without RENAME_NOREPLACE
  unlink(u.named.c_str());
  return 0;
}

// Copies source to target through an unfinished file in the target's folder, flushed to the
// disk before it takes the name.
Failure copy_file(const std::string& source, const std::string& folder, const std::string& target,
                  bool replace) {
  int in = open_source(source);
  if (in < 0) return {errno, false};
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return {ENOENT, false};
  }
  fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
  Unfinished u;
  if (int error = open_unfinished(folder, u)) {
    close(in);
    return {error, false};
  }
  posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
  Failure failure = copy_bytes(in, u.fd, source);
  close(in);
  // DOS keeps a copy's date; the permission bits come along too.
  if (!failure.error) fchmod(u.fd, st.st_mode & 0777);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (!failure.error) futimens(u.fd, times);
  if (!failure.error) failure.error = backend().host_call(HostCall::sync, target, 0, 0);
  if (!failure.error && fdatasync(u.fd) != 0) failure.error = errno;
  if (!failure.error) failure.error = take_name(u, folder, target, replace);
  if (close(u.fd) != 0 && !failure.error) failure.error = errno;
  if (failure.error && !u.named.empty()) unlink(u.named.c_str());
  return failure;
}

void copied(int count) {
  char text[48];
  snprintf(text, sizeof text, "%9d File(s) copied", count);
  out_line(text);
}

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The destination argument ("" is the current folder). Prints the message and gives false
// when it cannot be used.
bool destination_of(const std::string& arg, bool several, Destination& dest) {
  if (dos_names_device(arg.c_str())) {
    dest.device = arg;
    return true;
  }
  HostName host = dos_map_name(arg.c_str());
  if (host.error) {
    out_failure("Invalid drive specification");
    return false;
  }
  if (is_folder(host.path)) {
    dest.folder = host.path;
    return true;
  }
  if (several || arg.empty() || arg.back() == '\\' || arg.back() == '/' || !host.parent_found) {
    out_failure(several && host.parent_found ? "Several files copy only to a drive or folder"
                                             : "Path not found");
    return false;
  }
  size_t slash = host.path.rfind('/');
  dest.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.path.substr(0, slash);
  dest.file = host.path;
  dest.shown = arg;
  return true;
}

// Names already in the destination folder, by their case-folded form: an entry of the same
// name in any case is the same name to DOS.
using Present = std::unordered_map<std::string, std::string>;

Present present_in(const Destination& dest) {
  Present present;
  if (!dest.file.empty() || !dest.device.empty()) return present;
  int error = 0;
  for (Entry& e : list_folder(dest.folder, false, error))
    present.emplace(folded_name(e.name), std::move(e.name));
  return present;
}

std::string target_of(const Destination& dest, const Present& present, const std::string& name) {
  if (!dest.file.empty()) return dest.file;
  auto found = present.find(folded_name(name));
  return join_path(dest.folder, found == present.end() ? name : found->second);
}

enum class Step { copied, skipped, stop };

// One source onto its target: the checks, the question, the copy and its message.
Step copy_one(const std::string& source, const std::string& folder, const std::string& target,
              const std::string& shown, bool& all) {
  struct stat from, to;
  bool exists = lstat(target.c_str(), &to) == 0 && stat(target.c_str(), &to) == 0;
  if (stat(source.c_str(), &from) != 0) {
    out_failure(message_of_errno(errno));
    return Step::stop;
  }
  if (exists && from.st_dev == to.st_dev && from.st_ino == to.st_ino) {
    out_failure("File cannot be copied onto itself");
    return Step::stop;
  }
  // A folder, a device, or a read-only file (no write bits: DOS's attribute, which DEL
  // keeps too) is never replaced.
  if (exists && (!S_ISREG(to.st_mode) || (to.st_mode & 0222) == 0)) {
    out_failure("Access denied");
    return Step::skipped;
  }
  if (exists && !all) {
    Answer a = ask_overwrite(shown);
    if (a == Answer::cancel) return Step::stop;
    if (a == Answer::no) return Step::skipped;
    if (a == Answer::all) all = true;
  }
  Failure failure = copy_file(source, folder, target, exists);
  if (failure.error == 0) return Step::copied;
  if (failure.reading)
    out_failure("Error reading " + shown_name(source.substr(source.rfind('/') + 1)) + ": " +
                message_of_errno(failure.error));
  else
    out_failure(message_of_errno(failure.error));
  return Step::stop;
}

// One source to the destination: a device takes its bytes, a folder or file a copy.
Step copy_source(const Destination& dest, const Present& present, const std::string& source,
                 const std::string& name, bool& all) {
  if (dest.device.empty())
    return copy_one(source, dest.folder, target_of(dest, present, name),
                    shown_name(dest.file.empty() ? name : dest.shown), all);
  int failed = copy_to_device(source, dest.device);
  if (!failed) return Step::copied;
  out_failure(message_of_errno(failed));
  return Step::stop;
}

}  // namespace

void run_copy(std::string_view rest) {
  Args args = parse_args(rest, "");
  if (args.names.empty()) {
    out_failure("Required parameter missing");
    return;
  }
  if (args.names.size() > 2) {
    out_failure("Too many parameters");
    return;
  }
  Place place = resolve(args.names[0]);
  if (place.error) {
    out_failure(place.error == err_invalid_drive ? "Invalid drive specification"
                                                 : "Path not found");
    copied(0);
    return;
  }
  int error = 0;
  std::vector<Entry> sources =
      matching(list_folder(place.folder, false, error), place.pattern, false);
  std::erase_if(sources, [](const Entry& e) { return !e.regular; });
  sort_by_name(sources);
  if (sources.empty()) {
    out_failure(error ? message_of_errno(error) : "File not found");
    copied(0);
    return;
  }
  bool several = has_wildcards(place.pattern) || place.named_folder;
  Destination dest;
  if (!destination_of(args.names.size() == 2 ? args.names[1] : std::string("."), several, dest)) {
    copied(0);
    return;
  }
  Present present = present_in(dest);
  int count = 0;
  bool all = false;
  for (const Entry& e : sources) {
    if (several) out_line(shown_name(e.name));
    Step step = copy_source(dest, present, join_path(place.folder, e.name), e.name, all);
    if (step == Step::copied) ++count;
    if (step == Step::stop) break;
  }
  copied(count);
}

}  // namespace pc::cmd

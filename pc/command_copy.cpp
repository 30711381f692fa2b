// COPY SOURCE [DESTINATION]: one file, a pattern or a folder's files, to a drive, a folder or
// (one file only) a file name, with "n File(s) copied". A copy is written under a temporary
// name beside its target and takes the target's name only when every byte is written, so a
// full disk or a read error never leaves a half file nor loses the file it was to replace;
// an existing different file is replaced only when the user says so.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "pc/internal/command_internal.h"
#include "pc/dos.h"
#include "pc/internal/dos_internal.h"
#include "pc/host/backend.h"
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

bool write_all(int fd, const uint8_t* data, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Copies the bytes of in to out; 0, or the errno of the failure. The test backend's write
// fault stands for a full disk.
int copy_bytes(int in, int out) {
  std::unique_ptr<uint8_t[]> buf(new uint8_t[copy_block]);
  for (;;) {
    ssize_t n = read(in, buf.get(), copy_block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (backend().fail_write()) return ENOSPC;
    if (!write_all(out, buf.get(), static_cast<size_t>(n))) return errno;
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

// Gives the finished temporary file the target's name: over the old file when the user said
// so, else only while no file of that name has appeared.
int take_name(const std::string& temp, const std::string& target, bool replace) {
  if (replace) return rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(temp.c_str(), target.c_str()) != 0) return errno;  // a folder without RENAME_NOREPLACE
  unlink(temp.c_str());
  return 0;
}

// Copies source to target through a temporary file in the target's folder; 0 or an errno.
int copy_file(const std::string& source, const std::string& folder, const std::string& target, bool replace) {
  int in = open_source(source);
  if (in < 0) return errno;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return ENOENT;
  }
  fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
  std::string temp = join_path(folder, ".tessaly-copy-XXXXXX");
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    int error = errno;
    close(in);
    return error;
  }
  posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
  int error = copy_bytes(in, out);
  close(in);
  // DOS keeps a copy's date; the permission bits come along too.
  if (!error) fchmod(out, st.st_mode & 0777);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (!error) futimens(out, times);
  if (close(out) != 0 && !error) error = errno;
  if (!error) error = take_name(temp, target, replace);
  if (error) unlink(temp.c_str());
  return error;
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
    out_line("Invalid drive specification");
    return false;
  }
  if (is_folder(host.path)) {
    dest.folder = host.path;
    return true;
  }
  if (several || arg.empty() || arg.back() == '\\' || arg.back() == '/' || !host.parent_found) {
    out_line(several && host.parent_found ? "Several files copy only to a drive or folder" : "Path not found");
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
  for (Entry& e : list_folder(dest.folder, false, error)) present.emplace(folded_name(e.name), std::move(e.name));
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
    out_line(message_of_errno(errno));
    return Step::stop;
  }
  if (exists && from.st_dev == to.st_dev && from.st_ino == to.st_ino) {
    out_line("File cannot be copied onto itself");
    return Step::stop;
  }
  // A folder, a device, or a read-only file (no write bits: DOS's attribute, which DEL
  // keeps too) is never replaced.
  if (exists && (!S_ISREG(to.st_mode) || (to.st_mode & 0222) == 0)) {
    out_line("Access denied");
    return Step::skipped;
  }
  if (exists && !all) {
    Answer a = ask_overwrite(shown);
    if (a == Answer::cancel) return Step::stop;
    if (a == Answer::no) return Step::skipped;
    if (a == Answer::all) all = true;
  }
  int error = copy_file(source, folder, target, exists);
  if (error == 0) return Step::copied;
  out_line(message_of_errno(error));
  return Step::stop;
}

// One source to the destination: a device takes its bytes, a folder or file a copy.
Step copy_source(const Destination& dest, const Present& present, const std::string& source, const std::string& name,
                 bool& all) {
  if (dest.device.empty())
    return copy_one(source, dest.folder, target_of(dest, present, name), shown_name(dest.file.empty() ? name : dest.shown),
                    all);
  int failed = copy_to_device(source, dest.device);
  if (!failed) return Step::copied;
  out_line(message_of_errno(failed));
  return Step::stop;
}

}  // namespace

void run_copy(std::string_view rest) {
  Args args = parse_args(rest, "");
  if (args.names.empty()) {
    out_line("Required parameter missing");
    return;
  }
  if (args.names.size() > 2) {
    out_line("Too many parameters");
    return;
  }
  Place place = resolve(args.names[0]);
  if (place.error) {
    out_line(place.error == err_invalid_drive ? "Invalid drive specification" : "Path not found");
    copied(0);
    return;
  }
  int error = 0;
  std::vector<Entry> sources = matching(list_folder(place.folder, false, error), place.pattern, false);
  std::erase_if(sources, [](const Entry& e) { return !e.regular; });
  sort_by_name(sources);
  if (sources.empty()) {
    out_line(error ? message_of_errno(error) : "File not found");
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

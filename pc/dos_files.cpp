// INT 21h file handles: create, open, close, delete and rename over host files (names mapped
// by dos_names.cpp), the DOS devices by name (CON, NUL, PRN) and the five standard handles.
// The transfers through each handle's buffer live in dos_file_io.cpp.
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "pc/dos.h"
#include "pc/internal/command.h"
#include "pc/internal/dos_handle.h"
#include "pc/internal/dos_internal.h"
#include "pc/internal/output_guard.h"
#include "pc/printer.h"

namespace pc {

Handle handles[handle_count];

namespace {

// Handles 0 to 4 are standard input, output and error (the console), AUX and PRN; they are
// always open.
Handle std_handles[first_file_handle] = {
    {HandleKind::con}, {HandleKind::con}, {HandleKind::con}, {HandleKind::nul}, {HandleKind::prn},
};

// DOS finds its devices by the base name in any folder, whatever the extension.
HandleKind device_of(const char* name) {
  const char* base = name;
  for (const char* p = name; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  size_t len = std::strcspn(base, ".");
  auto is = [&](const char* device) {
    return len == std::strlen(device) && strncasecmp(base, device, len) == 0;
  };
  if (is("CON")) return HandleKind::con;
  if (is("NUL")) return HandleKind::nul;
  if (is("PRN") || is("LPT1")) return HandleKind::prn;
  return HandleKind::closed;
}

// Every host file opened since power-on, by device and inode. Room for more than any run of
// the suite opens; past it, the first ones are kept.
struct UsedFile {
  uint64_t device, inode;
};
constexpr size_t used_room = 4096;
UsedFile used_files[used_room];
size_t used_count = 0;

int free_handle() {
  for (int h = first_file_handle; h < handle_count; ++h) {
    if (handles[h].kind == HandleKind::closed) return h;
  }
  return -1;
}

int install(HandleKind kind, int fd, uint8_t mode, const struct stat* st = nullptr,
            std::string path = {}) {
  int h = free_handle();
  if (h < 0) {
    if (fd >= 0) close(fd);
    return -err_too_many_files;
  }
  Handle& f = handles[h];
  f = Handle{};
  f.kind = kind;
  f.fd = fd;
  f.mode = mode;
  if (kind == HandleKind::file) {
    f.buf.reset(new uint8_t[file_buffer_size]);
    f.device = st->st_dev;
    f.inode = st->st_ino;
    f.host_path = std::move(path);
    file_note_used(f.device, f.inode);
    file_share_check(h);
  }
  return h;
}

// DOS's read-only attribute is a file without write permission bits (checked by hand, since
// the host would let a privileged user write anyway).
bool read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// DOS's sharing mode "deny read and write" (10h in the open mode): the handle must be the
// file's only one, and stays so.
constexpr uint8_t share_deny_all = 0x10;

bool held_exclusively(const struct stat& st) {
  for (const Handle& f : handles) {
    if (f.kind == HandleKind::file && f.exclusive && f.device == st.st_dev && f.inode == st.st_ino)
      return true;
  }
  return false;
}

// How a name is to be opened.
struct OpenWay {
  int flags;
  uint8_t mode;
  bool creating;
  bool exclusive;
};

// What a create or open of host is refused for, once it is open as fd (0: nothing). Only plain
// files are files to DOS; a file this program has open is never emptied by a create.
int refusal(int fd, const OpenWay& way, struct stat& st, std::string& reason) {
  if (fstat(fd, &st) != 0) {
    reason = strerror(errno);
    return err_access_denied;
  }
  if (const char* kind = output_kind_refusal(st.st_mode)) {
    reason = kind;
    if (S_ISDIR(st.st_mode)) return err_access_denied;
    return way.creating ? err_access_denied : err_file_not_found;
  }
  bool open_already = file_is_open(st.st_dev, st.st_ino);
  if (open_already && (way.creating || way.exclusive || held_exclusively(st))) {
    reason = "is in use by this program";
    return err_access_denied;
  }
  return 0;
}

// The open failed for reason: kept for the message, and the error given back.
int failed_open(const HostName& host, int error, const std::string& reason) {
  failure_note(host.path, reason);
  return -error;
}

// Takes the host's exclusive lock on the open file (exclusive), or only checks that no other
// program holds it so; false when another program does.
bool lock_against_others(int fd, bool exclusive) {
  if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) return false;
  if (!exclusive) flock(fd, LOCK_UN);
  return true;
}

// Opens (creating: creates or empties) the host file of a DOS name. The open never blocks (a
// FIFO would wait for a writer) and never empties anything before the checks are passed.
int open_host(const char* name, const OpenWay& way, mode_t create_mode) {
  int flags = way.flags;
  HostName host = dos_map_name(name);
  if (host.error) return -host.error;
  struct stat st;
  if (stat(host.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return failed_open(host, err_access_denied, "is a folder");
    if ((flags & O_ACCMODE) != O_RDONLY && S_ISREG(st.st_mode) && read_only(st))
      return failed_open(host, err_access_denied, strerror(EACCES));
  }
  if (way.creating) flags |= O_CREAT;
  // DOS keeps no access times, and updating the host's costs every read a little; only the
  // owner may decline them, so anyone else opens the file as it is.
  flags |= O_CLOEXEC | O_NONBLOCK;
  int fd = open(host.path.c_str(), flags | O_NOATIME, create_mode);
  if (fd < 0 && errno == EPERM) fd = open(host.path.c_str(), flags, create_mode);
  if (fd < 0) {
    int error = errno;
    return failed_open(host, dos_error_of_errno(error, host),
                       error == ENOENT ? "" : strerror(error));
  }
  std::string reason;
  int refused = refusal(fd, way, st, reason);
  // Deny-all holds against other programs too: the host's lock on the open file, let go when
  // the handle is closed. Nor does a create empty a file another program holds so.
  if (!refused && (way.exclusive || way.creating) && !lock_against_others(fd, way.exclusive)) {
    refused = err_access_denied;
    reason = "is in use by another program";
  }
  if (!refused && way.creating && st.st_size > 0 && ftruncate(fd, 0) != 0) {
    refused = err_access_denied;
    reason = strerror(errno);
  }
  if (refused) {
    close(fd);
    return failed_open(host, refused, reason);
  }
  failure_forget(host.path);
  int h = install(HandleKind::file, fd, way.mode, &st, std::move(host.path));
  if (h >= 0) handles[h].exclusive = way.exclusive;
  return h;
}

}  // namespace

Handle* handle_of(int h) {
  if (h >= 0 && h < first_file_handle) return &std_handles[h];
  if (h < 0 || h >= handle_count || handles[h].kind == HandleKind::closed) return nullptr;
  return &handles[h];
}

int dos_create(const char* name, uint16_t attributes) {
  if (HandleKind device = device_of(name); device != HandleKind::closed)
    return install(device, -1, open_read_write);
  mode_t create_mode = (attributes & 0x01) ? 0444 : 0666;
  return open_host(name, {O_RDWR, open_read_write, true, false}, create_mode);
}

int dos_open(const char* name, uint8_t mode) {
  bool exclusive = (mode & 0x70) == share_deny_all;  // the other sharing modes change nothing here
  mode &= 0x07;
  if (mode > open_read_write) return -err_invalid_access;
  if (HandleKind device = device_of(name); device != HandleKind::closed)
    return install(device, -1, mode);
  if (command_names_interpreter(name)) {
    if (int error = dos_map_name(name).error) return -error;
    return mode == open_read ? install(HandleKind::nul, -1, mode) : -err_access_denied;
  }
  int flags = mode == open_read ? O_RDONLY : mode == open_write ? O_WRONLY : O_RDWR;
  return open_host(name, {flags, mode, false, exclusive}, 0);
}

int dos_open_always(const char* name, uint8_t mode, bool empty) {
  int h = dos_open(name, mode);
  if (h == -err_file_not_found) {
    h = dos_create(name);
    if (h < 0) return h;
    dos_close(h);
    h = dos_open(name, mode);
  }
  if (h >= 0 && empty && dos_seek(h, 0, seek_set) == 0 && dos_write(h, "", 0) != 0) {
    dos_close(h);
    return -err_access_denied;
  }
  return h;
}

int dos_close(int handle) {
  if (handle >= 0 && handle < first_file_handle) return 0;
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  int result = 0;
  if (f->kind == HandleKind::file) {
    file_flush(*f);
    if (close(f->fd) != 0 && f->error == 0) f->error = err_write_fault;
    result = f->error ? -f->error : 0;
  }
  if (f->kind == HandleKind::prn)
    printer_flush();  // a printout written to PRN ends with its handle
  Handle closed_one = std::move(*f);
  *f = Handle{};
  if (closed_one.kind == HandleKind::file) {
    for (int h = first_file_handle; h < handle_count; ++h) {
      if (handles[h].kind == HandleKind::file && handles[h].inode == closed_one.inode &&
          handles[h].device == closed_one.device) {
        file_share_check(h);
        break;
      }
    }
  }
  return result;
}

int dos_delete(const char* name) {
  HostName host = dos_map_name(name);
  if (host.error) return -host.error;
  struct stat st;
  if (lstat(host.path.c_str(), &st) != 0) return -dos_error_of_errno(errno, host);
  if (S_ISDIR(st.st_mode) || read_only(st)) return -err_access_denied;
  if (unlink(host.path.c_str()) != 0) return -dos_error_of_errno(errno, host);
  return 0;
}

int dos_rename(const char* from, const char* to) {
  HostName old_name = dos_map_name(from);
  if (old_name.error) return -old_name.error;
  HostName new_name = dos_map_name(to);
  if (new_name.error) return -new_name.error;
  if (old_name.drive != new_name.drive) return -err_not_same_device;
  struct stat from_st, to_st;
  if (lstat(old_name.path.c_str(), &from_st) != 0) return -dos_error_of_errno(errno, old_name);
  // DOS never replaces a file by renaming onto it. Only the same entry under a name of another
  // case passes: two host files whose names differ only in case are two files, and a hard link
  // of the file is another name (the host's rename would leave both and report success).
  if (lstat(new_name.path.c_str(), &to_st) == 0) {
    bool same_entry = to_st.st_dev == from_st.st_dev && to_st.st_ino == from_st.st_ino &&
                      strcasecmp(old_name.path.c_str(), new_name.path.c_str()) == 0;
    if (!same_entry) return -err_access_denied;
  }
  if (!new_name.parent_found) return -err_path_not_found;
  if (rename(old_name.path.c_str(), new_name.path.c_str()) != 0)
    return -dos_error_of_errno(errno, new_name);
  return 0;
}

namespace {

// The host file a DOS name stands for, as an open would reach it; false for a DOS device name
// or a name that does not exist.
bool stat_of_name(const char* name, struct stat& st) {
  if (device_of(name) != HandleKind::closed) return false;
  HostName host = dos_map_name(name);
  return host.error == 0 && stat(host.path.c_str(), &st) == 0;
}

}  // namespace

bool dos_names_device(const char* name) { return device_of(name) != HandleKind::closed; }

std::string dos_handle_path(int handle) {
  Handle* f = handle_of(handle);
  return f && f->kind == HandleKind::file ? f->host_path : std::string();
}

void dos_claim(const char* name) {
  struct stat st;
  if (stat_of_name(name, st)) file_note_used(st.st_dev, st.st_ino);
}

bool dos_is_regular_file(const char* name) {
  struct stat st;
  return stat_of_name(name, st) && S_ISREG(st.st_mode);
}

bool dos_file_identity(int handle, FileIdentity& out) {
  Handle* f = handle_of(handle);
  struct stat st;
  if (!f || f->kind != HandleKind::file || fstat(f->fd, &st) != 0) return false;
  out.device = st.st_dev;
  out.inode = st.st_ino;
  // Bytes written and not yet handed on count; bytes the window read from the host do not
  // (another program may have cut the file since).
  out.length =
      std::max<int64_t>(st.st_size, f->dirty_lo < f->dirty_hi ? f->start + f->dirty_hi : 0);
  struct stat named;
  out.name_still_names_it = stat(f->host_path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
                            named.st_ino == st.st_ino;
  return true;
}

bool dos_same_file(int handle, const char* name) {
  Handle* f = handle_of(handle);
  struct stat st;
  if (!f || f->kind != HandleKind::file || !stat_of_name(name, st)) return false;
  return static_cast<uint64_t>(st.st_dev) == f->device &&
         static_cast<uint64_t>(st.st_ino) == f->inode;
}

void dos_close_all() {
  for (int h = first_file_handle; h < handle_count; ++h) {
    if (handles[h].kind != HandleKind::closed) dos_close(h);
  }
  printer_flush();
}

namespace {

struct Failure {
  std::string host_path;
  std::string reason;
};
Failure last_failure;

}  // namespace

void failure_note(const std::string& host_path, const std::string& reason) {
  last_failure = {host_path, reason};
}

void failure_forget(const std::string& host_path) {
  if (last_failure.host_path == host_path) last_failure = {};
}

std::string dos_failure_reason(const char* name) {
  if (last_failure.reason.empty() || !name || !*name) return "";
  HostName host = dos_map_name(name);
  if (host.error == 0 && host.path == last_failure.host_path) return last_failure.reason;
  return "";
}

void file_note_used(uint64_t device, uint64_t inode) {
  if (file_was_used(device, inode) || used_count == used_room) return;
  used_files[used_count++] = {device, inode};
}

bool file_was_used(uint64_t device, uint64_t inode) {
  for (size_t i = 0; i < used_count; ++i) {
    if (used_files[i].device == device && used_files[i].inode == inode) return true;
  }
  return false;
}

void files_reset() {
  dos_close_all();
  used_count = 0;
  last_failure = {};
  console_line_reset();
}

}  // namespace pc

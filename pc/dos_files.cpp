// INT 21h file handles over host files. Each handle reads and writes through its own 64 KB
// buffer, so a program that reads byte by byte costs a function call per byte; positions are
// kept here and the host is reached with pread/pwrite. Handles 0 to 4 are the DOS devices.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "pc/dos.h"
#include "pc/dos_internal.h"
#include "pc/host/backend.h"
#include "pc/machine.h"
#include "pc/printer.h"

namespace pc {
namespace {

constexpr int first_file_handle = 5;
constexpr int max_files = 32;
constexpr int handle_count = first_file_handle + max_files;
constexpr uint32_t buffer_size = 64 * 1024;

enum class Kind : uint8_t { closed, file, con, nul, prn };

// The buffer holds len bytes that belong at file offset start; cur is the position within it.
// While dirty they are bytes written and not yet on the host (then cur == len); otherwise they
// are bytes read ahead. The handle's position is always start + cur.
struct Handle {
  Kind kind = Kind::closed;
  uint8_t mode = open_read_write;
  int fd = -1;
  std::unique_ptr<uint8_t[]> buf;
  int64_t start = 0;
  uint32_t len = 0;
  uint32_t cur = 0;
  bool dirty = false;
  int error = 0;  // a failed flush (DosError), reported by close
};

Handle handles[handle_count];

// Console reads hand out one typed line at a time, CR LF ended, as DOS's CON device does.
char con_line[130];
int con_line_len = 0;
int con_line_pos = 0;

// Handles 0 to 4 are standard input, output and error (the console), AUX and PRN; they are
// always open.
Handle std_handles[first_file_handle] = {
    {Kind::con}, {Kind::con}, {Kind::con}, {Kind::nul}, {Kind::prn},
};

Handle* handle_of(int h) {
  if (h >= 0 && h < first_file_handle) return &std_handles[h];
  if (h < 0 || h >= handle_count || handles[h].kind == Kind::closed) return nullptr;
  return &handles[h];
}

int64_t position(const Handle& f) { return f.start + f.cur; }

void empty_buffer_at(Handle& f, int64_t pos) {
  f.start = pos;
  f.len = 0;
  f.cur = 0;
  f.dirty = false;
}

bool write_all(int fd, const uint8_t* data, size_t count, int64_t offset, size_t& written) {
  written = 0;
  while (written < count) {
    ssize_t n = pwrite(fd, data + written, count - written, offset + static_cast<int64_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

int write_error_of_errno() { return errno == ENOSPC || errno == EDQUOT ? err_disk_full : err_write_fault; }

// Puts buffered written bytes on the host. On failure the handle remembers the error for
// close; the position stays where the program put it.
bool flush(Handle& f) {
  if (!f.dirty) return true;
  size_t written = 0;
  bool ok = write_all(f.fd, f.buf.get(), f.len, f.start, written);
  if (!ok) f.error = write_error_of_errno();
  empty_buffer_at(f, f.start + f.len);
  return ok;
}

ssize_t read_all(int fd, uint8_t* dst, size_t count, int64_t offset) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = pread(fd, dst + got, count - got, offset + static_cast<int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return got > 0 ? static_cast<ssize_t>(got) : -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

int32_t file_read_slow(Handle& f, uint8_t* dst, uint32_t count) {
  if (f.dirty) flush(f);
  uint32_t done = 0;
  while (done < count) {
    uint32_t avail = f.len - f.cur;
    if (avail > 0) {
      uint32_t n = std::min(avail, count - done);
      std::memcpy(dst + done, f.buf.get() + f.cur, n);
      f.cur += n;
      done += n;
      continue;
    }
    int64_t pos = position(f);
    uint32_t want = count - done;
    if (want >= buffer_size) {  // a large read bypasses the buffer
      ssize_t n = read_all(f.fd, dst + done, want, pos);
      if (n < 0) return done > 0 ? static_cast<int32_t>(done) : -err_read_fault;
      empty_buffer_at(f, pos + n);
      done += static_cast<uint32_t>(n);
      break;
    }
    ssize_t n = read_all(f.fd, f.buf.get(), buffer_size, pos);
    if (n < 0) return done > 0 ? static_cast<int32_t>(done) : -err_read_fault;
    f.start = pos;
    f.len = static_cast<uint32_t>(n);
    f.cur = 0;
    if (n == 0) break;
  }
  return static_cast<int32_t>(done);
}

int32_t file_write(Handle& f, const uint8_t* src, uint32_t count) {
  if (count == 0) {  // DOS: a write of no bytes sets the file's length to the position
    flush(f);
    int64_t pos = position(f);
    empty_buffer_at(f, pos);
    return ftruncate(f.fd, pos) == 0 ? 0 : -err_access_denied;
  }
  // A full disk takes nothing more, and DOS tells the program by the count written.
  if (backend().fail_write()) return 0;
  if (!f.dirty) {
    empty_buffer_at(f, position(f));
    f.dirty = true;
  }
  if (f.len + count > buffer_size) {
    if (!flush(f)) return 0;
    f.dirty = true;
  }
  if (count >= buffer_size) {
    size_t written = 0;
    int64_t pos = position(f);
    bool ok = write_all(f.fd, src, count, pos, written);
    empty_buffer_at(f, pos + static_cast<int64_t>(written));
    if (!ok && written == 0 && write_error_of_errno() != err_disk_full) return -err_write_fault;
    return static_cast<int32_t>(written);
  }
  std::memcpy(f.buf.get() + f.len, src, count);
  f.len += count;
  f.cur = f.len;
  return static_cast<int32_t>(count);
}

int32_t con_read(uint8_t* dst, uint32_t count) {
  if (con_line_pos >= con_line_len) {
    con_line_len = dos_read_line(con_line, static_cast<int>(sizeof con_line) - 2);
    con_line[con_line_len++] = '\r';
    con_line[con_line_len++] = '\n';
    con_line_pos = 0;
  }
  uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(con_line_len - con_line_pos));
  std::memcpy(dst, con_line + con_line_pos, n);
  con_line_pos += static_cast<int>(n);
  return static_cast<int32_t>(n);
}

int32_t device_write(Kind kind, const uint8_t* src, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (kind == Kind::con) dos_direct_output(src[i]);
    if (kind == Kind::prn) printer_write(src[i]);
  }
  return static_cast<int32_t>(count);
}

// DOS finds its devices by the base name in any folder, whatever the extension.
Kind device_of(const char* name) {
  const char* base = name;
  for (const char* p = name; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  size_t len = std::strcspn(base, ".");
  auto is = [&](const char* device) { return len == std::strlen(device) && strncasecmp(base, device, len) == 0; };
  if (is("CON")) return Kind::con;
  if (is("NUL")) return Kind::nul;
  if (is("PRN") || is("LPT1")) return Kind::prn;
  return Kind::closed;
}

int free_handle() {
  for (int h = first_file_handle; h < handle_count; ++h) {
    if (handles[h].kind == Kind::closed) return h;
  }
  return -1;
}

int install(Kind kind, int fd, uint8_t mode) {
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
  if (kind == Kind::file) f.buf.reset(new uint8_t[buffer_size]);
  return h;
}

// DOS's read-only attribute is a file without write permission bits (checked by hand, since
// the host would let a privileged user write anyway).
bool read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

int open_host(const char* name, int flags, uint8_t mode, mode_t create_mode) {
  HostName host = dos_map_name(name);
  if (host.error) return -host.error;
  struct stat st;
  if (stat(host.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return -err_access_denied;
    if ((flags & O_ACCMODE) != O_RDONLY && read_only(st)) return -err_access_denied;
  }
  int fd = open(host.path.c_str(), flags | O_CLOEXEC, create_mode);
  if (fd < 0) return -dos_error_of_errno(errno, host);
  return install(Kind::file, fd, mode);
}

void close_handle(Handle& f) {
  if (f.fd >= 0) close(f.fd);
  f = Handle{};
}

}  // namespace

int dos_create(const char* name, uint16_t attributes) {
  if (Kind device = device_of(name); device != Kind::closed) return install(device, -1, open_read_write);
  mode_t create_mode = (attributes & 0x01) ? 0444 : 0666;
  return open_host(name, O_RDWR | O_CREAT | O_TRUNC, open_read_write, create_mode);
}

int dos_open(const char* name, uint8_t mode) {
  mode &= 0x07;  // the sharing bits above mean nothing to a single program
  if (mode > open_read_write) return -err_invalid_access;
  if (Kind device = device_of(name); device != Kind::closed) return install(device, -1, mode);
  int flags = mode == open_read ? O_RDONLY : mode == open_write ? O_WRONLY : O_RDWR;
  return open_host(name, flags, mode, 0);
}

int dos_close(int handle) {
  if (handle >= 0 && handle < first_file_handle) return 0;
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  int result = 0;
  if (f->kind == Kind::file) {
    flush(*f);
    if (close(f->fd) != 0 && f->error == 0) f->error = err_write_fault;
    f->fd = -1;
    result = f->error ? -f->error : 0;
  }
  close_handle(*f);
  return result;
}

// The slow path of a read: devices, errors, and refilling the buffer.
// Kept out of line so the fast path of dos_read stays a few instructions.
[[gnu::noinline]] static int32_t read_slow(int handle, uint8_t* dst, uint32_t count) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->mode == open_write) return -err_access_denied;
  count = std::min<uint32_t>(count, INT32_MAX);
  switch (f->kind) {
    case Kind::file: return file_read_slow(*f, dst, count);
    case Kind::con: return count ? con_read(dst, count) : 0;
    default: return 0;
  }
}

int32_t dos_read(int handle, void* buf, uint32_t count) {
  // A read that the buffer holds costs a copy and nothing else: programs read byte by byte.
  // (A closed handle and a write-only one never hold read-ahead bytes; written bytes are
  // never counted as read-ahead either, since then cur == len.)
  uint8_t* dst = static_cast<uint8_t*>(buf);
  if (static_cast<unsigned>(handle - first_file_handle) < static_cast<unsigned>(max_files)) {
    Handle& f = handles[handle];
    uint32_t cur = f.cur;
    if (count - 1 < f.len - cur) {  // 1 <= count <= bytes held
      const uint8_t* src = f.buf.get() + cur;
      f.cur = cur + count;
      if (count == 1) {
        *dst = *src;
        return 1;
      }
      std::memcpy(dst, src, count);
      return static_cast<int32_t>(count);
    }
  }
  return read_slow(handle, dst, count);
}

[[gnu::noinline]] static int32_t write_slow(int handle, const void* buf, uint32_t count);

int32_t dos_write(int handle, const void* buf, uint32_t count) {
  // Appending to bytes already buffered is the common case of a program writing bit by bit.
  if (static_cast<unsigned>(handle - first_file_handle) < static_cast<unsigned>(max_files)) {
    Handle& f = handles[handle];
    if (f.dirty && count - 1 < buffer_size - f.len) {  // 1 <= count <= room left
      if (backend().fail_write()) return 0;
      if (count == 1) {
        f.buf[f.len] = *static_cast<const uint8_t*>(buf);
      } else {
        std::memcpy(f.buf.get() + f.len, buf, count);
      }
      f.len += count;
      f.cur = f.len;
      return static_cast<int32_t>(count);
    }
  }
  return write_slow(handle, buf, count);
}

static int32_t write_slow(int handle, const void* buf, uint32_t count) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->mode == open_read) return -err_access_denied;
  count = std::min<uint32_t>(count, INT32_MAX);
  const uint8_t* src = static_cast<const uint8_t*>(buf);
  if (f->kind == Kind::file) return file_write(*f, src, count);
  return device_write(f->kind, src, count);
}

int32_t dos_seek(int handle, int32_t offset, uint8_t from) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->kind != Kind::file) return 0;
  int64_t base = 0;
  if (from == seek_cur) {
    base = position(*f);
  } else if (from == seek_end) {
    struct stat st;
    if (fstat(f->fd, &st) != 0) return -err_invalid_handle;
    base = std::max<int64_t>(st.st_size, f->dirty ? f->start + f->len : 0);
  } else if (from != seek_set) {
    return -err_invalid_function;
  }
  int64_t target = base + offset;
  if (target < 0 || target > INT32_MAX) return -err_invalid_function;
  if (f->dirty) {
    if (target != position(*f)) {
      flush(*f);
      empty_buffer_at(*f, target);
    }
  } else if (target >= f->start && target <= f->start + f->len) {
    f->cur = static_cast<uint32_t>(target - f->start);  // still inside what was read ahead
  } else {
    empty_buffer_at(*f, target);
  }
  return static_cast<int32_t>(target);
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
  struct stat st;
  if (lstat(old_name.path.c_str(), &st) != 0) return -dos_error_of_errno(errno, old_name);
  // DOS never replaces a file by renaming onto it; a name differing only in case is the same file.
  if (lstat(new_name.path.c_str(), &st) == 0 && strcasecmp(old_name.path.c_str(), new_name.path.c_str()) != 0)
    return -err_access_denied;
  if (!new_name.parent_found) return -err_path_not_found;
  if (rename(old_name.path.c_str(), new_name.path.c_str()) != 0) return -dos_error_of_errno(errno, new_name);
  return 0;
}

void dos_close_all() {
  for (int h = first_file_handle; h < handle_count; ++h) {
    if (handles[h].kind != Kind::closed) dos_close(h);
  }
  printer_flush();
}

void files_reset() {
  dos_close_all();
  con_line_len = 0;
  con_line_pos = 0;
}

}  // namespace pc

// INT 21h 3Fh/40h/42h: reads, writes and seeks through each handle's 64 KB window onto its
// file, so a program that reads or writes byte by byte costs a function call per byte and a
// record read, changed and written back costs no host call at all. The host is reached with
// pread/pwrite at positions kept here.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "pc/dos.h"
#include "pc/host/backend.h"
#include "pc/internal/dos_handle.h"
#include "pc/internal/dos_internal.h"
#include "pc/machine.h"
#include "pc/printer.h"

namespace pc {
namespace {

// Console reads hand out one typed line at a time, CR LF ended, as DOS's CON device does.
char con_line[130];
int con_line_len = 0;
int con_line_pos = 0;

int64_t position(const Handle& f) { return f.start + f.cur; }

bool is_dirty(const Handle& f) { return f.dirty_lo < f.dirty_hi; }

void empty_window_at(Handle& f, int64_t pos) {
  f.start = pos;
  f.len = f.cur = 0;
  f.dirty_lo = f.dirty_hi = 0;
}

// Every host write of a file goes through here: the backend may fail it (tests), and a short
// write is carried on until every byte is out or the host refuses.
bool write_all(Handle& f, const uint8_t* data, size_t count, int64_t offset, size_t& written) {
  written = 0;
  if (int injected = backend().host_call(HostCall::write, f.host_path, offset, count)) {
    failure_note(f.host_path, strerror(injected));
    errno = injected;
    return false;
  }
  while (written < count) {
    ssize_t n =
        pwrite(f.fd, data + written, count - written, offset + static_cast<int64_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) {
      int error = errno;
      failure_note(f.host_path, strerror(error));
      errno = error;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

int write_error_of_errno() {
  return errno == ENOSPC || errno == EDQUOT ? err_disk_full : err_write_fault;
}

// Every host read of a file: bytes read (fewer only at the end of the file), or -1 when the
// host fails, even part-way (a read error is never taken for the end of the file).
ssize_t read_all(Handle& f, uint8_t* dst, size_t count, int64_t offset) {
  if (int injected = backend().host_call(HostCall::read, f.host_path, offset, count)) {
    failure_note(f.host_path, strerror(injected));
    errno = injected;
    return -1;
  }
  size_t got = 0;
  while (got < count) {
    ssize_t n = pread(f.fd, dst + got, count - got, offset + static_cast<int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      failure_note(f.host_path, strerror(error));
      errno = error;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Moves the window to the position (handing on what was written first) and fills it.
bool refill(Handle& f) {
  file_flush(f);
  int64_t pos = position(f);
  uint32_t size = f.jumped ? jump_fill_size : file_buffer_size;
  f.jumped = false;
  ssize_t n = read_all(f, f.buf.get(), size, pos);
  empty_window_at(f, pos);
  if (n < 0) return false;
  f.len = static_cast<uint32_t>(n);
  return true;
}

int32_t file_read(Handle& f, uint8_t* dst, uint32_t count) {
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
    uint32_t want = count - done;
    if (want >= file_buffer_size) {  // a large read goes straight to the caller
      file_flush(f);
      int64_t pos = position(f);
      ssize_t n = read_all(f, dst + done, want, pos);
      if (n < 0) return -err_read_fault;
      empty_window_at(f, pos + n);
      done += static_cast<uint32_t>(n);
      break;
    }
    if (!refill(f)) return -err_read_fault;
    if (f.len == 0) break;  // the end of the file
  }
  return static_cast<int32_t>(done);
}

// Whether count bytes written at the position join the range waiting for the host (or there is
// none). Bytes apart from it must not be joined to it: the gap would hold bytes the program
// only read, and handing those back could undo what another program wrote since.
inline bool joins_dirty(const Handle& f, uint32_t count) {
  return f.dirty_lo >= f.dirty_hi || (f.cur <= f.dirty_hi && f.cur + count >= f.dirty_lo);
}

// Copies into the window at the position; the caller made sure the bytes fit and join the
// range waiting for the host.
inline void put_in_window(Handle& f, const uint8_t* src, uint32_t count) {
  if (count == 1) {
    f.buf[f.cur] = *src;
  } else {
    std::memcpy(f.buf.get() + f.cur, src, count);
  }
  uint32_t end = f.cur + count;
  if (f.dirty_lo < f.dirty_hi) {
    f.dirty_lo = std::min(f.dirty_lo, f.cur);
    f.dirty_hi = std::max(f.dirty_hi, end);
  } else {
    f.dirty_lo = f.cur;
    f.dirty_hi = end;
  }
  f.cur = end;
  f.len = std::max(f.len, end);
}

bool same_file(const Handle& a, const Handle& b) {
  return &a != &b && b.kind == HandleKind::file && a.inode == b.inode && a.device == b.device;
}

// Bytes now on the host at from: the window takes those of them it holds.
void copy_into_window(Handle& h, const uint8_t* src, int64_t from, uint32_t count) {
  int64_t lo = std::max(from, h.start), hi = std::min(from + count, h.start + h.len);
  if (lo < hi)
    std::memcpy(h.buf.get() + (lo - h.start), src + (lo - from), static_cast<size_t>(hi - lo));
}

// After a write through f to a file open on other handles as well: the bytes are on the host
// already; the other windows take them too, or are emptied when the file was cut.
void update_sharers(const Handle& f, const uint8_t* src, int64_t from, uint32_t count, bool cut) {
  for (Handle& other : handles) {
    if (!same_file(f, other)) continue;
    if (cut) {
      empty_window_at(other, position(other));
      continue;
    }
    copy_into_window(other, src, from, count);
  }
}

int32_t file_write_window(Handle& f, const uint8_t* src, uint32_t count);

int32_t file_write(Handle& f, const uint8_t* src, uint32_t count) {
  if (!f.shared) return file_write_window(f, src, count);
  int64_t pos = position(f);
  int32_t result = file_write_window(f, src, count);
  if (!file_flush(f)) return 0;
  update_sharers(f, src, pos, result > 0 ? static_cast<uint32_t>(result) : 0, count == 0);
  return result;
}

int32_t file_write_window(Handle& f, const uint8_t* src, uint32_t count) {
  if (count == 0) {  // DOS: a write of no bytes sets the file's length to the position
    file_flush(f);
    f.len = f.cur;
    return ftruncate(f.fd, position(f)) == 0 ? 0 : -err_access_denied;
  }
  // A full disk takes nothing more, and DOS tells the program by the count written.
  if (backend().fail_write()) return 0;
  if (count <= file_buffer_size - f.cur) {
    if (!joins_dirty(f, count) && !file_flush(f)) return 0;
    put_in_window(f, src, count);
    return static_cast<int32_t>(count);
  }
  if (!file_flush(f)) return 0;
  int64_t pos = position(f);
  empty_window_at(f, pos);
  if (count < file_buffer_size) {
    put_in_window(f, src, count);
    return static_cast<int32_t>(count);
  }
  size_t written = 0;  // a large write goes straight to the host
  bool ok = write_all(f, src, count, pos, written);
  empty_window_at(f, pos + static_cast<int64_t>(written));
  if (!ok && written == 0 && write_error_of_errno() != err_disk_full) return -err_write_fault;
  return static_cast<int32_t>(written);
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

int32_t device_write(HandleKind kind, const uint8_t* src, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (kind == HandleKind::con) dos_direct_output(src[i]);
    if (kind == HandleKind::prn) printer_write(src[i]);
  }
  return static_cast<int32_t>(count);
}

// The slow paths are kept out of line so that the fast ones stay a few instructions.
[[gnu::noinline]] int32_t read_slow(int handle, uint8_t* dst, uint32_t count) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->mode == open_write) return -err_access_denied;
  count = std::min<uint32_t>(count, INT32_MAX);
  switch (f->kind) {
    case HandleKind::file: return file_read(*f, dst, count);
    case HandleKind::con: return count ? con_read(dst, count) : 0;
    default: return 0;
  }
}

[[gnu::noinline]] int32_t write_slow(int handle, const uint8_t* src, uint32_t count) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->mode == open_read) return -err_access_denied;
  count = std::min<uint32_t>(count, INT32_MAX);
  if (f->kind == HandleKind::file) return file_write(*f, src, count);
  return device_write(f->kind, src, count);
}

}  // namespace

bool file_flush(Handle& f) {
  if (!is_dirty(f)) return true;
  size_t written = 0;
  bool ok = write_all(f, f.buf.get() + f.dirty_lo, f.dirty_hi - f.dirty_lo, f.start + f.dirty_lo,
                      written);
  if (!ok) f.error = write_error_of_errno();
  f.dirty_lo = f.dirty_hi = 0;
  return ok;
}

bool file_is_open(uint64_t device, uint64_t inode) {
  for (const Handle& f : handles) {
    if (f.kind == HandleKind::file && f.device == device && f.inode == inode) return true;
  }
  return false;
}

void file_share_check(int handle) {
  Handle& f = handles[handle];
  bool shared = false;
  for (Handle& other : handles) {
    if (same_file(f, other)) shared = true;
  }
  for (Handle& other : handles) {
    if (&other != &f && !same_file(f, other)) continue;
    if (shared) file_flush(other);  // from now on every write reaches the host at once
    other.shared = shared;
    other.buffered_writes = !shared && other.mode != open_read;
  }
}

void console_line_reset() {
  con_line_len = 0;
  con_line_pos = 0;
}

int32_t dos_read(int handle, void* buf, uint32_t count) {
  // A read that the window holds costs a copy and nothing else. (Closed handles and
  // write-only ones have empty windows, so they always take the slow path.)
  uint8_t* dst = static_cast<uint8_t*>(buf);
  if (static_cast<unsigned>(handle - first_file_handle) < static_cast<unsigned>(max_files)) {
    Handle& f = handles[handle];
    uint32_t cur = f.cur;
    if (f.mode != open_write && count - 1 < f.len - cur) {  // 1 <= count <= bytes held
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

int32_t dos_write(int handle, const void* buf, uint32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(buf);
  if (static_cast<unsigned>(handle - first_file_handle) < static_cast<unsigned>(max_files)) {
    Handle& f = handles[handle];
    if (f.buffered_writes && count - 1 < file_buffer_size - f.cur &&
        joins_dirty(f, count)) {  // 1 <= count <= room left
      if (backend().fail_write()) return 0;
      put_in_window(f, src, count);
      return static_cast<int32_t>(count);
    }
  }
  return write_slow(handle, src, count);
}

int dos_commit(int handle) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->kind != HandleKind::file) return 0;
  file_flush(*f);
  int error = f->error;
  f->error = 0;  // said now, so not again at the close
  return error ? -error : 0;
}

int dos_commit_to_disk(int handle) {
  if (int error = dos_commit(handle)) return error;
  Handle* f = handle_of(handle);
  if (f->kind != HandleKind::file) return 0;
  if (backend().host_call(HostCall::sync, f->host_path, 0, 0) != 0) return -err_write_fault;
  while (fdatasync(f->fd) != 0) {
    if (errno != EINTR) return -err_write_fault;
  }
  return 0;
}

int32_t dos_write_at(int handle, int64_t offset, const void* buf, uint32_t count) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->mode == open_read) return -err_access_denied;
  if (f->kind != HandleKind::file)
    return device_write(f->kind, static_cast<const uint8_t*>(buf), count);
  if (offset < 0) return -err_invalid_function;
  if (backend().fail_write()) return 0;
  if (!file_flush(*f)) return 0;  // what was written before goes first
  const uint8_t* src = static_cast<const uint8_t*>(buf);
  size_t written = 0;
  bool ok = write_all(*f, src, count, offset, written);
  copy_into_window(*f, src, offset, static_cast<uint32_t>(written));
  update_sharers(*f, src, offset, static_cast<uint32_t>(written), false);
  if (!ok && written == 0 && write_error_of_errno() != err_disk_full) return -err_write_fault;
  return static_cast<int32_t>(written);
}

int32_t dos_read_at(int handle, int64_t offset, void* buf, uint32_t count) {
  Handle* f = handle_of(handle);
  if (!f || f->kind != HandleKind::file) return f ? 0 : -err_invalid_handle;
  if (f->mode == open_write) return -err_access_denied;
  if (offset < 0) return -err_invalid_function;
  file_flush(*f);
  ssize_t n =
      read_all(*f, static_cast<uint8_t*>(buf), std::min<uint32_t>(count, INT32_MAX), offset);
  return n < 0 ? -err_read_fault : static_cast<int32_t>(n);
}

void dos_flush_for_signal() {
  printer_flush_for_signal();
  for (Handle& f : handles) {
    if (f.kind != HandleKind::file || f.dirty_lo >= f.dirty_hi) continue;
    const uint8_t* p = f.buf.get() + f.dirty_lo;
    size_t left = f.dirty_hi - f.dirty_lo;
    off_t at = static_cast<off_t>(f.start + f.dirty_lo);
    while (left > 0) {
      ssize_t n = pwrite(f.fd, p, left, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      at += n;
      left -= static_cast<size_t>(n);
    }
    f.dirty_lo = f.dirty_hi = 0;
  }
}

int32_t dos_seek(int handle, int32_t offset, uint8_t from) {
  int64_t target = dos_seek64(handle, offset, from, INT32_MAX);
  return static_cast<int32_t>(target);
}

int64_t dos_seek64(int handle, int64_t offset, uint8_t from, int64_t limit) {
  Handle* f = handle_of(handle);
  if (!f) return -err_invalid_handle;
  if (f->kind != HandleKind::file) return 0;
  int64_t base = 0;
  if (from == seek_cur) {
    base = position(*f);
  } else if (from == seek_end) {
    struct stat st;
    if (fstat(f->fd, &st) != 0) return -err_invalid_handle;
    // Bytes written and not yet handed on may reach past the host's end; an empty window
    // parked past the end by a seek holds nothing and does not count.
    base = std::max<int64_t>(st.st_size, f->len > 0 ? f->start + f->len : 0);
  } else if (from != seek_set) {
    return -err_invalid_function;
  }
  int64_t target;
  if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > limit)
    return -err_invalid_function;
  if (target >= f->start && target <= f->start + f->len) {
    f->cur = static_cast<uint32_t>(target - f->start);  // still inside the window
  } else {
    file_flush(*f);
    empty_window_at(*f, target);
    f->jumped = true;
  }
  return target;
}

}  // namespace pc

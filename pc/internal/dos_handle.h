// The DOS handle table shared by the file services (dos_files.cpp: opening, closing, names)
// and the buffered transfers (dos_file_io.cpp: read, write, seek). Not for use outside pc/.
#pragma once
#include "pc/internal/inside_pc.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pc {

constexpr int first_file_handle = 5;
constexpr int max_files = 32;
constexpr int handle_count = first_file_handle + max_files;
constexpr uint32_t file_buffer_size = 64 * 1024;
// After a seek away from the window the next fill reads only this much (two 256-byte records): a
// program that jumps about (records in key order) wants one record, not 64 KB; reading on from
// there fills the whole window again.
constexpr uint32_t jump_fill_size = 512;

enum class HandleKind : uint8_t { closed, file, con, nul, prn };

// A file handle's buffer is a window onto the file: its len bytes are the file's bytes from
// offset start on, as the program sees them (read from the host, or written by the program
// and not yet handed on: those lie in [dirty_lo, dirty_hi)). cur is the position inside the
// window, never past len; the handle's position is start + cur.
struct Handle {
  HandleKind kind = HandleKind::closed;
  uint8_t mode = 2;  // open_read_write
  // Writes may stay in the window: a file opened for writing on this handle alone. A file
  // open on several handles is written through at once, and the other handles' windows are
  // brought up to date, as DOS's shared disk buffers keep every handle in step.
  bool buffered_writes = false;
  bool shared = false;
  bool exclusive = false;  // opened "deny read and write": no other handle may open the file
  uint64_t device = 0, inode = 0;
  int fd = -1;
  std::string host_path;  // the host file as opened (for the backend's look at host calls)
  std::unique_ptr<uint8_t[]> buf;
  int64_t start = 0;
  uint32_t len = 0;
  uint32_t cur = 0;
  uint32_t dirty_lo = 0, dirty_hi = 0;
  bool jumped = false;  // the window was moved by a seek: the next fill is a short one
  int error = 0;        // a failed hand-over to the host (DosError), reported by close
};

extern Handle handles[handle_count];  // 0 to 4 unused: the standard devices live apart
Handle* handle_of(int handle);        // the open handle, or nullptr

bool file_flush(Handle& f);  // hands the window's written bytes to the host; false on failure
// True when a handle has the host file (device and inode) open: such a file is never created
// (emptied) again, nor taken as the printer target.
bool file_is_open(uint64_t device, uint64_t inode);
// True when the program has had the host file open at any time since power-on (open now
// included): the machine's own outputs never go into a file the program reads or writes,
// even after it was closed. Allocates nothing.
bool file_was_used(uint64_t device, uint64_t inode);
// Counts the host file as used by the run: the machine's own outputs (the printer file, the
// screen log) are never replaced by one another either.
void file_note_used(uint64_t device, uint64_t inode);
void file_share_check(int handle);  // after an open or a close: which handles share a file
// The host's reason for a failed call on a host file, kept for dos_failure_reason; an
// opened file forgets its earlier failures.
void failure_note(const std::string& host_path, const std::string& reason);
void failure_forget(const std::string& host_path);

}  // namespace pc

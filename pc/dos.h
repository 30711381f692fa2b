// INT 21h: DOS services over the host. File handles over host files (DOS names mapped to host
// paths, case-insensitive lookup, 64 KB buffers), console input, printer output, the bounded
// memory pool, exec of a child program, and terminate (which unwinds to the program's start).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// DOS error codes returned (negated) by the file and memory services.
enum DosError : int {
  err_invalid_function = 1,
  err_file_not_found = 2,
  err_path_not_found = 3,
  err_too_many_files = 4,
  err_access_denied = 5,
  err_invalid_handle = 6,
  err_mcb_destroyed = 7,
  err_no_memory = 8,
  err_invalid_block = 9,
  err_invalid_format = 11,
  err_invalid_access = 12,
  err_invalid_drive = 15,
  err_not_same_device = 17,
  err_no_more_files = 18,
  err_write_fault = 29,
  err_read_fault = 30,
  err_disk_full = 39,  // reported by a short write; kept for the host's ENOSPC
};

// ---- console (functions 01h, 06h, 07h, 08h, 0Bh, 0Ah) ----
uint8_t dos_getch_echo();            // 01h: waits, echoes through the teletype; Ctrl-C ends with 3
bool dos_direct_input(uint8_t& ch);  // 06h DL=FFh: a byte if one is waiting, else false
void dos_direct_output(uint8_t ch);  // 06h DL<FFh (also 02h): teletype on the active page
uint8_t dos_getch();                 // 07h: waits, no echo, no Ctrl-C check
uint8_t dos_getch_checked();         // 08h: waits, no echo, Ctrl-C ends with 3
bool dos_key_ready();                // 0Bh: a byte waiting? never true for the end of input
// Buffered line input: echoes (control characters as ^ and a letter), Backspace edits, Esc
// starts the line again, extended keys are ignored, Enter echoes CR LF and ends; a key past the
// room rings the bell. Reads at most max - 1 bytes into buf, NUL-terminated; returns the
// length. Ctrl-C ends the program with 3.
int dos_read_line(char* buf, int max);

// ---- printer (05h) ----
void dos_print(uint8_t ch);

// ---- files ----
enum OpenMode : uint8_t {
  open_read = 0,
  open_write = 1,
  open_read_write = 2,
  open_deny_all = 0x10
};
enum SeekFrom : uint8_t { seek_set = 0, seek_cur = 1, seek_end = 2 };
// 3Ch: handle >= 5, or -error. A file the program has open on another handle (the same host
// file by device and inode, however named) is refused with -err_access_denied before anything
// is emptied, as are a folder, anything but a plain file (FIFO, socket, device) and a file
// another program holds with the sharing mode open_deny_all.
int dos_create(const char* name, uint16_t attributes = 0);
// 3Dh: handle >= 5, or -error. Never blocks: a FIFO, socket or device where a file is named
// is refused as missing (-err_file_not_found). The sharing mode open_deny_all (added to the
// mode) refuses a file open on another handle or held so by another program, and keeps every
// later open and create (and other programs' deny-all opens) away from it
// (-err_access_denied); other sharing modes change nothing.
// "\COMMAND.COM" on a mapped drive opens for reading as the interpreter's file (empty), so a
// program's check that it is there passes.
int dos_open(const char* name, uint8_t mode);
// 6Ch (extended open): dos_open with the mode, sharing mode included, creating the file empty
// first when it is missing; with empty, an existing file is emptied, but only once it is open
// so (a file another handle or program holds is refused as dos_open refuses it, untouched).
// Handle >= 5, or -error.
int dos_open_always(const char* name, uint8_t mode, bool empty);
// 3Eh: writes out what the handle still buffers and closes it; 0, or -err_disk_full /
// -err_write_fault when buffered bytes could not be written (the handle is closed anyway).
int dos_close(int handle);
// 3Fh: bytes read (0 at end), or -error (-err_read_fault when the host fails to read, even
// part-way: a read error never looks like the end of the file).
int32_t dos_read(int handle, void* buf, uint32_t count);
// 40h: bytes written, or -error. On a full disk DOS reports it by the count: fewer bytes (0
// here) than asked. Bytes go to the handle's buffer first; a host failure when the buffer is
// written out shows as a count of 0 for the write that needed the room, and at close.
// A count of 0 sets the file's length to the current position, as in DOS.
int32_t dos_write(int handle, const void* buf, uint32_t count);
// 42h: new position, or -error (-err_invalid_function for a position before the start).
int32_t dos_seek(int handle, int32_t offset, uint8_t from);
// The same with 64-bit positions, for files past 2 GB: a target beyond limit is refused as
// one before the start.
int64_t dos_seek64(int handle, int64_t offset, uint8_t from, int64_t limit = INT64_MAX);
// 68h: hands what the handle holds for the host to it now. 0, or -err_disk_full /
// -err_write_fault for a failure since the last commit (then not reported again at close).
int dos_commit(int handle);
// dos_commit, and then the file's bytes flushed from the host's cache to the disk (fdatasync):
// for a file whose bytes must outlive a power cut before another is deleted. 0, or the
// errors of dos_commit, or -err_write_fault when the flush failed.
int dos_commit_to_disk(int handle);
// Writes count bytes at the file offset straight to the host, leaving the handle's position
// where it is: for scattered small writes (a few bytes in each of many records) that must
// reach the host in the order they are made, each costing one host write. Bytes the handle
// still held are handed on first; the window, where it holds that part of the file, takes
// the bytes too, so later reads see them. Returns count, fewer on a full disk, or -error.
int32_t dos_write_at(int handle, int64_t offset, const void* buf, uint32_t count);
// Reads count bytes at the file offset straight from the host, leaving the handle's position
// and window alone (bytes the handle still held are handed on first). Bytes read (fewer at
// the end of the file), or -error.
int32_t dos_read_at(int handle, int64_t offset, void* buf, uint32_t count);
// The host file open on a handle as the host has it now: its identity (device and inode), its
// length (bytes written and not yet handed on count too), and whether the name it was
// opened by still names that very file (false once another program renamed or deleted it,
// or put another file in its place). False for a device or a closed handle.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t length = 0;
  bool name_still_names_it = false;
};
bool dos_file_identity(int handle, FileIdentity& out);
// Hands every handle's bytes still held for the host to it, and the print job's to the
// printer file, with nothing but system calls, so that a signal handler may call it: a
// program ended by a signal leaves its files as a close would.
void dos_flush_for_signal();
int dos_delete(const char* name);                  // 41h: 0 or -error
int dos_rename(const char* from, const char* to);  // 56h: 0 or -error
// The host's reason for the last failed file call (open, create, read, write) on the file a DOS
// name (or a host path) reaches, since that file was last opened: "Permission denied",
// "Input/output error", "is a FIFO, not a file" ... "" when there is none, or the file was
// simply missing (the program's own message says that). For messages on standard error.
std::string dos_failure_reason(const char* name);
// The program will read or write the file the name reaches, when it is there: from now on it
// counts as a file the run uses, as one it has opened does, so that the machine's own outputs
// (the printer file, the picture, the screen log) never go into it.
void dos_claim(const char* name);
// The host path an open file handle was opened with, or "" for a device or a closed handle.
// For messages that name the file.
std::string dos_handle_path(int handle);
// The host path a DOS name maps to (existing names found case-insensitively), or "" when the
// drive is not mapped. For messages and for the stand-in command interpreter.
std::string dos_host_path(const char* name);
// Whether the name (looked up as dos_open looks it up, links followed) is a regular host
// file: false for a missing name, a folder, a FIFO, a host device and the DOS devices.
bool dos_is_regular_file(const char* name);
// Whether the name denotes the very file open on the handle (same device and inode, whatever
// the name's spelling: case, "." parts, links). False when the name does not exist, is a DOS
// device, or the handle is not an open file.
bool dos_same_file(int handle, const char* name);
// 4Eh/4Fh, all at once: the plain files (no folder, FIFO or device, no dot-file) matching a
// pattern such as "C:\TMP\PART.*" (wildcards '*' and '?', case ignored, the name split at
// its last '.'), sorted by name, each with its size. Empty for a folder that is missing or
// cannot be read.
struct FoundFile {
  std::string name;  // the host name, without the folder
  uint64_t size = 0;
};
std::vector<FoundFile> dos_find_files(const char* pattern);

// ---- memory (48h, 49h, 4Ah), in 16-byte paragraphs ----
// Results are 0 or a negated DosError, as for files: -err_no_memory (largest free run, or for a
// resize the most the block can grow to, in *largest) and -err_invalid_block for a segment that
// is not the start of an allocated block. The program's own block starts at 64 KB; the rest of
// conventional memory (Settings.memory_paragraphs) is free from the start.
int dos_alloc(uint16_t paragraphs, uint16_t& segment, uint16_t* largest = nullptr);
int dos_free(uint16_t segment);
int dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest = nullptr);
// The program's own block (its PSP segment); resizing it gives memory back to DOS.
uint16_t dos_program_segment();
uint32_t dos_free_paragraphs();  // the largest free run, for tests and diagnostics

// ---- exec (4B00h, 4Dh) and terminate (4Ch) ----
// Runs a program file with the command tail (a leading blank is usual). HELP.EXE found in the
// current folder (case ignored) runs as a host program with the tail's words as arguments;
// when the folder has none, the help program the machine setting names, else tessaly-help
// beside the running program, runs in its place;
// "\command.com" on any mapped drive runs the stand-in interpreter (pc/internal/command.h),
// whose exit code becomes the return code; -err_invalid_drive for a drive that is not mapped.
// Returns 0 or -error: 2 when missing or when the child cannot start, 11 when the file is not
// executable. Nothing is shown either way.
int dos_exec(const char* program, const char* tail);
uint16_t dos_return_code();  // 4Dh: the last child's exit code
// Whether the last exec's child ended with a key already taken from the user: a command line
// given to the host shell in a terminal, which waits with "Press any key to return to the
// program . . .". A program that would wait for a key after the child need not wait again.
bool dos_child_took_key();

struct Exit {
  int status;
};
[[noreturn]] void dos_terminate(
    uint8_t status);  // throws Exit; every open handle is closed on the way

void dos_close_all();  // closes every handle the program left open (terminate and the harness call
                       // it)

// Power-on for every DOS service: no open handles, the console's pending byte dropped, the
// memory pool rebuilt from the settings, the return code 0. machine_reset calls it.
void dos_reset();

}  // namespace pc

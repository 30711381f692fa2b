// Record files over DOS handles: open, create, read, write, end block and close, with the
// header's counters and date kept as the suite's readers expect them.
#include "lib/io/recfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/io/operator.h"
#include "lib/io/profile.h"
#include "pc/bytes.h"
#include "pc/dos.h"

namespace {

// Today is the profile's system date, never the DOS clock.
uint16_t today() { return prof_system_date(); }

int32_t record_offset(const recfile& rf, uint16_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(n) * rf.record_size);
}

// Seeks to offset and writes count bytes; true when all of them went out.
bool write_at(const recfile& rf, int32_t offset, const void* data, uint32_t count) {
  if (pc::dos_seek(rf.fd, offset, pc::seek_set) != offset) return false;
  return pc::dos_write(rf.fd, data, count) == static_cast<int32_t>(count);
}

// The failure report of a short write or a failed read: the program goes on after a key.
void report(const recfile& rf, const char* failure) {
  io_transfer_failed(failure, pc::dos_handle_path(rf.fd));
}
void report_write_error(const recfile& rf) { report(rf, "Disk write error. "); }

// Writes at offset and hands the bytes to the host; false (after the report) when they failed.
bool write_committed(const recfile& rf, int32_t offset, const void* data, uint32_t count) {
  bool written = write_at(rf, offset, data, count);
  // The commit also says what an earlier hand-over lost, once.
  if (pc::dos_commit(rf.fd) == 0 && written) return true;
  report_write_error(rf);
  return false;
}

// Whether the header agrees with the file's length (see rf_length_fault).
bool length_agrees(int fd, uint16_t size, uint16_t count) {
  int32_t length = pc::dos_seek(fd, 0, pc::seek_end);
  int32_t data_end = static_cast<int32_t>(static_cast<uint32_t>(count) * size);
  if (length < 0) return false;
  uint8_t tail[rf_start_image];
  int32_t got = 0;
  if (length > data_end) {
    if (pc::dos_seek(fd, data_end, pc::seek_set) != data_end) return false;
    uint32_t want = static_cast<uint32_t>(std::min<int64_t>(length - data_end, sizeof tail));
    got = pc::dos_read(fd, tail, want);
    if (got < 0) return false;
  }
  return rf_length_fault(size, count, static_cast<uint64_t>(length), tail,
                         static_cast<size_t>(got)) == nullptr;
}

// What rf_changed_outside compares with later.
void note_identity(recfile& rf, const uint8_t head[rf_header_size]) {
  pc::FileIdentity id;
  if (pc::dos_file_identity(rf.fd, id)) {
    rf.device = id.device;
    rf.inode = id.inode;
    rf.length = id.length;
  }
  std::memcpy(rf.head, head, rf_header_size);
}

}  // namespace

bool rf_sweep(recfile& rf, void (*visit)(void* context, uint16_t n, const uint8_t* record),
              void* context) {
  if (rf.fd < 0 || rf.record_size == 0) return false;
  // Each chunk comes from the host straight into place, past the handle's window.
  static uint8_t chunk[32 * 1024];
  const uint16_t per_chunk = static_cast<uint16_t>(sizeof chunk / rf.record_size);
  for (uint32_t n = 1; n < rf.record_count; n += per_chunk) {
    uint32_t records = std::min<uint32_t>(per_chunk, rf.record_count - n);
    int32_t got = pc::dos_read_at(rf.fd, record_offset(rf, static_cast<uint16_t>(n)), chunk,
                                  records * rf.record_size);
    if (got < 0) return false;
    for (uint32_t i = 0; i < records && (i + 1) * rf.record_size <= static_cast<uint32_t>(got); ++i)
      visit(context, static_cast<uint16_t>(n + i), chunk + i * rf.record_size);
    if (static_cast<uint32_t>(got) < records * rf.record_size) return false;
  }
  return true;
}

uint16_t rf_empty_records(recfile& rf, uint16_t* first) {
  struct tally {
    uint16_t size, empties = 0, first = 0;
  } t{rf.record_size};
  rf_sweep(
      rf,
      [](void* context, uint16_t n, const uint8_t* record) {
        tally& t = *static_cast<tally*>(context);
        if (rf_record_empty(record, t.size) && t.empties++ == 0) t.first = n;
      },
      &t);
  *first = t.first;
  return t.empties;
}

int rf_open(const char* name, recfile& rf, rf_refusal* why) {
  int fd = pc::dos_open(name, pc::open_read_write);
  if (fd < 0) {
    if (why) *why = rf_missing;
    return -1;
  }
  uint8_t head[rf_header_size];
  bool whole = pc::dos_seek(fd, 0, pc::seek_set) == 0 &&
               pc::dos_read(fd, head, rf_header_size) == rf_header_size;
  rf_header found = whole ? rf_header_read(head) : rf_header{};
  uint16_t size = found.record_size;
  // A damaged header would make every record position and buffer copy meaningless; a record 0
  // shorter than the header would have the header overwritten by record 1 and the end block;
  // a count that disagrees with the length would have the close write its end block over
  // data, or grow the file with records nobody wrote.
  rf_refusal refused = !whole || size < rf_header_size || size > rf_max_record ? rf_bad_header
                       : !length_agrees(fd, size, found.record_count)          ? rf_damaged
                                                                               : rf_refusal{};
  if (refused) {
    pc::dos_close(fd);
    if (why) *why = refused;
    return -1;
  }
  static_cast<rf_header&>(rf) = found;
  rf.count_at_open = rf.record_count;
  rf.fd = static_cast<int16_t>(fd);
  note_identity(rf, head);
  return fd;
}

int rf_create(const char* name, recfile& rf, uint16_t record_size) {
  if (record_size < rf_header_size || record_size > rf_max_record) return -1;
  int fd = pc::dos_create(name);
  if (fd < 0) return -1;
  uint8_t image[rf_max_record];
  std::memset(image, 0, record_size);
  std::memset(image + record_size, rf_ctrl_z, rf_max_record - record_size);
  recfile fresh;
  fresh.record_size = record_size;
  fresh.record_count = 1;
  fresh.last_update = today();
  fresh.aux_word = 1;
  rf_header_write(fresh, image);
  bool written = pc::dos_write(fd, image, rf_max_record) == rf_max_record;
  if (pc::dos_close(fd) < 0 || !written) return -1;
  return rf_open(name, rf) < 0 ? -1 : 0;
}

int rf_read(void* dest, recfile& rf, uint16_t n) {
  if (rf.fd < 0) return -1;
  int32_t offset = record_offset(rf, n);
  if (pc::dos_seek(rf.fd, offset, pc::seek_set) != offset) return -1;
  int32_t got = pc::dos_read(rf.fd, rf.buffer, rf.record_size);
  if (got < 0) report(rf, "Disk read error. ");
  if (got != rf.record_size) return -1;
  if (rf_record_empty(rf.buffer, rf.record_size)) return -1;
  std::memcpy(dest, rf.buffer, rf.record_size);
  return 0;
}

int rf_write(const void* src, recfile& rf, uint16_t n) {
  if (rf.fd < 0 || n == 0xFFFF) return -1;
  if (n >= rf.record_count) rf.record_count = static_cast<uint16_t>(n + 1);
  return write_committed(rf, record_offset(rf, n), src, rf.record_size) ? 0 : -1;
}

int rf_write_part(recfile& rf, uint16_t n, uint16_t at, const void* src, uint16_t count) {
  if (rf.fd < 0 || at + count > rf.record_size) return -1;
  if (pc::dos_write_at(rf.fd, record_offset(rf, n) + at, src, count) == count) return 0;
  report_write_error(rf);
  return -1;
}

rf_change rf_changed_outside(const recfile& rf) {
  pc::FileIdentity id;
  if (rf.fd < 0) return rf_unchanged;
  if (!pc::dos_file_identity(rf.fd, id) || !id.name_still_names_it || id.device != rf.device ||
      id.inode != rf.inode)
    return rf_replaced;
  if (id.length != rf.length) return rf_other_length;
  uint8_t head[rf_header_size];
  if (pc::dos_read_at(rf.fd, 0, head, rf_header_size) != rf_header_size) return rf_other_length;
  return std::memcmp(head, rf.head, rf_header_size) == 0 ? rf_unchanged : rf_other_header;
}

int rf_mark_end(recfile& rf, uint16_t n) {
  // Record 0 is the header: a count of 0 (a damaged header) must not have it overwritten.
  if (rf.fd < 0 || n == 0) return -1;
  static uint8_t block[rf_end_block];
  std::memset(block, rf_ctrl_z, sizeof block);
  rf.record_count = n;
  write_at(rf, record_offset(rf, n), block, sizeof block);
  return 0;
}

int rf_close(recfile& rf) {
  if (rf.fd < 0) return -1;
  if (rf.record_count != rf.count_at_open) {
    rf.last_update = today();
    rf.update_count = static_cast<uint8_t>(rf.update_count + 1);
  }
  // Header first, then the end block: readers rely on the block right after the last record.
  uint8_t head[rf_header_size];
  rf_header_write(rf, head);
  write_committed(rf, 0, head, rf_header_size);
  rf_mark_end(rf, rf.record_count);
  // The end block may wait in the DOS buffer until the close; a failure then is reported
  // like any short write.
  std::string path = pc::dos_handle_path(rf.fd);
  if (pc::dos_close(rf.fd) < 0) io_transfer_failed("Disk write error. ", path);
  rf.fd = -1;
  return 0;
}

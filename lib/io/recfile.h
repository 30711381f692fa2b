// Record files: binary files of fixed-size records numbered from 0, record 0 a header holding
// the record size, the record count, the date and counter of the last change; the data end
// with a 128-byte Ctrl-Z block written at every close. All I/O goes through the DOS handles; a
// read or write the host fails is reported through io_transfer_failed (lib/io/operator.h).
#pragma once
#include "lib/io/io_layer.h"

#include <cstdint>

#include "lib/format/record_file.h"

// Handle of an open record file: the header fields as loaded (and as they go back at the
// close), and the handle's own. Owned by its user, one static record per open file.
struct recfile : rf_header {
  int16_t fd = -1;  // DOS handle; -1 while closed
  int16_t spare = 0;
  uint8_t buffer[rf_max_record] = {};  // every read passes through here
  // The file as rf_open found it, to tell when another program has changed it since.
  uint64_t device = 0, inode = 0;
  int64_t length = 0;
  uint8_t head[rf_header_size] = {};
};

// Why rf_open refused a file.
enum rf_refusal : int {
  rf_missing = 1,  // it cannot be opened for reading and writing (missing, read-only, no file)
  rf_bad_header,   // shorter than 13 bytes, or a record size below 13 or above 384
  rf_damaged,      // the record count disagrees with the length (rf_length_fault)
};

// Opens an existing record file for reading and writing and loads its header; count_at_open
// becomes record_count. Returns the DOS handle, or -1 when the file cannot be opened or is
// refused (why, when given, tells which); the handle is then untouched and nothing is written.
// No message.
int rf_open(const char* name, recfile& rf, rf_refusal* why = nullptr);

// Creates (or empties) the file with the given record size (13 to 384): header with count 1,
// today's date, zeros to the end of record 0, Ctrl-Z up to byte 383; then opens it with
// rf_open. Returns 0 when created and open, -1 otherwise (no message).
int rf_create(const char* name, recfile& rf, uint16_t record_size);

// Reads record n into the handle's buffer and, when it is whole and not empty (its first five
// bytes not all Ctrl-Z), copies record_size bytes to dest and returns 0. Otherwise returns -1
// and leaves dest unchanged; a host read error is reported first ("Disk read error. ").
// dest must hold record_size bytes.
int rf_read(void* dest, recfile& rf, uint16_t n);

// Writes record_size bytes from src as record n, raising record_count (in memory) past n, and
// hands them to the host at once, so that a failure is reported at this record. Returns 0, or
// -1 after "Disk write error. " when they could not be written, or (no message) when the
// handle is closed or n is 65535 (a count cannot pass 65535).
int rf_write(const void* src, recfile& rf, uint16_t n);

// Writes count bytes from src at byte at of record n, straight to the host and nothing else of
// the record: a part changed alone (a mark) never puts back what another program wrote in
// the rest. Returns 0, or -1 after "Disk write error. " when they could not be written, or
// (no message) when the handle is closed or the bytes pass the record's end.
int rf_write_part(recfile& rf, uint16_t n, uint16_t at, const void* src, uint16_t count);

// Why rf_changed_outside found the file changed.
enum rf_change : int {
  rf_unchanged = 0,
  rf_replaced,      // its name no longer names the file opened (renamed, deleted, replaced)
  rf_other_length,  // its length is not the length at the open (emptied, cut, appended)
  rf_other_header,  // its header bytes are not those at the open
};
// Whether another program changed the open file since rf_open: the name, identity (device
// and inode), length and header bytes noted then are checked again, with the host itself.
// rf_unchanged also when the handle is closed.
rf_change rf_changed_outside(const recfile& rf);

// Sets record_count to n and writes the 128-byte Ctrl-Z end block at record n. A short write
// goes unreported. Returns 0, or -1 (nothing changed) when the handle is closed or n is 0: the
// block never goes over the header, so a header that claims no records survives the close.
int rf_mark_end(recfile& rf, uint16_t n);

// Closes the file: when the count changed since open, stamps today's date and counts one more
// update; writes the header (a short write is reported), then the end block, then closes the
// DOS handle. Returns 0, or -1 when the handle was not open.
int rf_close(recfile& rf);

// The empty records among records 1 to record_count - 1 of an open file: how many, and the
// first of them in *first (0 when there is none). A reader in record order would end the list
// at the first, losing every record after it. Reads past the handle's window; writes nothing.
uint16_t rf_empty_records(recfile& rf, uint16_t* first);

// Hands records 1 to record_count - 1 of an open file to visit, in record order, each as read
// (record_size bytes), in large pieces past the handle's window: the whole file crosses memory
// once. Writes nothing. False when a read failed or came short; the visits made stand.
bool rf_sweep(recfile& rf, void (*visit)(void* context, uint16_t n, const uint8_t* record),
              void* context);

// Nothing to reset: the layer keeps no state beyond the handles its users own.

// INT 17h printer status, and where printed bytes go on the host: the printer target, by
// default PRN.TXT in the folder the program started in, appended to when a print job ends.
#pragma once
#include <cstdint>

namespace pc {

// Status bits of INT 17h AH=02h (in AH).
enum PrinterStatus : uint8_t {
  prn_timeout = 0x01,
  prn_io_error = 0x08,
  prn_selected = 0x10,
  prn_out_of_paper = 0x20,
  prn_ack = 0x40,
  prn_not_busy = 0x80,
};

// AH=02h, DX=port. A target file that the output checks refuse (a file the program reads or
// writes, a FIFO or device) is not ready, and said on standard error.
uint8_t bios_printer_status(uint16_t port);
// One byte of the current print job (DOS 05h rests on it); kept until the job ends.
void printer_write(uint8_t byte);
// The end of a print job (a listing, a view, a test page; the end of the program): its bytes
// are appended to the target file now, or piped to one run of the target command. A target
// that is refused or cannot take them whole is said on standard error and fails the run.
void printer_flush();
// The job's bytes to the target file, with nothing a signal handler may not call.
void printer_flush_for_signal();
void printer_reset();  // power-on: the job's bytes handed on, nothing kept

}  // namespace pc

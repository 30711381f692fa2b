// INT 17h printer status, and where printed bytes go on the host: the printer target, by
// default PRN.TXT in the folder the program started in, appended to.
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

uint8_t bios_printer_status(uint16_t port);  // AH=02h, DX=port
void printer_write(uint8_t byte);           // one byte to the printer target (DOS 05h rests on it)
void printer_flush();  // hands buffered bytes on and closes the target (reopened, appending, on the next byte)
void printer_reset();  // power-on: the target closed, nothing buffered

}  // namespace pc

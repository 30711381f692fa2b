// INT 10h: the BIOS video service over real video memory (8 pages of 4096 bytes at B800h in
// colour modes, one page at B000h in mode 7), cursor per page, one cursor shape, scroll,
// cells, teletype, mode and EGA information, and the CGA status port.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pc {

enum class Adapter {
  ega,
  cga,
  mono,
  bw
};  // EGA-class colour, CGA, monochrome (mode 7), mode 2 on colour

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;
constexpr int page_bytes = 4096;

uint16_t video_segment_of_mode();   // 0xB000 in mode 7, else 0xB800
uint8_t* video_page(uint8_t page);  // start of the page's cells (char, attr pairs, 160 bytes a row)

void bios_set_mode(uint8_t mode);                                    // AH=00h (clears pages)
void bios_set_cursor_shape(uint8_t start, uint8_t end);              // AH=01h (CH, CL)
void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col);        // AH=02h
uint16_t bios_get_cursor(uint8_t page, uint8_t& row, uint8_t& col);  // AH=03h, returns CX shape
void bios_scroll_up(uint8_t lines, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right,
                    uint8_t attr);  // AH=06h, lines 0 blanks
void bios_scroll_down(uint8_t lines, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right,
                      uint8_t attr);    // AH=07h
uint16_t bios_read_cell(uint8_t page);  // AH=08h at the cursor: attr<<8 | char
void bios_write_cell(uint8_t page, uint8_t ch, uint8_t attr,
                     uint16_t count);                            // AH=09h, cursor stays
void bios_write_char(uint8_t page, uint8_t ch, uint16_t count);  // AH=0Ah, attribute kept
void bios_teletype(uint8_t page, uint8_t ch);  // AH=0Eh: 7, 8, 10, 13, wrap, scroll
// AH=0Eh for each of count bytes, the change told to the backend once at the end: what a
// program writing a line through the teletype sees, at a fraction of the cost.
void bios_teletype_text(uint8_t page, const uint8_t* text, size_t count);
void bios_get_mode(uint8_t& page, uint8_t& mode, uint8_t& cols);  // AH=0Fh: BH, AL, AH
void bios_ega_info(uint8_t& bh, uint8_t& bl);  // AH=12h BL=10h; BL stays 10h without EGA
uint8_t port_in(
    uint16_t port);  // 3DAh toggles its retrace bits (0 and 3) on every read; others read 0xFF

// For the backends: the current cursor shape, active page's cursor, and a change counter that
// grows whenever video memory, cursor or shape changes (the renderer draws only on change).
struct CursorState {
  uint8_t row, col, start, end;
};
CursorState video_cursor();
uint64_t video_generation();
// Callers that write video memory through mem() pointers mark the change (mem_copy onto
// video memory does it itself).
void video_touch();

// Power-on for the adapter: its mode (3 on EGA and CGA, 7 on mono, 2 on bw), pages cleared to
// blanks in attribute 7, every cursor at 0,0, shape 6-7, page 0 active, terminal parser idle.
void video_reset(Adapter adapter);
uint8_t video_mode();              // the BIOS mode now set
uint8_t video_active_page();       // the page the display shows (and DOS output goes to)
void bios_set_page(uint8_t page);  // AH=05h; pages past the mode's count are ignored

}  // namespace pc

// The installation settings: the 128-byte PROFILE1.DAT record that every program loads once at
// start, and the start-up state derived from it (the system date text). Only setup writes the
// record back.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// The record exactly as it lies in PROFILE1.DAT (little-endian numbers, no padding).
struct Profile {
  char data_drive;             //   0 drive letter of the data files, 'A' to 'Z'
  char clear_line[4];          //   1 custom clear-to-end-of-line, NUL-terminated; used if [0] < 0x20
  uint8_t addr_length;         //   5 bytes of the custom cursor-addressing sequence (16 at most)
  uint8_t reserved_6;          //   6
  uint8_t row_pos;             //   7 index in the addressing sequence of the byte that gets row - 1
  uint8_t col_pos;             //   8 index of the byte that gets column - 1
  char terminal[16];           //   9 kind byte 'I', 'H', 'A', 'W', else the addressing sequence
  char clear_screen[34];       //  25 custom clear-screen sequence, NUL-terminated
  uint8_t screen_width;        //  59 columns of a custom terminal
  uint8_t reserved_60[2];      //  60
  uint16_t system_date;        //  62 day number of the suite's current date
  uint8_t reserved_64[6];      //  64
  char monitor_type;           //  70 'C' colour, 'M' monochrome, 0 adapter decides
  char contrast;               //  71 'H' high, 'N' normal, 0 none
  uint8_t lineprinter;         //  72 page formatting of printer output: 0 off, 1 on
  uint8_t margin;              //  73 left margin in spaces
  uint8_t printer_width;       //  74 printer columns
  uint8_t page_depth;          //  75 printed lines per page image
  uint8_t page_gap;            //  76 lines between page images
  char line_end;               //  77 'C' CR alone, else CR LF
  char page_end;               //  78 'F' form feed, 'S' skip, 'P' pause, else nothing
  uint8_t reserved_79[49];     //  79 written back as read
};
static_assert(sizeof(Profile) == 128, "PROFILE1.DAT holds one 128-byte record");
static_assert(offsetof(Profile, terminal) == 9 && offsetof(Profile, clear_screen) == 25 &&
              offsetof(Profile, screen_width) == 59 && offsetof(Profile, system_date) == 62 &&
              offsetof(Profile, monitor_type) == 70 && offsetof(Profile, page_end) == 78 &&
              offsetof(Profile, reserved_79) == 79);
static_assert(std::endian::native == std::endian::little, "the record is read as it lies on disk");

constexpr int profile_size = 128;

// The loaded record: read directly by the console, dates, record files, printing and video code;
// edited field by field by setup.
extern Profile profile;
// The shared date text: the system date after prof_load; later users format other dates into it.
extern char sys_date_text[20];

// The terminal kind byte (first byte of the terminal field).
inline char prof_terminal_kind() { return profile.terminal[0]; }
// The system date as a day number.
inline uint16_t prof_system_date() { return profile.system_date; }

// Loads PROFILE1.DAT from the current folder, else from the root of the current drive (a file
// that cannot be opened for writing counts as missing), zero-filling what a short file lacks.
// Sets line_no to 1 and sys_date_text to the system date. When neither file opens it shows
// "Can't open PROFILE1.DAT" and ends the program: in the window form of the console with the
// message box, else through fatal_message; status 1 and the text noted for standard error.
void prof_load();

// Writes profile back to the file prof_load read (128 bytes at offset 0; never creates or
// truncates). Returns 0, or -1 when the file would not open or take all 128 bytes; then
// "Can't write PROFILE1.DAT" is shown on line 24 and a key is awaited.
int prof_save();

// Back to start values for tests: zeroed record, empty date text, no file remembered.
void prof_reset();

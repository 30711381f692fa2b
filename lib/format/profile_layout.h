// The installation settings as they lie in PROFILE1.DAT: one 128-byte record whose struct is
// its own codec (little-endian numbers, no padding), read and written as it lies.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The record exactly as it lies in PROFILE1.DAT (little-endian numbers, no padding).
struct Profile {
  char data_drive;          //   0 drive letter of the data files, 'A' to 'Z'
  char clear_line[4];       //   1 custom clear-to-end-of-line, NUL-terminated; used if [0] < 0x20
  uint8_t addr_length;      //   5 bytes of the custom cursor-addressing sequence (16 at most)
  uint8_t reserved_6;       //   6
  uint8_t row_pos;          //   7 index in the addressing sequence of the byte that gets row - 1
  uint8_t col_pos;          //   8 index of the byte that gets column - 1
  char terminal[16];        //   9 kind byte 'I', 'H', 'A', 'W', else the addressing sequence
  char clear_screen[34];    //  25 custom clear-screen sequence, NUL-terminated
  uint8_t screen_width;     //  59 columns of a custom terminal
  uint8_t reserved_60[2];   //  60
  uint16_t system_date;     //  62 day number of the suite's current date
  uint8_t reserved_64[6];   //  64
  char monitor_type;        //  70 'C' colour, 'M' monochrome, 0 adapter decides
  char contrast;            //  71 'H' high, 'N' normal, 0 none
  uint8_t lineprinter;      //  72 page formatting of printer output: 0 off, 1 on
  uint8_t margin;           //  73 left margin in spaces
  uint8_t printer_width;    //  74 printer columns
  uint8_t page_depth;       //  75 printed lines per page image
  uint8_t page_gap;         //  76 lines between page images
  char line_end;            //  77 'C' CR alone, else CR LF
  char page_end;            //  78 'F' form feed, 'S' skip, 'P' pause, else nothing
  uint8_t reserved_79[49];  //  79 written back as read
};
static_assert(sizeof(Profile) == 128, "PROFILE1.DAT holds one 128-byte record");
static_assert(offsetof(Profile, terminal) == 9 && offsetof(Profile, clear_screen) == 25 &&
              offsetof(Profile, screen_width) == 59 && offsetof(Profile, system_date) == 62 &&
              offsetof(Profile, monitor_type) == 70 && offsetof(Profile, page_end) == 78 &&
              offsetof(Profile, reserved_79) == 79);
static_assert(std::endian::native == std::endian::little, "the record is read as it lies on disk");

constexpr int profile_size = 128;

// The record of the first n bytes of a file: what a short file lacks reads as zero, as the
// suite loads it.
inline Profile profile_from_bytes(const uint8_t* bytes, size_t n) {
  Profile p{};
  std::memcpy(&p, bytes, n < sizeof p ? n : sizeof p);
  return p;
}

// The 128 bytes of a record as the file holds them.
inline void profile_to_bytes(const Profile& p, uint8_t out[profile_size]) {
  std::memcpy(out, &p, sizeof p);
}

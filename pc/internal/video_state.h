// The video service's state, shared by the BIOS calls (video.cpp) and the teletype with its
// terminal-sequence parser (teletype.cpp). Not for use outside pc/.
#pragma once
#include "pc/internal/inside_pc.h"

#include <cstdint>

#include "pc/video.h"

namespace pc {

constexpr int max_pages = 8;
constexpr int page_cells = page_bytes / 2;  // 2048 cells, of which 2000 show

struct VideoState {
  Adapter adapter = Adapter::ega;
  uint8_t mode = 3;
  uint8_t page = 0;  // active page
  uint8_t row[max_pages] = {};
  uint8_t col[max_pages] = {};
  uint8_t shape_start = 6, shape_end = 7;
  uint8_t status = 0;  // port 3DAh
  uint64_t generation = 0;
};
extern VideoState video;

int video_page_count();                  // 8 in colour modes, 1 in mode 7
uint8_t video_page_index(uint8_t page);  // the page a request lands on (out of range: page 0)
void video_changed();                    // counts the change and tells the backend
void video_blank(uint8_t page, int top, int left, int bottom, int right, uint8_t attr);
void teletype_reset();  // drops a half-received terminal sequence

}  // namespace pc

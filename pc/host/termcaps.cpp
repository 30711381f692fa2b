// Loading terminfo: colours in BIOS order are mapped to ANSI order; the bright half of the
// foreground uses colours 8-15 where the terminal has 16 colours and bold otherwise; the blink
// bit gives a bright background on 16-colour terminals and is ignored elsewhere.
#include "pc/host/internal/termcaps.h"

#include <curses.h>
#include <term.h>

namespace pc {
namespace {

std::string cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

std::string with_param(const std::string& format, int value) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), value);
  return s ? s : "";
}

constexpr int ansi_of_bios[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Sgr {
  std::string off, bold, underline, reverse, setaf, setab, setf, setb;
  int colors = 0;
};

std::string colour(const Sgr& s, bool foreground, int bios) {
  int base = bios & 7;
  bool bright = (bios & 8) && s.colors >= 16;
  const std::string& ansi_fmt = foreground ? s.setaf : s.setab;
  if (!ansi_fmt.empty()) return with_param(ansi_fmt, ansi_of_bios[base] + (bright ? 8 : 0));
  return with_param(foreground ? s.setf : s.setb, base + (bright ? 8 : 0));
}

std::string colour_style(const Sgr& s, int attr) {
  std::string out = s.off;
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
  if (s.colors < 8) {
    // No colours: what stands out on a PC screen still stands out.
    if (bg & 7) out += s.reverse;
    if (fg & 8) out += s.bold;
    return out;
  }
  if ((fg & 8) && s.colors < 16) out += s.bold;
  return out + colour(s, true, fg) + colour(s, false, bg);
}

// The monochrome adapter's attributes: 0x70 reverse, foreground 1 underlined, 0x08 bright.
std::string mono_style(const Sgr& s, int attr) {
  std::string out = s.off;
  int fg = attr & 7, bg = (attr >> 4) & 7;
  if (bg == 7 && fg == 0) return out + s.reverse;
  if (attr & 0x08) out += s.bold;
  if (fg == 1) out += s.underline;
  return out;
}

}  // namespace

bool termcaps_load(TermCaps& caps, const char* term_name) {
  int err = 0;
  if (setupterm(term_name, 1, &err) != OK) return false;
  caps.cup = cap("cup");
  if (caps.cup.empty()) return false;
  Sgr s;
  s.off = cap("sgr0");
  s.bold = cap("bold");
  s.underline = cap("smul");
  s.reverse = cap("rev");
  s.setaf = cap("setaf");
  s.setab = cap("setab");
  s.setf = cap("setf");
  s.setb = cap("setb");
  s.colors = tigetnum(const_cast<char*>("colors"));
  if (s.setaf.empty() && s.setf.empty()) s.colors = 0;
  for (int attr = 0; attr < 256; ++attr) {
    caps.style[0][attr] = colour_style(s, attr);
    caps.style[1][attr] = mono_style(s, attr);
  }
  caps.clear = cap("clear");
  caps.ring = cap("bel");
  if (caps.ring.empty()) caps.ring = "\a";
  caps.hide_cursor = cap("civis");
  std::string normal = cap("cnorm"), very = cap("cvvis"), shape = cap("Ss");
  // A terminal that can set the cursor style gets a steady underline or block; others get
  // their normal and very visible cursors.
  caps.underline_cursor = normal + (shape.empty() ? "" : with_param(shape, 4));
  caps.block_cursor =
      shape.empty() ? (very.empty() ? normal : very) : normal + with_param(shape, 2);
  caps.reset = s.off + cap("Se") + normal;
  int rows = tigetnum(const_cast<char*>("lines")), cols = tigetnum(const_cast<char*>("cols"));
  if (rows > 0) caps.rows = rows;
  if (cols > 0) caps.cols = cols;
  caps.safe_last_cell =
      tigetflag(const_cast<char*>("am")) <= 0 || tigetflag(const_cast<char*>("xenl")) > 0;
  return true;
}

std::string termcaps_move(const TermCaps& caps, int row, int col) {
  const char* s = tiparm(caps.cup.c_str(), row, col);
  return s ? s : "";
}

}  // namespace pc

// The setup screen: the banner, the system date, the data drive, the printer page format and the
// video monitor. Each line is written from its first column with formatted console output, so
// every terminal kind shows it.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lib/io/dates.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "setup/setup.h"

namespace {

// Paints the loaded profile at fixed rows of the screen. setup_draw_screen writes the headings and
// then calls the same date, drive and video functions that the commands call after a change. The
// printer rows come from a table that pairs a row and label with a function turning one profile
// field into text. The profile has to be loaded before any of this runs.
const char* line_end_name(char c) {
  switch (c) {
    case 'C': return "CR";
    case 'L': return "LF";
    case 'B': return "CRLF";
    default: return "";
  }
}

const char* page_end_name(char c) {
  switch (c) {
    case 'F': return "FF";
    case 'S': return "SKIP";
    case 'P': return "PAUSE";
    default: return "";
  }
}

void number_text(uint8_t value, char* out, size_t size) { std::snprintf(out, size, "%d", value); }

void lineprinter_value(char* out, size_t size) {
  std::snprintf(out, size, "%s", prof.profile.lineprinter ? "ON" : "OFF");
}
void width_value(char* out, size_t size) { number_text(prof.profile.printer_width, out, size); }
void margin_value(char* out, size_t size) { number_text(prof.profile.margin, out, size); }
void depth_value(char* out, size_t size) { number_text(prof.profile.page_depth, out, size); }
void gap_value(char* out, size_t size) { number_text(prof.profile.page_gap, out, size); }
void line_end_value(char* out, size_t size) {
  std::snprintf(out, size, "%s", line_end_name(prof.profile.line_end));
}
void page_end_value(char* out, size_t size) {
  std::snprintf(out, size, "%s", page_end_name(prof.profile.page_end));
}

struct PrinterLine {
  int row;
  const char* label;
  void (*value)(char* out, size_t size);
};

// The printer menu repeats rows 10 to 16 as literals when it overwrites a changed value, so a row
// moved here must move there too.
const PrinterLine printer_lines[] = {
    {10, "Lineprinter Format", lineprinter_value},
    {11, "Width of printer (columns)", width_value},
    {12, "Margin (fixed left indent)", margin_value},
    {13, "Depth (image lines per page)", depth_value},
    {14, "Gap (lines between pages)", gap_value},
    {15, "Line end", line_end_value},
    {16, "Page end (FF/Skip/Pause)", page_end_value},
};

void show_printer_line(const PrinterLine& line) {
  // Room for seven characters and the NUL: the longest text is PAUSE, and a uint8_t needs three
  // digits at most.
  char value[8];
  line.value(value, sizeof value);
  con_locate(1, line.row);
  // Padding the label to 30 puts the value at column 31, which is setup_value_col; a label longer
  // than 30 would push it right.
  con_printf("%-30s%s", line.label, value);
}

// Each name is padded to 11 characters, so Color fully covers an earlier Monochrome and an unset
// value blanks the field.
const char* monitor_name(char c) {
  switch (c) {
    case 'C': return "Color      ";
    case 'M': return "Monochrome ";
    default: return "           ";
  }
}

const char* contrast_name(char c) {
  switch (c) {
    case 'H': return "High   ";
    case 'N': return "Normal ";
    default: return "       ";
  }
}

}  // namespace

void setup_show_date() {
  // The shown date is also the one a two-character entry is completed from.
  dt_format(prof.profile.system_date, prof.sys_date_text);
  con_locate(1, 5);
  con_printf("Tessaly System Date:          %s  ", prof.sys_date_text);
}

void setup_show_drive() {
  con_locate(1, 7);
  con_printf("Drive for data files:         %c", prof.profile.data_drive);
}

void setup_show_video() {
  con_locate(1, 18);
  con_printf("VIDEO MONITOR:                %s", monitor_name(prof.profile.monitor_type));
  // Redrawn with the monitor because choosing anything but C zeroes the contrast, and the blank
  // name then wipes the old word.
  con_locate(1, 19);
  con_printf("VIDEO CONTRAST:               %s", contrast_name(prof.profile.contrast));
}

void setup_draw_screen() {
  con_locate(1, 1);
  con_printf("Tessaly MAIL / SYSTEM SETUP / Version 4.0b");
  con_locate(1, 2);
  con_printf("Settings for every program of the suite, kept in PROFILE1.DAT");
  setup_show_date();
  setup_show_drive();
  con_locate(1, 9);
  con_printf("PRINTER FORMAT:");
  for (const PrinterLine& line : printer_lines) show_printer_line(line);
  setup_show_video();
}

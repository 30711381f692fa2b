// The frame of the operations: the source checks, the file forms and the common run of a
// copying operation.
#include "textkit/frame.h"

#include <cstdio>
#include <cstring>

#include "lib/dialogue/prompts.h"
#include "lib/io/print.h"
#include "lib/screen/console.h"
#include "lib/screen/dialog_tables.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/tables.h"

namespace {

constexpr int io_name_width = 22;  // both fields of the source-and-output form

// Both forms' title and prompt are set for each operation.
dialog_lines file_lines = dialog_lines_of("", "", 9, 3, file_keys);
const win_desc file_window = dialog_window(6, 10, 60, 11, file_lines);
form_field file_fields[] = {
    {17, 13, 11, 0x13, "Filename:  ", field_text, 28, 0, 0x1F, tk.src_name},
};
form_desc file_form = form_of(file_fields, 10, 13, 52, 3);

dialog_lines io_lines = dialog_lines_of("", "Enter Input and Output Filenames", 11, 3, file_keys);
const win_desc io_window = dialog_window(6, 10, 60, 13, io_lines);
form_field io_fields[] = {
    {17, 13, 22, 0x13, "Source Filename:      ", field_text, io_name_width, 0, 0x1F, tk.src_name},
    {17, 15, 22, 0x13, "Name for Output File: ", field_text, io_name_width, 0, 0x1F, tk.out_name},
};
form_desc io_form_desc = form_of(io_fields, 10, 13, 52, 5);

bool has_blank(const char* name) { return std::strchr(name, ' ') != nullptr; }

void close_source() {
  if (tk.src_fd >= 0) pc::dos_close(tk.src_fd);
  tk.src_fd = -1;
}

// The file form under the given title and prompt until the source opens (0) or Esc (-1).
int file_prompt(const char* title, const char* prompt) {
  file_lines[0].text = title;
  file_lines[2].text = prompt;
  for (;;) {
    if (form_dialog(file_window, file_form) < 0) return -1;
    if (src_open(tk.src_name, tk.src_fd, "Source") == 0) return 0;
  }
}

// Why the output name cannot be used with the open source, or nullptr.
const char* refusal(const char* out_name, int src_fd, const char* (*refuse)()) {
  if (has_blank(out_name)) return "No spaces allowed in file names";
  if (pc::dos_same_file(src_fd, out_name)) return "Output file is the source file";
  return refuse ? refuse() : nullptr;
}

}  // namespace

const char* ending_text(op_result result) {
  switch (result) {
    case op_result::read_error: return "Disk read error. ";
    case op_result::write_error: return "Disk write error. ";
    default: return "Done. ";
  }
}

void note_ending(op_result result, const std::string& read_file, const std::string& written_file) {
  if (result == op_result::read_error && !read_file.empty())
    note_file_failure(ending_text(result), read_file);
  if (result == op_result::write_error && !written_file.empty())
    note_file_failure(ending_text(result), written_file);
}

int src_open(const char* name, int& handle, const char* label) {
  if (has_blank(name)) {
    msg_box_cancel("No spaces allowed in file names");
    return -1;
  }
  if (name[0] == '\0') {
    std::snprintf(tk.msg_text, sizeof tk.msg_text, "No %s filename", label);
    msg_box_cancel(tk.msg_text);
    return -1;
  }
  // A folder, FIFO or device is no text file to read to its end: refused as a missing file.
  int fd = pc::dos_is_regular_file(name) ? pc::dos_open(name, pc::open_read) : -1;
  if (fd < 0) {
    std::snprintf(tk.msg_text, sizeof tk.msg_text, "Can't open %s %s", label, name);
    msg_box_cancel(tk.msg_text);
    return -1;
  }
  handle = fd;
  return 0;
}

std::string output_with_bytes(const char* out_name) {
  if (!pc::dos_is_regular_file(out_name)) return "";
  int fd = pc::dos_open(out_name, pc::open_read);
  // A file that cannot be read may hold bytes all the same: asked about like one that does.
  if (fd < 0) return out_name;
  const int64_t size = pc::dos_seek64(fd, 0, pc::seek_end);
  pc::dos_close(fd);
  return size > 0 ? out_name : "";
}

// Any answer but y takes the question off the screen with the bar: the form comes back as it
// was first shown, and a key typed then is the field's.
bool replace_agreed(const std::string& name) {
  const std::string question = name + " exists. Replace it?";
  if (ask_yes_no(question.c_str()) == 1) return true;
  vid_fill(0, 22, 80, 3, vid.attr_screen);
  return false;
}

int io_form(const char* title, const char* (*refuse)(), std::string (*replaced)()) {
  io_lines[0].text = title;
  // A longer name kept from the TEST or VIEW form is cut to what the fields show and use.
  tk.src_name[io_name_width] = '\0';
  tk.out_name[io_name_width] = '\0';
  for (;;) {
    if (form_dialog(io_window, io_form_desc) < 0) return -1;
    if (src_open(tk.src_name, tk.src_fd, "Source") != 0) continue;
    if (const char* why = refusal(tk.out_name, tk.src_fd, refuse)) {
      close_source();
      msg_box_cancel(why);
      continue;
    }
    const std::string full = replaced ? replaced() : output_with_bytes(tk.out_name);
    if (!full.empty() && !replace_agreed(full)) {
      close_source();
      continue;
    }
    tk.out_fd = pc::dos_create(tk.out_name);
    if (tk.out_fd >= 0) return 0;
    tk.out_fd = -1;
    close_source();
    note_file_failure("Can't create output file", tk.out_name);
    msg_box_cancel("Can't create output file");
    return -1;
  }
}

int test_file_prompt() {
  return file_prompt("Count lines / words / characters", "Enter name of file to count");
}

int view_file_prompt() { return file_prompt("View-Print Text file", "Enter name of file to view"); }

void run_in_frame(const frame_op& op) {
  scr_clear_header();
  if (io_form(op.title, op.refuse, op.replaced) != 0) return;
  vid_puts_at(1, 1, op.heading, *op.heading_attr);
  op_result result = op.body(tk.src_fd, tk.out_fd);
  const std::string source = pc::dos_handle_path(tk.src_fd),
                    output = pc::dos_handle_path(tk.out_fd);
  close_source();
  if (tk.out_fd >= 0 && pc::dos_close(tk.out_fd) != 0 && result == op_result::done)
    result = op_result::write_error;
  tk.out_fd = -1;
  note_ending(result, source, output);
  if (result == op_result::cancelled) return;
  msg_bar(ending_text(result));
  ask_any_key();
}

void view_char(int c) {
  if (tk.view_to_printer) {
    prn_putc(static_cast<uint8_t>(c));
  } else {
    con_putc(c);
  }
}

void view_route_to_printer(bool on) {
  if (tk.view_to_printer && !on) prn_job_end();
  tk.view_to_printer = on;
  // Only while printing does the console's text output need the detour; the screen's own
  // path is the faster one.
  con_set_text_output(on ? view_char : nullptr);
}

void frame_reset() {
  for (form_field& f : file_fields) f.entered = 0;
  for (form_field& f : io_fields) f.entered = 0;
  view_route_to_printer(false);
}

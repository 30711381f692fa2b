// The frame every textkit operation runs in: the checks and opening of a source file, the
// file forms, and the common run of a copying operation.
//
// Contract of a copying operation (a frame_op given to run_in_frame):
// - run_in_frame clears the screen, runs the source-and-output form under the operation's
//   title and, once both files are open (tk.src_fd for reading, tk.out_fd created empty),
//   writes the heading into the header bar and calls body.
// - body is given the two handles: it reads src_fd and writes out_fd (see stream.h) and
//   returns how it ended. It never closes either handle: the frame closes both once, and a
//   failing close of the output counts as a write error. (SPLIT puts the handle of each next
//   file it makes into out_fd; the frame closes the last.)
// - The frame then shows "Done. ", "Disk read error. " or "Disk write error. " on the message
//   bar and waits for a key; after op_result::cancelled it goes straight back to the menu.
// - refuse, when given, is asked after the source opened and before the output is created;
//   a message it returns is shown in the cancellable message box and the form comes back.
// - Before a file that holds bytes is emptied, the message bar asks "NAME exists. Replace it?
//   (y/n)" once; any answer but y brings the form back with nothing created. replaced, when
//   given, names the first such file of the operation (SPLIT: of its whole series); else it
//   is the output file.
#pragma once
#include <cstdint>
#include <string>

#include "textkit/state.h"

struct win_desc;

enum class op_result { done, read_error, write_error, cancelled };

struct frame_op {
  const char* title;            // the form window's first line
  const char* heading;          // the header bar's text while the body runs
  const uint8_t* heading_attr;  // &vid.attr_header or &vid.attr_header_info
  op_result (*body)(int src_fd, int& out_fd);
  const char* (*refuse)();    // nullptr, or a check of the names before the output is made
  std::string (*replaced)();  // nullptr, or the first file holding bytes it would empty ("": none)
};

// The message bar text for how an operation ended: "Done. ", "Disk read error. " or "Disk
// write error. ". RECOMBINE, which runs outside the frame, ends with it too.
const char* ending_text(op_result result);
// Notes an operation that ended with a read or write error as the run's failure (status 1,
// "FILE: Disk read error" or "... write error" on standard error): read_file names the file
// read, written_file the file written. Nothing for done or cancelled, nor for an empty name (an
// operation that noted the failure itself).
void note_ending(op_result result, const std::string& read_file, const std::string& written_file);

// Checks the name (no blank, not empty, a regular file) and opens it for reading into handle.
// 0 on success; -1 after the message in the cancellable box ("No spaces allowed in file
// names", "No %s filename", "Can't open %s %s" with label and name).
int src_open(const char* name, int& handle, const char* label);

// The source-and-output form under title until the source opens and the output is created:
// 0 with tk.src_fd and tk.out_fd open; -1 after Esc in the form, or after "Can't create output
// file" (the source closed again). An output that is the source file, or a pair refuse
// objects to, is refused in the form before anything is created; so is a file holding bytes
// (replaced's, or the output) that the user does not agree to replace.
int io_form(const char* title, const char* (*refuse)() = nullptr,
            std::string (*replaced)() = nullptr);

// out_name when it is a plain file that holds bytes (or cannot be read to tell), else "".
std::string output_with_bytes(const char* out_name);
// Asks "NAME exists. Replace it? (y/n)" on the message bar: true for y.
bool replace_agreed(const std::string& name);

// The TEST and VIEW file prompts: the file form until tk.src_name opens into tk.src_fd (0) or
// Esc (-1).
int test_file_prompt();
int view_file_prompt();

// The common run of a copying operation (see the contract above).
void run_in_frame(const frame_op& op);

// The character output of the console's text routines while textkit runs: to the printer
// while VIEW prints, to the screen otherwise.
void view_char(int c);
// Sets tk.view_to_printer and routes the console's text output through view_char while it is on.
void view_route_to_printer(bool on);

// The forms' fields back to unvisited and the console's output back to the screen, for tests.
void frame_reset();

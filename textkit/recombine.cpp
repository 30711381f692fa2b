// RECOMBINE: files appended one after the other to a new combined file, each up to its Ctrl-Z
// end mark, and deleted after adding when asked; every name is asked on the message bar.
#include <cstring>
#include <string>

#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/screen/console.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"
#include "pc/dos.h"
#include "textkit/extent.h"
#include "textkit/frame.h"
#include "textkit/stream.h"
#include "textkit/textkit.h"

namespace {

constexpr uint8_t ctrl_z = 26;

bool only_end_marks(const uint8_t* p, const uint8_t* end) {
  for (; p < end; ++p) {
    if (*p != ctrl_z) return false;
  }
  return true;
}

}  // namespace

op_result recombine_add(int combined_fd, int add_fd, bool& all_taken) {
  all_taken = false;
  bool past_mark = false;
  uint8_t* const block = tk.work_buf;
  int32_t got;
  while ((got = read_block(add_fd, block, work_buf_size)) > 0) {
    const uint8_t* end = block + got;
    const uint8_t* from = block;
    if (!past_mark) {
      auto* mark =
          static_cast<const uint8_t*>(std::memchr(block, ctrl_z, static_cast<size_t>(got)));
      if (!write_block(combined_fd, block, static_cast<uint32_t>((mark ? mark : end) - block)))
        return op_result::write_error;
      if (mark == nullptr) continue;
      past_mark = true;
      from = mark;
    }
    if (!only_end_marks(from, end)) return op_result::done;  // text after the mark stays behind
  }
  if (got < 0) return op_result::read_error;
  all_taken = true;
  return op_result::done;
}

namespace {

constexpr int name_width = 45;
using typed_name = char[name_width + 1];

// The prompt on the message bar and a name typed after it; false after Esc.
bool ask_name(const char* prompt, typed_name& name) {
  for (;;) {
    msg_bar(prompt);
    std::memset(name, 0, sizeof name);
    if (fld_line(name, name_width) >= 0) return true;
    if (fld.last_key == keyv::esc) return false;
  }
}

void tell(const char* text) {
  msg_bar(text);
  ask_any_key();
}

// The combined file, created (emptied when it exists and the user agrees); textkit ends when
// the user leaves, declines, or the file cannot be created.
int create_combined(typed_name& name) {
  if (!ask_name("Base filename: ", name)) pc::dos_terminate(0);
  int existing = pc::dos_open(name, pc::open_read);
  if (existing >= 0) {
    pc::dos_close(existing);
    if (ask_yes_no("File exists. Shall I delete") != 1) pc::dos_terminate(0);
  }
  int fd = pc::dos_create(name);
  if (fd < 0) {
    note_file_failure("Can't create output file", name);
    tell("Can't create output file ");
    pc::dos_terminate(1);
  }
  return fd;
}

// Deletes an added file when all of it reached the combined file (committed by then). "File
// not deleted. " else.
op_result delete_added(const char* name, op_result copied, bool all_taken) {
  bool deleted = copied == op_result::done && all_taken && pc::dos_delete(name) == 0;
  if (!deleted) tell("File not deleted. ");
  return copied;
}

// One file to add: refused, or copied (and deleted when asked). A failed copy ends the loop
// and is noted at once, before the key waits that follow it.
op_result add_one(int combined_fd, const std::string& combined_path, const char* name,
                  bool delete_after) {
  if (pc::dos_same_file(combined_fd, name)) {
    tell("Can't add the combined file to itself. ");
    return op_result::done;
  }
  // A folder, FIFO or device holds no file to add.
  int fd = pc::dos_is_regular_file(name) ? pc::dos_open(name, pc::open_read) : -1;
  if (fd < 0) {
    tell("Can't open file. ");
    return op_result::done;
  }
  con_clreol(1, 21);
  con_puts(name);
  bool all_taken = false;
  op_result result = recombine_add(combined_fd, fd, all_taken);
  const std::string path = pc::dos_handle_path(fd);
  pc::dos_close(fd);
  // On the disk, not only in the host's cache, before the only other copy is deleted.
  if (delete_after && result == op_result::done && all_taken &&
      pc::dos_commit_to_disk(combined_fd) != 0)
    result = op_result::write_error;
  note_ending(result, path, combined_path);
  return delete_after ? delete_added(name, result, all_taken) : result;
}

}  // namespace

void op_recombine() {
  scr_clear_header();
  vid_puts_at(1, 1, "RECOMBINE - Put split files back together again", vid.attr_header);
  typed_name combined_name, add_name;
  int combined_fd = create_combined(combined_name);
  const std::string combined_path = pc::dos_handle_path(combined_fd);
  bool delete_after = ask_yes_no("Delete files after adding: ") != 0;  // Y and Esc both delete
  op_result result = op_result::done;
  while (result == op_result::done && ask_name("File to add (ESC to exit): ", add_name))
    result = add_one(combined_fd, combined_path, add_name, delete_after);
  if (pc::dos_close(combined_fd) != 0 && result == op_result::done) {
    result = op_result::write_error;
    note_ending(result, "", combined_path);
  }
  tell(ending_text(result));
}

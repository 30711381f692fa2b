// Viewing a text file on the cleared screen a page at a time, and printing it through the
// paged print output.
#include "fileutil/fileutil.h"
#include "fileutil/text_lines.h"
#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/io/print.h"
#include "lib/screen/console.h"
#include "pc/dos.h"

namespace {

constexpr int piece_size = 135;  // 134 characters at a time
constexpr int rows_per_page = 22;

// Counts the screen rows that text written through the teletype starts, wraps included.
struct RowCounter {
  int col = 0;
  int rows = 0;
  void add(const char* text) {
    for (; *text; ++text) {
      switch (*text) {
        case '\n':
          ++rows;
          col = 0;
          break;
        case '\r': col = 0; break;
        case '\b':
          if (col > 0) --col;
          break;
        case '\a': break;
        default:
          if (++col == 80) {
            ++rows;
            col = 0;
          }
      }
    }
  }
};

// Asks for the file of the chore, closes the window; the open handle, or -1 when the choice
// was CANCEL, the screen could not be saved, or the file would not open (then said so).
int open_chosen(const char* title, const char* prompt, bool clear) {
  if (!fu_name_window(title)) return -1;
  (void)fu_ask_name(3, prompt, fu.name1);
  if (!fu_close_with_buttons()) return -1;
  if (!fu_save()) return -1;
  if (clear) con_clear();
  const int handle = pc::dos_open(fu.name1, pc::open_read);
  if (handle < 0) {
    fu_chore_failed("Can't find %s", fu.name1);
    con_printf("\nCan't find %s. ", fu.name1);
    ask_any_key();
    fu_restore();
  }
  return handle;
}

void show_lines(int handle) {
  TextLines lines(handle);
  char piece[piece_size];
  RowCounter counter;
  for (int n; (n = lines.next(piece, sizeof piece)) > 0;) {
    con_puts(piece);
    counter.add(piece);
    // A pause waits for the end of a line unless the line itself outgrows the page, so the
    // prompt seldom lands beside text and nothing scrolls away unseen (a piece adds at most
    // three rows).
    const bool line_ended = piece[n - 1] == '\n';
    if (counter.rows >= rows_per_page + (line_ended ? 0 : 1)) {
      if (ask_any_key() == -1) return;
      con_putc('\n');
      counter = {};
    }
  }
  ask_any_key();
}

void print_lines(int handle) {
  TextLines lines(handle);
  char piece[piece_size];
  while (lines.next(piece, sizeof piece) > 0) {
    prn_puts(piece);
    if (kbd_hit() && ask_any_key() == -1) return;
  }
}

}  // namespace

void fu_view() {
  const int handle = open_chosen(" VIEW ASCII TEXT FILE ", "File to view: ", true);
  if (handle < 0) return;
  show_lines(handle);
  (void)pc::dos_close(handle);
  fu_restore();
}

void fu_list() {
  const int handle = open_chosen(" PRINT ASCII TEXT FILE ", "File to print: ", false);
  if (handle < 0) return;
  print_lines(handle);
  (void)pc::dos_close(handle);
  // The last page comes out of the printer, after Esc too, and the next listing starts on a
  // page of its own.
  prn_page_end();
  prn_job_end();
  fu_restore();
}

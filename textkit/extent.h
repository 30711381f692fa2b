// The working parts of the three operations that change a file's extent (SPLIT, RECOMBINE,
// BLOCK), apart from their dialogues: typed counts, split file names and the refusals made
// on names, and the streaming copies over DOS handles.
#pragma once
#include <cstdint>
#include <string>

#include "textkit/frame.h"

// ---- typed counts ----
// The number at the start of a typed text: leading blanks and tabs skipped, then one sign
// (plus_run: any mix of blanks, tabs and plus signs skipped, then an optional minus, as
// BLOCK's count is read), then digits; no digits gives 0. A value past the range gives the
// nearest end of [lowest, highest].
int64_t count_of_text(const char* text, int64_t lowest, int64_t highest, bool plus_run);

// ---- SPLIT ----
// Where the split files of an output name go: the folder part of out_name (up to and with its
// last '\', '/' or drive colon) and the base name (the rest up to its first '.').
struct split_names {
  std::string folder;
  std::string base;
};
split_names split_names_of(const char* out_name);
// The name of split file number (folder, base, ".", the number in decimal).
std::string split_file_name(const split_names& names, uint32_t number);
// The refusal of a source and output pair before anything is created, or nullptr: an output
// whose extension is all digits would be overwritten by a split file; a source in the
// output's folder named base, '.', digits would be too. src_fd is the open source, so that a
// source named another way (case, ".", links) is recognised.
const char* split_refusal(const char* src_name, const char* out_name, int src_fd);
// The first split file (lowest number) in the output's folder that holds bytes, named as the
// folder was typed, or "": what a SPLIT would empty besides the output itself.
std::string split_file_with_bytes(const split_names& names);

// Copies src_fd to its end into out_fd and the split files after it, lines_per_file lines
// each (1 for 0 or 1), each next one created as soon as the LF ending the last line of the one
// before is written. out_fd is always the split file open at the moment (closed and replaced
// as the copy goes on; the caller closes the last one). number counts the split files
// created. A split file that cannot be created ends the program after "Can't create
// additional output file. " (the files written so far stay). A split file that would be the
// source under another name (a link) is not created: the copy stops there after "A split
// file would overwrite the source. " and a key, and gives op_result::cancelled.
op_result split_copy(int src_fd, int& out_fd, int32_t lines_per_file, const split_names& names,
                     uint32_t& number);

// ---- RECOMBINE ----
// Appends the bytes of add_fd up to its end or its first Ctrl-Z (not copied) to combined_fd.
// all_taken tells whether the file held nothing beyond what was copied but its Ctrl-Z end
// mark and more Ctrl-Z bytes, so that deleting it loses nothing.
op_result recombine_add(int combined_fd, int add_fd, bool& all_taken);

// ---- BLOCK ----
// Copies src_fd from byte skip on (nothing when skip is at or past its end) to out_fd.
op_result block_copy(int src_fd, int out_fd, int64_t skip);

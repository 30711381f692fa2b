// Host files of the mail-list builder: inputs read whole or opened for streaming ("-" is
// standard input), and outputs written so that a failure leaves nothing behind: each goes to a
// hidden temporary file beside its target and takes the target's name only when every output
// of the set is complete ("-" is standard output).
#pragma once
#include <string>
#include <vector>

#include "tools/mailtool/mailbuild.h"

namespace mailbuild {

// Reads the whole file at path ("-": standard input) into out. The file must be a plain file: a
// FIFO, socket, device or folder is refused without waiting. At most `limit` bytes are taken:
// a longer input is refused. False with err "PATH: reason" (the system's error text).
bool read_input(const std::string& path, std::string& out, std::string& err,
                size_t limit = 64u << 20);

// Opens path for reading ("-": standard input, descriptor 0); a folder is refused. Returns the
// descriptor, or -1 with err "PATH: reason". The caller closes it (not 0).
int open_input(const std::string& path, std::string& err);

// A set of output files written together. Nothing existing is replaced unless `force`; a
// regular file is replaced by a rename, while a link, device or pipe is written through.
class OutputSet {
 public:
  explicit OutputSet(bool force) : force_(force) {}
  ~OutputSet();  // removes the temporary files of a set never committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // Writes bytes for path into its temporary file. False with err "PATH: reason" when the
  // target exists (without force), is a folder, or its folder cannot take the file.
  bool add(const std::string& path, const std::string& bytes, std::string& err);
  // Gives every temporary file its target's name and writes the rest. False with err.
  bool commit(std::string& err);

 private:
  struct Pending {
    std::string path, temp, bytes;  // bytes only for written-through targets and "-"
    bool through = false;
  };
  bool check_target(const std::string& path, bool& through, std::string& err) const;
  bool force_;
  std::vector<Pending> pending_;
};

// Writes one output as a set of one.
bool write_output(const std::string& path, const std::string& bytes, bool force, std::string& err);

// Writes the files into folder, all or none: the folder is made when it is missing (and
// removed again when the files cannot all be written); an existing folder must be empty
// unless force, which replaces files of the same names. False with err "PATH: reason".
bool write_folder(const std::string& folder, const Files& files, bool force, std::string& err);

// The entries of path's folder whose names equal its last part but for ASCII letter case
// (DOS names have none: DEMO.UND, demo.und and demo.UND name one file there), path's folder
// kept in front of each; path itself first when it exists.
std::vector<std::string> case_variants(const std::string& path);

// Appends bytes to the file at path (never creating it) and flushes them to the disk. False
// with err "PATH: reason".
bool append_durably(const std::string& path, const std::string& bytes, std::string& err);

// Closes fd (when open) after writes that went ok or not (errno telling why not); false with
// err "PATH: reason" when they failed or the close did.
bool finish_writes(int fd, bool ok, const std::string& path, std::string& err);

// Writes all the bytes to the descriptor (a short write is continued); false with errno set.
bool write_all(int fd, const std::string& bytes);
// The folder of a path: what comes before its last slash ("." when none, "/" for the root).
std::string folder_of(const std::string& path);
// The last part of a path (after its last slash).
std::string name_of(const std::string& path);

// "PATH: the system's text for errno".
std::string system_error(const std::string& path, int errnum);

}  // namespace mailbuild

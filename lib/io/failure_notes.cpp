// The notes of a failed run, each said once, through the PC's list of failures.
#include "lib/io/failure_notes.h"

#include "pc/dos.h"
#include "pc/machine.h"

namespace {

// Notes the text for standard error once.
void note_once(const std::string& text) {
  for (const std::string& f : pc::noted_failures()) {
    if (f == text) return;
  }
  pc::note_failure(text);
}

}  // namespace

void note_file_failure(const char* text, const std::string& file) {
  std::string noted = file.empty() ? text : file + ": " + text;  // no name was typed
  while (!noted.empty() && (noted.back() == ' ' || noted.back() == '.')) noted.pop_back();
  note_once(noted);
  note_host_reason(file.c_str());
}

void note_host_reason(const char* file) {
  std::string reason = pc::dos_failure_reason(file);
  if (!reason.empty()) note_once(std::string(file) + ": " + reason);
}

// The in-process backend for tests: scripted keys, logs of teletype, printer and exec, and
// faults on request. A TestMachine resets the PC, installs the backend, and runs code as a
// program would run (catching the DOS terminate).
#pragma once
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pc/host/backend.h"
#include "pc/keys.h"
#include "pc/machine.h"

namespace pc {

// A failure of host calls for the tests: calls of one kind on the file of that name (the last
// part of the host path, case ignored) that touch bytes [from, to) fail with error, after the
// first skip such calls went through.
struct HostFault {
  std::string file;
  HostCall call = HostCall::write;
  int error = 0;  // ENOSPC, EIO ...
  int64_t from = 0, to = INT64_MAX;
  int skip = 0;
};

// One host call as the backend saw it.
struct HostIo {
  HostCall call;
  std::string file;  // the last part of the host path
  int64_t offset;
  size_t count;
};

class TestBackend : public Backend {
 public:
  std::deque<uint16_t> keys;                       // key words still to come
  std::string teletype_log;                        // every byte that passed the teletype
  std::string printer_log;                         // every printed byte
  std::vector<std::vector<std::string>> exec_log;  // each child's argv
  int child_result = 0;                            // what a child program returns
  bool shell_key_wait = false;  // a shell command ends with its own key wait (a terminal)
  int status_of_printer = -1;   // INT 17h answer (AH) to report; -1: selected, not busy
  bool printer_to_log = true;   // false: printed bytes are logged and also reach the printer target
  int writes_until_failure = -1;  // host writes that still succeed; 0: every write fails
  int bells = 0;
  int finished_status = -1;                       // status given to finish()
  std::vector<HostFault> host_faults;             // failures at the host calls themselves
  std::function<void(const HostIo&)> on_host_io;  // sees every host read and write first
  std::function<void()> on_wait;  // runs at every key wait (another program at work)

  bool wait_key(uint16_t& word) override;
  bool poll_key(uint16_t& word) override;
  void bell() override { ++bells; }
  void teletype_text(const uint8_t* text, size_t count) override {
    teletype_log.append(reinterpret_cast<const char*>(text), count);
  }
  bool printer_byte(uint8_t b) override;
  int printer_status() override { return status_of_printer; }
  int run_child(const std::vector<std::string>& argv) override;
  bool shell_waits_for_key() const override { return shell_key_wait; }
  bool fail_write() override;
  int host_call(HostCall call, const std::string& path, int64_t offset, size_t count) override;
  int finish(int status) override {
    finished_status = status;
    return 0;
  }
};

class TestMachine {
 public:
  // A fresh PC (memory, video, keys, handles) in a fresh temporary folder that becomes the
  // current folder; the folder is removed afterwards.
  explicit TestMachine(Settings settings = {});
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  TestBackend backend;
  const std::string& folder() const { return folder_; }

  void type(const std::string& text);  // queues the key words of the text (key_word_of_char)
  void press(uint16_t word);           // queues one key word

  // Runs body as a program; returns the status it ended with (0 when it returned normally, the
  // terminate status otherwise). Open handles are closed as at a program's end.
  int run(const std::function<void()>& body);

  // The screen of page 0 as 25 lines of 80 characters (CP437 bytes; trailing blanks kept), and
  // the attributes as 25 lines of 80 hex digit pairs packed as characters (one char per cell:
  // the attribute byte itself).
  std::vector<std::string> screen_text() const;
  std::vector<std::string> screen_attrs() const;
  std::string row_text(int row) const;  // one row, trailing blanks removed
  uint16_t cell(int row, int col) const;

  // Files in the test folder.
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string read_file(const std::string& name) const;
  bool file_exists(const std::string& name) const;

 private:
  std::string folder_;
  std::string old_cwd_;
};

}  // namespace pc

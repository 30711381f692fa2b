// The in-process backend of the tests: scripted key words, logs of what went to the teletype,
// the printer and child programs, faults on request, and a fresh PC in a fresh folder.
#include "pc/host/test_backend.h"

#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pc/bytes.h"
#include "pc/dos.h"
#include "pc/printer.h"
#include "pc/video.h"

namespace pc {

// The hook runs before the queue is looked at, so a key it pushes is returned by this same call.
// An empty queue gives false at once instead of blocking.
bool TestBackend::wait_key(uint16_t& word) {
  if (on_wait) on_wait();
  if (keys.empty()) return false;
  word = keys.front();
  keys.pop_front();
  return true;
}

bool TestBackend::poll_key(uint16_t& word) {
  if (keys.empty()) return false;
  word = keys.front();
  keys.pop_front();
  return true;
}

bool TestBackend::printer_byte(uint8_t b) {
  printer_log.push_back(static_cast<char>(b));
  return printer_to_log;
}

int TestBackend::run_child(const std::vector<std::string>& argv) {
  exec_log.push_back(argv);
  return child_result;
}

// Counts down to a lasting failure: with 2, two calls give false, then the third and every later
// one give true, as the counter stays at 0. A negative value never fails.
bool TestBackend::fail_write() {
  if (writes_until_failure < 0) return false;
  if (writes_until_failure == 0) return true;
  --writes_until_failure;
  return false;
}

// The hook sees the call before the faults are searched, so a fault it adds already applies to
// this call. A path without '/' is taken whole, since npos + 1 is 0.
int TestBackend::host_call(HostCall call, const std::string& path, int64_t offset, size_t count) {
  std::string file = path.substr(path.find_last_of('/') + 1);
  if (on_host_io) on_host_io(HostIo{call, file, offset, count});
  for (HostFault& f : host_faults) {
    // A call of no bytes (a flush) touches the range it starts in.
    bool touches = count == 0 ? offset >= f.from && offset < f.to
                              : offset < f.to && offset + static_cast<int64_t>(count) > f.from;
    // Ranges are half-open: for a fault from 512, a write of 12 bytes at 500 ends at 512 and
    // misses it, while 13 bytes touch it.
    if (f.call != call || !touches || strcasecmp(f.file.c_str(), file.c_str()) != 0) continue;
    // A skipped fault uses up one count and the search goes on, so a later entry can still fail
    // this same call.
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    return f.error;
  }
  return 0;
}

namespace {

// Under TMPDIR, as every temporary folder of the tests.
std::string make_temp_folder() {
  std::string name = (std::filesystem::temp_directory_path() / "tessaly-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so name holds the real folder afterwards.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a temporary folder");
  return name;
}

std::string current_folder() {
  std::error_code ec;
  std::string path = std::filesystem::current_path(ec).string();
  return ec ? "/" : path;
}

}  // namespace

TestMachine::TestMachine(Settings settings) {
  old_cwd_ = current_folder();
  folder_ = make_temp_folder();
  if (chdir(folder_.c_str()) != 0) throw std::runtime_error("cannot enter " + folder_);
  set_backend(&backend);
  machine_reset(settings);
}

// Handles are closed while the backend is still installed and the folder still exists. The process
// leaves the folder before it is removed.
TestMachine::~TestMachine() {
  dos_close_all();
  printer_reset();
  set_backend(nullptr);
  if (chdir(old_cwd_.c_str()) != 0) {
    // The old folder may have gone; the temporary one is removed either way.
  }
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void TestMachine::type(const std::string& text) {
  for (char c : text) backend.keys.push_back(key_word_of_char(static_cast<uint8_t>(c)));
}

void TestMachine::press(uint16_t word) { backend.keys.push_back(word); }

// Only Exit is turned into a status; any other exception leaves through here, without closing the
// handles or calling finish.
int TestMachine::run(const std::function<void()>& body) {
  int status = 0;
  try {
    body();
  } catch (const Exit& e) {
    status = e.status;
  }
  dos_close_all();
  backend.finish(status);
  return status;
}

std::vector<std::string> TestMachine::screen_text() const {
  std::vector<std::string> rows;
  for (int r = 0; r < screen_rows; ++r) {
    std::string row;
    for (int c = 0; c < screen_cols; ++c) row.push_back(static_cast<char>(cell(r, c) & 0xFF));
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> TestMachine::screen_attrs() const {
  std::vector<std::string> rows;
  for (int r = 0; r < screen_rows; ++r) {
    std::string row;
    for (int c = 0; c < screen_cols; ++c) row.push_back(static_cast<char>(cell(r, c) >> 8));
    rows.push_back(row);
  }
  return rows;
}

// A blank row gives an empty string, because npos + 1 is 0 and everything is erased. A row off the
// screen throws from at().
std::string TestMachine::row_text(int row) const {
  std::string text = screen_text().at(static_cast<size_t>(row));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The character is the low byte and the attribute the high one: 0x0741 is 'A' with attribute 0x07.
// Positions off the screen read as 0.
uint16_t TestMachine::cell(int row, int col) const {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return 0;
  const uint8_t* p = video_page(0) + (row * screen_cols + col) * 2;
  return get_word(p);
}

void TestMachine::write_file(const std::string& name, const std::string& bytes) const {
  std::ofstream out(folder_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string; file_exists tells a missing file from an
// empty one.
std::string TestMachine::read_file(const std::string& name) const {
  std::ifstream in(folder_ + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TestMachine::file_exists(const std::string& name) const {
  struct stat st;
  return stat((folder_ + "/" + name).c_str(), &st) == 0;
}

}  // namespace pc

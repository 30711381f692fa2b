// The interface between the stand-in PC and the world: keys in, screen out, children run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class HostCall : uint8_t { read, write, sync };  // sync: bytes flushed to the disk

class Backend {
 public:
  virtual ~Backend() = default;
  // Blocks until a key word arrives (true) or the input has ended (false).
  virtual bool wait_key(uint16_t& word) = 0;
  // A key word if one is there now; looks at the input at most every few milliseconds.
  virtual bool poll_key(uint16_t& word) = 0;
  // Video memory or the cursor changed; the backend draws when it sees fit.
  virtual void screen_changed() {}
  virtual void bell() {}
  // Every run of bytes that passes the teletype, for the test backend's log (one call a run:
  // a pass writes its progress counter for every record).
  virtual void teletype_text(const uint8_t*, size_t) {}
  // Printer bytes; false when the backend does not take them (then the printer target does).
  virtual bool printer_byte(uint8_t) { return false; }
  // The printer status the backend reports, or -1 to let the printer target decide.
  virtual int printer_status() { return -1; }
  // Runs a host program with the terminal handed over; returns its exit code or -1.
  virtual int run_child(const std::vector<std::string>& argv) = 0;
  // Runs a command line with /bin/sh -c for the stand-in COMMAND.COM (what it has no built-in
  // for). Returns the shell's exit code, or -1 when it could not start or was killed.
  virtual int run_shell(const std::string& line) { return run_child({"/bin/sh", "-c", line}); }
  // Whether run_shell ends with a key wait of its own (a terminal, whose screen the command
  // wrote on, waits before the PC's screen comes back).
  virtual bool shell_waits_for_key() const { return false; }
  // A DOS write to a host file is about to happen (asked once per dos_write call with bytes);
  // true makes it fail as a full disk: nothing of it is written and DOS reports a count of 0.
  virtual bool fail_write() { return false; }
  // A host read, write or flush to the disk of a file is about to happen (the host path as
  // opened, the file offset, the byte count; 0 and 0 for a flush). An errno value makes that
  // call fail with it; 0 lets it go.
  virtual int host_call(HostCall call, const std::string& path, int64_t offset, size_t count) {
    (void)call, (void)path, (void)offset, (void)count;
    return 0;
  }
  // The program has ended (any path): give the terminal back, show the last screen. Returns 0,
  // or the errno of a last screen that could not be written whole (a full disk).
  virtual int finish(int status) {
    (void)status;
    return 0;
  }
};

}  // namespace pc

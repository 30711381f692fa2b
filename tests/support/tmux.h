// End-to-end runs in a real terminal: a program in a detached tmux session (80 x 25 by
// default, no status line) on a private server whose socket lives in the session's own
// temporary folder, so tests can run in parallel and leave nothing behind. Keys go
// in with send-keys; the screen comes out with capture-pane; the exit status is kept.
#pragma once
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

class TmuxSession {
 public:
  static bool available();  // tmux can be run on this host

  // Starts argv in cwd with env added; the session stays (showing the program's last screen)
  // after the program ends. Check started().
  TmuxSession(const std::vector<std::string>& argv, const std::string& cwd,
              const EnvAdditions& env = {}, int cols = 80, int rows = 25);
  // Kills the private server and waits (a few seconds at most) until every process of the
  // pane has ended, so that none still writes into a folder that is being removed.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  void send_text(const std::string& literal) const;  // typed as it stands (send-keys -l)
  // Named keys in tmux's names: Enter, Escape, Tab, BTab, BSpace, Up, Down, Left, Right,
  // Home, End, PPage, NPage, IC, DC, F1..F12, C-c, M-r, C-Home ...
  void send_key(const std::string& name) const;

  // The visible screen as lines (UTF-8, trailing blanks removed by tmux), one per row.
  std::vector<std::string> screen() const;
  std::string screen_text() const;  // the lines joined with "\n"
  // Waits until the screen contains text; false at the timeout.
  bool wait_for_text(const std::string& text, int timeout_ms = 5000) const;

  struct Cursor {
    int row = -1, col = -1;
    bool visible = false;
  };
  Cursor cursor() const;

  // Waits for the program to end; true with its exit status, false at the timeout.
  bool wait_exit(int& status, int timeout_ms = 5000) const;
  // Runs one tmux command on this session's server (e.g. {"resize-window", "-x", "60"}).
  ProcessResult tmux(const std::vector<std::string>& args) const;

 private:
  TempFolder folder_;
  std::string socket_, status_file_;
  int pane_pid_ = -1;
  bool started_ = false;
};

}  // namespace testsupport

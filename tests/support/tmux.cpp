// The tmux session helper. The program runs under a small sh wrapper that writes its exit
// status to a file and then sleeps, so the pane keeps the program's last screen untouched.
#include "support/tmux.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <thread>

namespace testsupport {
namespace {

// Sessions are driven from outside by running separate tmux client commands, each tied to one
// private server by its socket name. The process id keeps names apart between parallel test
// programs, the counter within one. The constructor writes the configuration before the first
// command starts the server; afterwards keys are sent and the screen is polled through tmux, while
// the exit status is read from a file in the session's temporary folder.
std::string unique_socket() {
  static std::atomic<int> counter{0};
  return "tessaly-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool TmuxSession::available() {
  ProcessResult r = run_process({"tmux", "-V"}, "", "", {}, 5000);
  return r.started && r.status == 0;
}

ProcessResult TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", folder_.path() + "/tmux.conf"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, "", "", {}, 10000);
}

// folder_ is declared before status_file_ and so is built first; the path used in the initializer
// depends on that order.
TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::string& cwd, const EnvAdditions& env,
                         int cols, int rows)
    : socket_(unique_socket()), status_file_(folder_.path() + "/status") {
  folder_.write("tmux.conf", "set -g status off\nset -g escape-time 0\nset -g history-limit 0\n");
  // The last sh becomes $0 of the wrapper, so the program and its arguments start at $1 and the
  // quoted "$@" passes an argument such as "a b" on as one piece. The echo must follow directly,
  // since $? holds the status of the latest command.
  std::vector<std::string> cmd = {"new-session", "-d", "-s", "t", "-x", std::to_string(cols), "-y",
                                  std::to_string(rows), "-c", cwd.empty() ? "." : cwd, "--",
                                  "sh", "-c", "\"$@\"; echo $? > '" + status_file_ + "'; exec sleep 100000", "sh"};
  // Placed inside "$@", env sets the variables for the program alone and not for the wrapper
  // shell.
  if (!env.empty()) {
    cmd.push_back("env");
    for (const auto& [name, value] : env) cmd.push_back(name + "=" + value);
  }
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  ProcessResult r = tmux(cmd);
  // This tells only that tmux created the session; a program that cannot be run shows up as a
  // nonzero status in wait_exit.
  started_ = r.started && r.status == 0;
}

// The server is detached and would outlive the test. The folder is removed after this body, as
// members are destroyed last.
TmuxSession::~TmuxSession() { tmux({"kill-server"}); }

void TmuxSession::send_text(const std::string& literal) const { tmux({"send-keys", "-t", "t", "-l", "--", literal}); }

// Without -l tmux looks the name up: "Enter" presses the key, while send_text would type five
// letters.
void TmuxSession::send_key(const std::string& name) const { tmux({"send-keys", "-t", "t", name}); }

std::vector<std::string> TmuxSession::screen() const {
  ProcessResult r = tmux({"capture-pane", "-p", "-t", "t"});
  std::vector<std::string> lines;
  size_t start = 0;
  // Blank rows are kept so that indexes match rows: "a\n\nb\n" gives "a", "" and "b", and the
  // final newline adds no row.
  while (start < r.out.size()) {
    size_t end = r.out.find('\n', start);
    if (end == std::string::npos) end = r.out.size();
    lines.push_back(r.out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string TmuxSession::screen_text() const {
  std::string text;
  for (const std::string& line : screen()) text += line + "\n";
  return text;
}

bool TmuxSession::wait_for_text(const std::string& text, int timeout_ms) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // The screen is looked at once even with a timeout of 0.
  do {
    if (screen_text().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

TmuxSession::Cursor TmuxSession::cursor() const {
  ProcessResult r = tmux({"display-message", "-p", "-t", "t", "#{cursor_y} #{cursor_x} #{cursor_flag}"});
  Cursor c;
  int visible = 0;
  // If tmux gives no answer, row and col keep their -1.
  if (sscanf(r.out.c_str(), "%d %d %d", &c.row, &c.col, &visible) == 3) c.visible = visible != 0;
  return c;
}

bool TmuxSession::wait_exit(int& status, int timeout_ms) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    std::string text = folder_.read("status");
    // The shell creates the file before echo fills it, so an empty text means not yet finished;
    // the newline shows that the whole number is there.
    if (!text.empty() && text.back() == '\n') {
      status = atoi(text.c_str());
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace testsupport

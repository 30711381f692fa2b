// The tmux session helper. The program runs under a small sh wrapper that writes its exit
// status to a file and then sleeps, so the pane keeps the program's last screen untouched.
#include "support/tmux.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace testsupport {
namespace {

// The state and process group of a process from /proc/PID/stat ("pid (comm) S ppid pgrp ...").
// Read with plain system calls: the process may end while it is read.
bool process_state(const char* pid, char& state, int& pgrp) {
  char path[300], buf[512];
  snprintf(path, sizeof path, "/proc/%s/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = '\0';
  const char* after = strrchr(buf, ')');
  int ppid = 0;
  return after && sscanf(after + 1, " %c %d %d", &state, &ppid, &pgrp) == 3;
}

// True while a process of the group runs. Ended ones may stay as zombies where nobody reaps
// the orphans of the tmux server; they write nothing any more, so they do not count.
bool group_running(int pgid) {
  if (pgid <= 1) return false;
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool running = false;
  while (dirent* entry = readdir(proc)) {
    char state = 0;
    int pgrp = 0;
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    if (process_state(entry->d_name, state, pgrp) && pgrp == pgid && state != 'Z' && state != 'X') {
      running = true;
      break;
    }
  }
  closedir(proc);
  return running;
}

}  // namespace

bool TmuxSession::available() {
  ProcessResult r = run_process({"tmux", "-V"}, "", "", {}, 5000);
  return r.started && r.status == 0;
}

ProcessResult TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux",  "-u", "-S",
                                   socket_, "-f", folder_.path() + "/tmux.conf"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, "", "", {}, 10000);
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::string& cwd,
                         const EnvAdditions& env, int cols, int rows)
    : socket_(folder_.path() + "/tmux.sock"), status_file_(folder_.path() + "/status") {
  folder_.write("tmux.conf", "set -g status off\nset -g escape-time 0\nset -g history-limit 0\n");
  std::vector<std::string> cmd = {
      "new-session", "-d",
      "-s",          "t",
      "-x",          std::to_string(cols),
      "-y",          std::to_string(rows),
      "-c",          cwd.empty() ? "." : cwd,
      "--",          "sh",
      "-c",          "\"$@\"; echo $? > '" + status_file_ + "'; exec sleep 100000",
      "sh"};
  if (!env.empty()) {
    cmd.push_back("env");
    for (const auto& [name, value] : env) cmd.push_back(name + "=" + value);
  }
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  ProcessResult r = tmux(cmd);
  started_ = r.started && r.status == 0;
  if (started_)
    pane_pid_ = atoi(tmux({"display-message", "-p", "-t", "t", "#{pane_pid}"}).out.c_str());
}

TmuxSession::~TmuxSession() {
  tmux({"kill-server"});
  // The pane's shell leads its own process group; the program under test is in it too.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (group_running(pane_pid_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TmuxSession::send_text(const std::string& literal) const {
  tmux({"send-keys", "-t", "t", "-l", "--", literal});
}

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
  ProcessResult r =
      tmux({"display-message", "-p", "-t", "t", "#{cursor_y} #{cursor_x} #{cursor_flag}"});
  Cursor c;
  int visible = 0;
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

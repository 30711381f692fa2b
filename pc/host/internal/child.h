// Running a host program from the stand-in PC: fork, exec, wait, with the PC's own process
// kept out of the way of the keyboard signals meant for the child.
#pragma once
#include "pc/internal/inside_pc.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace pc {

// Runs argv (argv[0] searched in PATH when it has no slash) with stdin_fd and stdout_fd as its
// standard input and output (-1 keeps this process's own) and waits for it. While it runs, this
// process ignores SIGINT and SIGQUIT, which the terminal sends to the child. Returns the
// child's exit code, or -1 when it could not be started or was ended by a signal.
// stderr_fd likewise; while_running, when given, is called with the child's pid once it has
// started and before it is waited for (it must not reap the child).
int host_run_child(const std::vector<std::string>& argv, int stdin_fd = -1, int stdout_fd = -1,
                   int stderr_fd = -1, const std::function<void(pid_t)>& while_running = {});

}  // namespace pc

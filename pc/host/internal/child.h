// Running a host program from the stand-in PC: fork, exec, wait, with the PC's own process
// kept out of the way of the keyboard signals meant for the child.
#pragma once
#include "pc/internal/inside_pc.h"

#include <string>
#include <vector>

namespace pc {

// Runs argv (argv[0] searched in PATH when it has no slash) with stdin_fd and stdout_fd as its
// standard input and output (-1 keeps this process's own) and waits for it. While it runs, this
// process ignores SIGINT and SIGQUIT, which the terminal sends to the child. Returns the
// child's exit code, or -1 when it could not be started or was ended by a signal.
int host_run_child(const std::vector<std::string>& argv, int stdin_fd = -1, int stdout_fd = -1);

}  // namespace pc

#!/usr/bin/env bash
# Builds fileutil and the interpreter's benchmark in build-bench/ (Release) and runs it: DIR /W
# of 10,000 files against ls -x and COPY of a 1 GB file against cp --reflink=never, fileutil
# headless, best of RUNS (default 9). The files go to TMPDIR (default /tmp): about 1 GB free
# is needed, twice that while a copy is on the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON -DTESSALY_TESTS=OFF >/dev/null
ninja -C build-bench fileutil command_bench >/dev/null
exec build-bench/bench/command_bench build-bench/fileutil/fileutil "$runs"

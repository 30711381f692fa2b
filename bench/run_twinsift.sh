#!/usr/bin/env bash
# Builds twinsift and its benchmark in build-bench/ and runs it: records per second of the
# duplicate pass in file order and key order on a 65,534-record list, peak memory, and cat.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON -DTESSALY_TESTS=OFF >/dev/null
ninja -C build-bench twinsift twinsift_bench
build-bench/bench/twinsift_bench build-bench/twinsift/twinsift "${1:-5}"

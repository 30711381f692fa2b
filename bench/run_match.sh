#!/usr/bin/env bash
# Builds mailtool, twinsift and the near-match benchmark in build-bench/ and runs it: precision,
# recall and F1 of mailtool match and of every twinsift pass on generated labelled lists
# (SEEDS of them, default 5), and the time and peak memory of match on a full list beside a
# twinsift Last name level 1 List pass (best of RUNS, default 3). build-bench/bench/match_bench
# --list SEED RECORDS PEOPLE FOLDER writes one generated list and its truth.
# Usage: bench/run_match.sh [SEEDS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON -DTESSALY_TESTS=OFF >/dev/null
ninja -C build-bench -j 8 mailtool twinsift match_bench
build-bench/bench/match_bench build-bench "${1:-5}" "${2:-3}"

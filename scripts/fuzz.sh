#!/bin/sh
# Runs every fuzz target for a while, several at once, from its corpus and dictionary, and
# prints per target the executions, the coverage reached and what it found.
# Usage: scripts/fuzz.sh [seconds per target, default 600] [targets at once, default the cores]
# Inputs that grow coverage are kept in build/fuzz/fuzz-corpus/<target>; a crash, leak or
# timeout leaves its input in build/fuzz/findings/<target>/ (make it a seed, then fix the fault).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
parallel=${2:-$(nproc 2>/dev/null || echo 2)}
./scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVEX_FUZZ=ON \
    -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$parallel"
mkdir -p build/fuzz/logs
ls build/fuzz/fuzz/fuzz_* | xargs -P "$parallel" -n 1 ./scripts/fuzztarget.sh "$seconds" \
    | sort | tee build/fuzz/logs/summary.txt
! grep -q ' FOUND ' build/fuzz/logs/summary.txt

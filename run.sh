#!/bin/sh
# Sets up, builds a release build, generates the default data and starts Halvoric in it.
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF
cmake --build build/release -j "$jobs"
cd build/release/data
exec ../halvoric "$@"

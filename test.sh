#!/bin/sh
# Sets up as run.sh does, then runs every test: a release build, the sanitizer build and the fuzz corpora.
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_suite() {
    dir=$1
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build/test -DCMAKE_BUILD_TYPE=Release -DTORVEX_TESTS=ON -DTORVEX_BENCH=ON
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTORVEX_SANITIZE=ON -DTORVEX_TESTS=ON \
    -DTORVEX_BENCH=OFF

# Every fuzz target replays its seed corpus once, then fuzzes for 30 seconds; a crash or leak fails.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVEX_FUZZ=ON \
    -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF
cmake --build build/fuzz -j "$jobs"
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target" | sed 's/^fuzz_//')
    corpus=build/fuzz/fuzz-corpus/$name
    [ -d "$corpus" ] || { echo "no seed corpus for $name" >&2; exit 1; }
    "$target" -runs=0 "$corpus" >/dev/null 2>&1 || { echo "fuzz target $name fails on its seeds" >&2; exit 1; }
done
ls build/fuzz/fuzz/fuzz_* | xargs -P "$jobs" -n 1 ./scripts/fuzztarget.sh 30 || {
    echo "a fuzz target found a fault: see build/fuzz/findings and build/fuzz/logs" >&2; exit 1; }

# The recorded games give the same world hashes from clang builds, optimised (the fuzz tree's
# game) and not (build/clang), as from the gcc builds above.
CC=clang CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF
cmake --build build/clang -j "$jobs" --target halvoric
for game in build/clang/halvoric build/fuzz/halvoric; do
    ASAN_OPTIONS=detect_leaks=0 TORVEX_HALVORIC="$PWD/$game" build/test/tests/torvex_tests \
        --gtest_filter='RecordedGames.EveryRecordingReproducesItsStoredHashes' >/dev/null || {
        echo "the recorded games do not reproduce their hashes with $game" >&2; exit 1; }
done
echo "All tests passed."

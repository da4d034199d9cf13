#!/bin/sh
# Records the expected world hashes of every recorded game anew, for a change that is meant to
# alter the world, and says which recordings changed. Review the list before committing it.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DTORVEX_TESTS=ON -DTORVEX_BENCH=ON >/dev/null
cmake --build build/test -j "$(nproc 2>/dev/null || echo 2)"
# The stored network game is played anew first when it was made on another version of the map.
TORVEX_REHASH=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/test/tests/torvex_tests \
    --gtest_filter='NetworkGame.TwentyPercentLossStillEndsInTheSameWorldAndEveryMachinesRecordingReplaysIt' >/dev/null
TORVEX_REHASH=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/test/tests/torvex_tests \
    --gtest_filter='RecordedGames.EveryRecordingReproducesItsStoredHashes' >/dev/null
changed=$(git status --porcelain -- tests/recordings | sed 's|^...tests/recordings/||; s|\.hashes$||; s|\.hvd$| (the recording itself)|')
if [ -z "$changed" ]; then
    echo "No recording changed."
else
    echo "Recordings whose world changed:"
    echo "$changed" | sed 's/^/  /'
fi

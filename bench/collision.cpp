// Prints the cost of the sliding move, the push-out, the vertical range and a whole player
// tick on the generated demo level (its directory is the argument, "data" by default).

#include <chrono>
#include <cstdio>

#include "bench/support/demodata.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "geometry/pushclear.h"
#include "geometry/slidemove.h"
#include "geometry/verticalrange.h"

namespace {

// Loads the demo level once, keeps a copy of the first player as it stands at the start, and times
// four kinds of work from there. The three geometry calls work on that copy, while the last case
// runs the live world, so it comes after them.
constexpr int CALLS = 200000;

template <typename Work>
void measure(const char *what, Work work) {
    // The clock is read only around the whole loop, so its own cost is spread over all the calls;
    // the index lets the work vary its input.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < CALLS; ++i) work(i);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double nanoseconds = std::chrono::duration<double, std::nano>(elapsed).count() / CALLS;
    std::printf("%-40s %8.0f ns per call\n", what, nanoseconds);
}

}  // namespace

int main(int count, char **arguments) {
    if (!opendemodata(count, arguments) || !startdemolevel()) return 1;
    const PlayerRec start = players[0];

    measure("slidemove, 60 units in 8 directions", [&](int i) {
        // Fresh copies for each call, so a move starts from the same spot whatever the one before
        // did to them.
        int32_t x = start.x, y = start.y;
        int16_t sector = start.sector;
        const int32_t vx = ((i & 1) ? 60 : -60) * 16384, vy = ((i & 2) ? 60 : -60) * 16384;
        slidemove(x, y, start.z, sector, (i & 4) ? vx : 0, vy, PLAYERRADIUS, PLAYERHEADROOM,
                  PLAYERFOOTROOM, MOVECLIPMASK);
    });
    measure("pushclear at the start", [&](int) {
        int32_t x = start.x, y = start.y;
        int16_t sector = start.sector;
        pushclear(x, y, start.z, sector, PLAYERRADIUS, PLAYERHEADROOM, PLAYERFOOTROOM, MOVECLIPMASK);
    });
    measure("verticalrange at the start", [&](int) {
        int32_t ceilingz, ceilinghit, floorz, floorhit;
        verticalrange(start.x, start.y, start.z, start.sector, ceilingz, ceilinghit, floorz, floorhit,
                      PLAYERRADIUS, MOVECLIPMASK);
    });
    measure("world tick, one player walking in circles", [&](int) {
        // The move is set and queued before each tick, and each tick carries on from the world the
        // last one left.
        playermove[0] = {119, 0, 40, 0, BUTTON_RUN};
        queueplayermoves();
        runtick();
    });
    return 0;
}

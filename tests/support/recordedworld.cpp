// Recorded games played in the test process through the game's own playback.
#include "tests/support/recordedworld.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/demo/hashlog.h"
#include "game/demo/playback.h"
#include "game/effects/usesector.h"
#include "game/level.h"
#include "game/player/players.h"
#include "tests/support/demolevel.h"
#include "world/tiles.h"

// Plays recorded moves on the demo level through the game's playback, whose state is global.
// Starting clears what an earlier game left, sets up the level, and fills in the header and moves
// before the players are started; the other calls then step, read or set the shared position.
void clearearliergame() {
    for (int p = 0; p < MAXPLAYERS; p++) players[p] = PlayerRec{};
    lastuse = NearTagRec{-1, -1, -1, 0};
}

bool createstartuptiles() { return createtile(34, 128, 128) && createtile(9215, 64, 64); }

#ifdef TORVEX_DATA_DIR

void startrecordedworld(int listed, const std::vector<MoveRec>& moves) {
    char previous[PATH_MAX];
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    ASSERT_TRUE(createstartuptiles());
    clearearliergame();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    demoheader = DemoHeader{};
    demoheader.playercount = static_cast<uint8_t>(listed);
    // The list holds one move per player for each tick, so 3000 moves for 2 players make 1500
    // ticks; listed must not be 0.
    demoheader.tickcount = static_cast<int32_t>(moves.size() / static_cast<size_t>(listed));
    demomoves = moves;
    startdemoplayers();
}

bool runrecordedtick() { return rundemotick(); }

int recordedposition() { return demoposition; }

void setrecordedposition(int tick) { demoposition = tick; }

std::string worldhashline() {
    char line[HASHLINELENGTH + 1];
    formatworldhashline(line);
    return line;
}

#endif

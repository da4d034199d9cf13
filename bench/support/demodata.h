// The start every benchmark of the game's ticks shares: the generated data directory (the first
// argument, "data" by default) with its tables, palette and tile art, and the demo level with one
// player.
#pragma once

#include <unistd.h>

#include <cstdio>

#include "game/app.h"
#include "game/level.h"
#include "game/player/players.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"

// Enters the data directory and reads the tables, the palette (whose shade count a saved game is
// checked against) and the tile art; false (said on standard
// output) when there is no such directory.
inline bool opendemodata(int count, char **arguments) {
    const char *directory = count > 1 ? arguments[1] : "data";
    if (chdir(directory) != 0) {
        std::printf("no data directory %s\n", directory);
        return false;
    }
    readtablesfile();
    readpalettefile();
    loadpics("tiles000.art", 1 << 20);
    return true;
}

// Loads the demo level for a single player and spawns them; false (said on standard output) when
// the level did not load.
inline bool startdemolevel() {
    makesingleplayerlist();
    if (setuplevel("vozuzaro.map") != 0) {
        std::printf("the demo level did not load\n");
        return false;
    }
    spawnplayer(0);
    return true;
}

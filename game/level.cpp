// The level start, its steps in their fixed order.
#include "game/level.h"

#include <cstdio>
#include <cstdlib>

#include "game/player/chatline.h"
#include "game/effects/effects.h"
#include "game/player/input.h"
#include "game/interpolation.h"
#include "game/loop.h"
#include "game/net/prediction.h"
#include "game/net/synccheck.h"
#include "game/screen/messages.h"
#include "game/player/players.h"
#include "game/screen/screen.h"
#include "game/screen/statusbar.h"
#include "geometry/random.h"
#include "world/mapfile.h"
#include "world/records.h"

constexpr uint32_t LEVELRANDOMSEED = 17;
constexpr int MAPSEARCHMODE = 0;  // a loose file first, then the group files

namespace {

// Step 1: the map read, the game state a new level starts from, and the map's start for
// player 0. -1 with nothing changed when the map cannot be loaded.
int readlevel(const char *name) {
    MapStart start{};
    if (loadmapfile(name, MAPSEARCHMODE, start) != 0) return -1;
    messagelength = 0;
    typedlength = 0;
    typedtext[0] = 0;
    randomseed = LEVELRANDOMSEED;
    typingmessage = false;
    localweapon = 0;
    secondweapon = 0;
    players[0].x = start.x;
    players[0].y = start.y;
    players[0].z = start.z;
    players[0].angle = start.angle;
    players[0].sector = start.sector;
    return 0;
}

// The steps after the screen is set up.
void startlevel() {
    // 2: every player slot, the moves and the queues.
    resetplayersforlevel();
    resetprediction();
    resetsyncpositions();

    // 3-5: the effect lists from the tags, the mirrors, and the sprites set up for play.
    setupeffects();

    // 6: nothing has moved yet.
    for (int sprite = 0; sprite < SPRITELIMIT; ++sprite)
        spriteprevious[sprite] = {sprites[sprite].x, sprites[sprite].y, sprites[sprite].z};

    // 7: what the first player can reach is shown on the map from the start.
    const int first = firstplayer >= 0 && firstplayer < MAXPLAYERS ? firstplayer : 0;
    if (players[first].sector >= 0) revealmap(players[first].sector);

    // 8: the clocks, and the end of the level's own interpolated values.
    gameclock = 0;
    inputclock = 0;
    lastsampletick = 0;
    // The actors take their turns by the tick count: from every level start in the same phase,
    // the same moves give the same world, as an instant replay needs.
    worldticks = 0;
    interpolationfixedcount = interpolationcount;
}

}  // namespace

int setuplevel(const char *name) {
    if (readlevel(name) != 0) return -1;
    startlevel();
    return 0;
}

void loadlevel(const char *name) {
    if (readlevel(name) != 0) {
        shutdowngame();
        // The reason first, so that a person sees which file failed and why.
        if (mapfileproblem[0]) std::printf("%s\n", mapfileproblem);
        std::fputs("Board not found\n", stdout);
        std::exit(1);
    }
    // The screen comes second, before the players are reset and the effects built; the status
    // texts it drew show the records as they were, so they are drawn again for the new level.
    setupscreen();
    startlevel();
    drawstatuspanel(viewedplayer);
}

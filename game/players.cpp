// Storage of the player list and records, and the per-tick copies used for interpolation.
#include "game/players.h"

// Keeps the player records and the linked list of those taking part. playerorder flattens the list
// into an array, which the remember functions walk to save the values from before the tick.
PlayerRec players[MAXPLAYERS];
int16_t firstplayer = -1;
int16_t nextplayer[MAXPLAYERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int16_t playercount = 0;
int16_t localplayer = 0;
int16_t viewedplayer = 0;

int playerorder(int16_t order[MAXPLAYERS]) {
    int count = 0;
    // A link of -1 ends the walk, and the count limit stops it from overrunning order should the
    // links form a loop.
    for (int p = firstplayer; p >= 0 && p < MAXPLAYERS && count < MAXPLAYERS; p = nextplayer[p])
        order[count++] = static_cast<int16_t>(p);
    return count;
}

void rememberplayerpositions() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; ++k) {
        PlayerRec &player = players[order[k]];
        player.previousx = player.x;
        player.previousy = player.y;
        player.previousz = player.z;
        player.previousangle = player.angle;
        player.previoushorizon = player.horizon;
        player.previousmapzoom = player.mapzoom;
    }
}

void rememberplayersectors() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; ++k) players[order[k]].previoussector = players[order[k]].sector;
}

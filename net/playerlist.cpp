// The list of players.
#include "net/playerlist.h"

int16_t firstplayer = -1;
int16_t nextplayer[MAXPLAYERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int16_t playercount = 0;
int16_t localplayer = 0;

int playerorder(int16_t order[MAXPLAYERS]) {
    int count = 0;
    for (int p = firstplayer; p >= 0 && p < MAXPLAYERS && count < MAXPLAYERS; p = nextplayer[p])
        order[count++] = static_cast<int16_t>(p);
    return count;
}

bool listedplayer(int p) {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++)
        if (order[k] == p) return true;
    return false;
}

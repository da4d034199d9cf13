// The list of players.
#include "net/playerlist.h"

#include <cstring>

// Keeps the linked list of players and flattens it into listorder, through which both queries
// answer without following the links themselves.
int16_t firstplayer = -1;
int16_t nextplayer[MAXPLAYERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int16_t playercount = 0;
int16_t localplayer = 0;
PlayerOrderRec listorder = {NOTWALKED, {}, {}, {}, 0};

void walklist() {
    listorder.walkedfirst = firstplayer;
    std::memcpy(listorder.walkednext, nextplayer, sizeof nextplayer);
    std::memset(listorder.place, -1, sizeof listorder.place);
    int32_t count = 0;
    for (int p = firstplayer; p >= 0 && p < MAXPLAYERS && count < MAXPLAYERS; p = nextplayer[p]) {
        // Links that loop repeat players until count reaches MAXPLAYERS: 0 to 1 to 0 gives the
        // order 0, 1, 0, 1 and so on, while place keeps 0 and 1.
        if (listorder.place[p] < 0) listorder.place[p] = static_cast<int8_t>(count);
        listorder.order[count++] = static_cast<int16_t>(p);
    }
    listorder.count = count;
}

int playerorder(int16_t order[MAXPLAYERS]) {
    const PlayerOrderRec& walked = currentorder();
    std::memcpy(order, walked.order, sizeof walked.order);
    return walked.count;
}

bool listedplayer(int p) { return p >= 0 && p < MAXPLAYERS && currentorder().place[p] >= 0; }

// Handing the master role over.
#include "game/net/masterswitch.h"

#include <cstdio>

#include "game/loop.h"
#include "game/net/prediction.h"
#include "game/net/synccheck.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/messages.h"
#include "system/timer.h"

static MoveRec everyfieldchanged(const MoveRec& move) {
    MoveRec changed = move;
    changed.forward = static_cast<int8_t>(move.forward + 1);
    changed.strafe = static_cast<int8_t>(move.strafe + 1);
    changed.turn = static_cast<int8_t>(move.turn + 1);
    changed.buttons = static_cast<uint16_t>(move.buttons + 1);
    return changed;
}

void checkmasterswitch() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    int claimed = -1, claims = 0;
    for (int k = 0; k < count; k++) {
        if ((tickmove[order[k]].buttons & BUTTON_CLAIMMASTER) == 0) continue;
        claimed = k;
        claims++;
    }
    if (claims != 1 || claimed == 0) return;
    const int16_t master = order[claimed];
    nextplayer[order[claimed - 1]] = nextplayer[master];
    nextplayer[master] = firstplayer;
    firstplayer = master;

    lastsentmove = everyfieldchanged(localmove);
    for (int p = 0; p < MAXPLAYERS; p++) lastbroadcastmove[p] = everyfieldchanged(playermove[p]);
    inputclock = gameclock;
    lastsampletick = gameclock;
    tickcount = gameclock;
    for (int p = 0; p < MAXPLAYERS; p++) movequeuefill[p] = movequeueplay;
    resetsyncpositions();
    resetprediction();

    char text[32];
    if (localplayer == firstplayer) {
        std::snprintf(text, sizeof text, "Player 1 (Master)");
    } else {
        int place = 1;
        for (int p = firstplayer; p >= 0 && p < MAXPLAYERS && p != localplayer && place <= MAXPLAYERS; p = nextplayer[p])
            place++;
        std::snprintf(text, sizeof text, "Player %d (Slave)", place);
    }
    showmessage(text);
    messageuntil = tickcount + MASTERMESSAGETICKS;
}

// Handing the master role over.
#include "game/net/masterswitch.h"

#include <cstdio>

#include "game/loop.h"
#include "game/net/prediction.h"
#include "game/net/synccheck.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/messages.h"
#include "net/transport.h"
#include "system/timer.h"

// Hands the master role over by relinking the player list so that the claimant comes first.
// claimant finds a valid claim in one set of moves; checkmasterswitch applies it to the tick just
// run, and masterswitchqueued uses it to look ahead through the queue. After a switch the last
// sent moves are replaced by ones that differ in every field, so that a comparison with them finds
// nothing unchanged.
static MoveRec everyfieldchanged(const MoveRec& move) {
    MoveRec changed = move;
    changed.forward = static_cast<int8_t>(move.forward + 1);
    changed.strafe = static_cast<int8_t>(move.strafe + 1);
    changed.turn = static_cast<int8_t>(move.turn + 1);
    changed.buttons = static_cast<uint16_t>(move.buttons + 1);
    return changed;
}

// The place in the list of the only player claiming the master role in `moves`, or -1 when
// none or several do or the claimant is the master already.
static int claimant(const MoveRec* moves, const int16_t order[MAXPLAYERS], int count) {
    int claimed = -1, claims = 0;
    for (int k = 0; k < count; k++) {
        if ((moves[order[k]].buttons & BUTTON_CLAIMMASTER) == 0) continue;
        claimed = k;
        claims++;
    }
    return claims == 1 && claimed > 0 ? claimed : -1;
}

bool masterswitchqueued() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    // The mask keeps the count right after the fill index wraps: with a depth of 8, fill 1 and
    // play 6 give (1 - 6) & 7 = 3.
    const int32_t queued = (movequeuefill[localplayer] - movequeueplay) & (MOVEQUEUEDEPTH - 1);
    for (int32_t k = 0; k < queued; k++)
        if (claimant(movequeue[(movequeueplay + k) & (MOVEQUEUEDEPTH - 1)], order, count) >= 0) return true;
    return false;
}

void checkmasterswitch() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    const int claimed = claimant(tickmove, order, count);
    if (claimed < 0) return;
    const int16_t master = order[claimed];
    // Unlinks the claimant, then puts him in front: 0, 1, 2 with a claim by 2 becomes 2, 0, 1. His
    // old successor must be read before the next line overwrites it.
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
    deliveryhold = 0;

    char text[32];
    if (localplayer == firstplayer) {
        std::snprintf(text, sizeof text, "Player 1 (Master)");
    } else {
        int place = 1;
        // Counts along the new list, so in 2, 0, 1 player 1 is at place 3. The limit on place ends
        // the walk even if the links form a ring.
        for (int p = firstplayer; p >= 0 && p < MAXPLAYERS && p != localplayer && place <= MAXPLAYERS; p = nextplayer[p])
            place++;
        std::snprintf(text, sizeof text, "Player %d (Slave)", place);
    }
    showmessage(text);
    // tickcount was set back to gameclock above, so the time runs from the new clock.
    messageuntil = tickcount + MASTERMESSAGETICKS;
}

// The move records of the game and the per-player move queues.
#include "game/player/moves.h"

#include "game/loop.h"
#include "system/timer.h"

MoveRec localmove;
MoveRec lastsentmove;
MoveRec secondlocalmove;
MoveRec playermove[MAXPLAYERS];
MoveRec tickmove[MAXPLAYERS];
MoveRec lastbroadcastmove[MAXPLAYERS];
MoveRec movequeue[MOVEQUEUEDEPTH][MAXPLAYERS];
int32_t movequeuefill[MAXPLAYERS];
int32_t movequeueplay;

namespace {

// Queue positions come from the network and saved state as well; keep any value inside the ring.
int32_t ringposition(int32_t position) { return position & (MOVEQUEUEDEPTH - 1); }
static_assert((MOVEQUEUEDEPTH & (MOVEQUEUEDEPTH - 1)) == 0);

}  // namespace

void queueplayermoves() {
    lastsampletick = tickcount;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; ++k) {
        const int p = order[k];
        movequeue[ringposition(movequeuefill[p])][p] = playermove[p];
        movequeuefill[p] = ringposition(movequeuefill[p] + 1);
    }
}

void takeplayermoves() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    const int32_t position = ringposition(movequeueplay);
    for (int k = 0; k < count; ++k) tickmove[order[k]] = movequeue[position][order[k]];
    movequeueplay = ringposition(movequeueplay + 1);
}

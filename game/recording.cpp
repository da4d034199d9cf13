// The recording of the ticks' moves.
#include "game/recording.h"

// Records the moves of each tick so that a replay can feed them back.
MoveRec recordedmoves[RECORDINGLIMIT][RECORDEDPLAYERS];
int32_t recordedcount = 0;
int32_t recordingon = 1;

void recordtickmoves() {
    if (playercount > RECORDEDPLAYERS || recordingon == 0) return;
    if (recordedcount < 0 || recordedcount >= RECORDINGLIMIT) recordedcount = RECORDINGLIMIT - 1;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    // k is the place in the player list, not the player number; replay uses the same order.
    for (int k = 0; k < count && k < RECORDEDPLAYERS; ++k) recordedmoves[recordedcount][k] = tickmove[order[k]];
    if (recordedcount < RECORDINGLIMIT - 1) ++recordedcount;
}

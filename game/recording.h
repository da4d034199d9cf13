// The move recording that instant replay plays back: the first two players' moves, one pair per tick.
#pragma once

#include <cstdint>

#include "game/player/moves.h"

constexpr int RECORDINGLIMIT = 16384;  // ticks; the count stops at RECORDINGLIMIT - 1
constexpr int RECORDEDPLAYERS = 2;     // moves kept per tick

extern MoveRec recordedmoves[RECORDINGLIMIT][RECORDEDPLAYERS];  // [tick][k-th player of the list]
extern int32_t recordedcount;  // ticks recorded, 0 .. RECORDINGLIMIT - 1
extern int32_t recordingon;    // 1 records (the start value); replay sets it to 0

// With at most two players and recording on, stores each listed player's tickmove at
// recordedmoves[recordedcount] and counts the tick; once full, the last pair is overwritten.
void recordtickmoves();

// The local player's predicted movement and its check.
#include "game/net/prediction.h"

#include "game/player/moves.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "world/records.h"

// Runs the local player's queued moves ahead of the ticks on a scratch copy of his record and
// keeps the resulting places by move number. After a tick, checkprediction compares the place
// stored for that move with the real player; a mismatch copies the player back and replays the
// moves still queued. The count is both the next queue position to read and the next history slot
// to write.
PredictionRec prediction;

static PredictedPlaceRec place(const PredictionRec& state) {
    return {state.x, state.y, state.z, state.angle, state.horizon};
}

bool predictionactive() { return localplayer != firstplayer && localplayer >= 0 && localplayer < MAXPLAYERS; }

void resetprediction() {
    const int p = localplayer >= 0 && localplayer < MAXPLAYERS ? localplayer : 0;
    const PlayerRec& player = players[p];
    prediction.x = player.x;
    prediction.y = player.y;
    prediction.z = player.z;
    prediction.sector = player.sector;
    prediction.angle = player.angle;
    prediction.horizon = player.horizon;
    prediction.verticalvelocity = player.verticalvelocity;
    // With previous equal to the current place, drawing between ticks does not blend from a place
    // before the reset.
    prediction.previous = place(prediction);
    prediction.count = movequeueplay & (PREDICTIONHISTORY - 1);
}

void predictmove() {
    if (localplayer < 0 || localplayer >= MAXPLAYERS) return;
    const MoveRec& move = movequeue[prediction.count & (MOVEQUEUEDEPTH - 1)][localplayer];
    prediction.previous = place(prediction);
    // The move runs on a copy, so players[localplayer] is not written here; fields not copied back
    // below are discarded.
    PlayerRec state = players[localplayer];
    state.x = prediction.x;
    state.y = prediction.y;
    state.z = prediction.z;
    state.sector = prediction.sector;
    state.angle = prediction.angle;
    state.horizon = prediction.horizon;
    state.verticalvelocity = prediction.verticalvelocity;
    // The player's own sprite stands where the ticks left him, not in the predicted body's way.
    const int sprite = state.sprite;
    const bool hassprite = sprite >= 0 && sprite < SPRITELIMIT;
    const int16_t flags = hassprite ? sprites[sprite].flags : 0;
    if (hassprite) sprites[sprite].flags = static_cast<int16_t>(flags & ~(SPRITE_BLOCKING | SPRITE_HITTABLE));
    predictplayermove(state, move);
    if (hassprite) sprites[sprite].flags = flags;
    prediction.x = state.x;
    prediction.y = state.y;
    prediction.z = state.z;
    prediction.sector = state.sector;
    prediction.angle = state.angle;
    prediction.horizon = state.horizon;
    prediction.verticalvelocity = state.verticalvelocity;
    prediction.history[prediction.count & (PREDICTIONHISTORY - 1)] = place(prediction);
    prediction.count = (prediction.count + 1) & (PREDICTIONHISTORY - 1);
}

void predictqueuedmoves() {
    if (!predictionactive()) return;
    // Both counters wrap, so the test is for inequality: from count 254 to fill 2, moves 254, 255,
    // 0 and 1 are predicted.
    for (int k = 0; k < PREDICTIONHISTORY && prediction.count != (movequeuefill[localplayer] & (PREDICTIONHISTORY - 1)); k++)
        predictmove();
}

void checkprediction() {
    if (!predictionactive()) return;
    const PlayerRec& player = players[localplayer];
    // Taking the tick's moves has already advanced movequeueplay, hence the minus one; at 0 the
    // mask turns -1 into slot 255.
    const PredictedPlaceRec& guess = prediction.history[(movequeueplay - 1) & (PREDICTIONHISTORY - 1)];
    if (guess.x == player.x && guess.y == player.y && guess.z == player.z && guess.horizon == player.horizon &&
        guess.angle == player.angle)
        return;
    resetprediction();
    predictqueuedmoves();
}

void carryprediction(int32_t dx, int32_t dy) {
    if (!predictionactive()) return;
    prediction.x += dx;
    prediction.y += dy;
}

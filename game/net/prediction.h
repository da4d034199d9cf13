// The local player's predicted movement on a slave, so that his view answers his controls
// before the master's moves come back, and its check against the ticks actually run.
#pragma once

#include <cstdint>

constexpr int PREDICTIONHISTORY = 256;  // entries, indexed by move number modulo this

struct PredictedPlaceRec {
    int32_t x, y, z;
    int16_t angle;
    int32_t horizon;
};

struct PredictionRec {
    int32_t x, y, z;
    int16_t sector;
    int16_t angle;
    int32_t horizon;
    int32_t verticalvelocity;
    PredictedPlaceRec previous;  // before the last predicted move, for drawing between ticks
    int32_t count;               // moves predicted, modulo PREDICTIONHISTORY
    PredictedPlaceRec history[PREDICTIONHISTORY];
};

extern PredictionRec prediction;

// Whether the local player's view is predicted: he is not the first player of the list.
bool predictionactive();
// The predicted state becomes the local player's (level start, a wrong prediction), with the
// count at the next move to run.
void resetprediction();
// Predicts the local player's next queued move.
void predictmove();
// Predicts every queued move not yet predicted.
void predictqueuedmoves();
// End of a tick: a prediction that differs from the tick just run starts again from the player.
void checkprediction();
// A platform or train carried the local player by (dx, dy): the prediction moves with him.
void carryprediction(int32_t dx, int32_t dy);

// Mirrors: the camera reflected in a wall, and the mirrored picture flipped into place.
#pragma once

#include <cstdint>

extern bool mirrorpending;               // setupmirrorview ran; the next scene consumes it
extern int32_t mirrorleft, mirrorright;  // view columns of the mirror, written by the scene
extern int32_t mirrortop, mirrorbottom;  // view rows of the mirror

// Reflects the camera (x, y, angle) in the wall's line; nothing for a wall of zero length.
void setupmirrorview(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t wall,
                     int16_t sector, int32_t& outx, int32_t& outy, int16_t& outangle);
// Flips the columns of the mirror drawn by the last scene left to right.
void finishmirrorview();

// Moving a sprite while keeping its sector list right.
#pragma once

#include <cstdint>

// Puts the sprite at (x, y, z) and finds its sector starting from its current one; when the
// sector changes the sprite moves to that sector's list. -1 when no sector holds the point:
// the new position is kept, while the sector and the lists stay as they were.
int setspriteposition(int sprite, int32_t x, int32_t y, int32_t z);

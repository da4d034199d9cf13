// Tiles drawn this frame and tile animation at the scene's clock.
#pragma once

#include <cstdint>

#include "world/tiles.h"

extern uint8_t tilesdrawn[(TILELIMIT + 7) >> 3];  // bit per tile drawn since the art was indexed

// Animation offset of the tile at drawclock: the tile drawn is tile + offset.
int32_t tileanimoffset(int32_t tile);
// Records the tile as drawn and, unless its lock is permanent, marks it recently used (199).
void marktileused(int32_t tile);
// A tile number from the world made safe to index: outside 0..TILELIMIT - 1 becomes 0.
inline int32_t validtile(int32_t tile) { return tile >= 0 && tile < TILELIMIT ? tile : 0; }

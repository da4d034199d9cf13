// Sky: a cylindrical backdrop drawn like a wall at infinite distance, in pieces of one tile.
#pragma once

#include <cstdint>

constexpr int SKYPIECELIMIT = 256;  // entries of skytileoffsets: at most 2^8 pieces

// Set by the game and kept in saved games.
extern int8_t skytype;      // 0 linear column angles, 1 true column angles, 2 also scaled by their cosine
extern int16_t skytilebits;  // the backdrop is 2^skytilebits pieces wide
extern int16_t skytileoffsets[SKYPIECELIMIT];  // tile number offset of each piece from the plane's tile
extern int32_t skyyoffset;   // vertical offset of the backdrop

// The sky of the run's sector over the run's columns, ceiling (which 0) or floor (which 1),
// except behind walls whose other sector continues the same sky.
void drawsky(int which, int32_t run);

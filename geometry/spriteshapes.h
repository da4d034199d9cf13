// The shapes sprites present to collision: upright heights, wall-aligned segments and
// floor-aligned quadrilaterals.
#pragma once

#include <cstdint>

// Sine of any angle from the 2048-entry table (14-bit fraction).
int32_t sineat(int32_t angle);

// The alignment kinds collision knows; voxel sprites (kind 3) do not block.
constexpr int ALIGN_UPRIGHT = 0;
constexpr int ALIGN_WALL = 1;
constexpr int ALIGN_FLOOR = 2;
int spritealignment(int sprite);

// Width and height of the sprite's tile, 0 for a tile number outside the art.
int32_t spritetilewidth(int sprite);
int32_t spritetileheight(int sprite);

// z of the bottom of an upright or wall-aligned sprite (centring and the tile's y centre
// offset applied) and its height in world units.
int32_t spritebottom(int sprite);
int32_t spriteheight(int sprite);

// The segment a wall-aligned sprite stands on.
void wallspritesegment(int sprite, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2);

// The four corners of a floor-aligned sprite, in order around it.
struct CornerRec {
    int32_t x, y;
};
void floorspritecorners(int sprite, CornerRec corners[4]);

// The shapes sprites present to collision: upright heights, wall-aligned segments and
// floor-aligned quadrilaterals.
#pragma once

#include <cstdint>

#include "world/records.h"
#include "world/tiles.h"

// Sine of any angle from the 2048-entry table (14-bit fraction).
int32_t sineat(int32_t angle);

// The alignment kinds collision knows; voxel sprites (kind 3) do not block.
constexpr int ALIGN_UPRIGHT = 0;
constexpr int ALIGN_WALL = 1;
constexpr int ALIGN_FLOOR = 2;
// These are asked for every sprite near every move, so they are inline.
inline int spritealignment(int sprite) { return (sprites[sprite].flags & SPRITE_KINDMASK) >> 4; }

inline bool tileinart(int tile) { return tile >= 0 && tile < TILELIMIT; }

// Width and height of the sprite's tile, 0 for a tile number outside the art.
inline int32_t spritetilewidth(int sprite) {
    const int tile = sprites[sprite].tile;
    return tileinart(tile) ? tilewidth[tile] : 0;
}
inline int32_t spritetileheight(int sprite) {
    const int tile = sprites[sprite].tile;
    return tileinart(tile) ? tileheight[tile] : 0;
}

// z of the bottom of an upright or wall-aligned sprite (centring and the tile's y centre
// offset applied) and its height in world units.
inline int32_t spriteheight(int sprite) { return sprites[sprite].scaley * spritetileheight(sprite) * 4; }
inline int32_t spritebottom(int sprite) {
    const SpriteRec &body = sprites[sprite];
    int32_t bottom = body.z;
    if (body.flags & SPRITE_CENTRED) bottom += spriteheight(sprite) / 2;
    return bottom - body.scaley * (tileinart(body.tile) ? tilecentrey(tileattrib[body.tile]) : 0) * 4;
}

// The segment a wall-aligned sprite stands on.
void wallspritesegment(int sprite, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2);

// The four corners of a floor-aligned sprite, in order around it.
struct CornerRec {
    int32_t x, y;
};
void floorspritecorners(int sprite, CornerRec corners[4]);

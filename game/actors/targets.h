// What actors aim at: the nearest player, sight between sprites and players, and owners.
#pragma once

#include <cstdint>

// The sprite's eye for sight tests: 128 x its tile's height above its z.
int32_t spriteeye(int sprite);

// The listed player nearest to (x, y) by |dx| + |dy|, the first of equals; -1 with no players.
int nearestplayer(int32_t x, int32_t y);

// Whether the sprite's eye sees player p's eye.
bool seesplayer(int sprite, int p);

// Whether the sprite's eye sees the other sprite's eye.
bool seessprite(int sprite, int other);

// The player an `ownerid` names (player + 4096), or -1 when it names no player of the list.
int ownerplayer(int16_t ownerid);

// The sprite an `ownerid` names (a sprite number in use), or -1.
int ownersprite(int16_t ownerid);

// The player whose sprite `sprite` is, or -1.
int playerofsprite(int sprite);

// Whether the sprite number names a sprite in use.
bool spriteinuse(int sprite);

// The width and height of a tile, 0 for a number outside the tiles.
int32_t tilewidthof(int tile);
int32_t tileheightof(int tile);

// A sum of squares taken in 64 bits, held to the square root's 32-bit range, so that far-apart
// points cannot wrap round to look near.
uint32_t heldsquares(int64_t sum);

// The horizontal distance intsqrt(dx * dx + dy * dy) with the squares in 64 bits.
int32_t flatdistance(int32_t dx, int32_t dy);

// Moving an actor's sprite through the world with the sliding move and its vertical range.
#pragma once

#include <cstdint>

// The ceiling and floor around the sprite that moveactorsprite last moved (its vertical
// range), with what was found there (0x4000 + sector or 0xC000 + sprite).
extern int32_t actorceilingz;
extern int32_t actorceilinghit;
extern int32_t actorfloorz;
extern int32_t actorfloorhit;

// Moves the sprite by (dx, dy) (1/16384 units, as the sliding move takes them) with a wall
// distance of 4 x its clip radius, measured at the middle of its body (its z raised by half its
// height unless it is centred), then by dz where that stays below the ceiling (exclusive) and
// above the floor (inclusive) of its vertical range, taken with the sprite itself not blocking.
// Returns the sliding move's hit (0, 0x8000 + wall, 0xC000 + sprite, sign-extended), or
// 0x4000 + sector when only the vertical move was refused; -1 when the move would leave every
// sector, and the sprite then stays where it was.
int32_t moveactorsprite(int sprite, int32_t dx, int32_t dy, int32_t dz, int32_t ceilingclearance,
                        int32_t floorclearance, uint32_t clipmask);

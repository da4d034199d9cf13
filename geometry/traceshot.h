// The shot trace: the first ceiling, floor, wall or sprite a 3D ray meets.
#pragma once

#include <cstdint>

// What a shot met: the sector it was in, the wall or the sprite it struck (at most one of
// them, -1 otherwise) and the point.
struct ShotHitRec {
    int16_t hitsector;
    int16_t hitwall;
    int16_t hitsprite;
    int32_t hitx, hity, hitz;
};

constexpr uint32_t SHOTCLIPMASK = 0x01000040;  // the game's shots: wall bit 6, sprite bit 8

// Follows the ray from (x, y, z) in `sector` along (vx, vy, vz) through portals that are open
// at the crossing height. Nothing farther than the point (0x1FFFFFFF, 0x1FFFFFFF) is reported
// (Manhattan length from the start); when nothing is met the hit keeps that point with all
// three indices -1. The low half of `clipmask` names wall flags that stop the shot even at a
// portal, the high half the sprite flags that make a sprite hittable. -1 for a sector that is
// not in use, otherwise 0.
int traceshot(int32_t x, int32_t y, int32_t z, int sector, int32_t vx, int32_t vy, int32_t vz,
              ShotHitRec &hit, uint32_t clipmask);

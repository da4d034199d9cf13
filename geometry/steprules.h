// When a portal stops a body: a step too high to climb or a ceiling too low to pass.
#pragma once

#include <cstdint>

#include "geometry/heights.h"
#include "world/records.h"

constexpr int32_t STEPHEIGHT = 256;  // rises and drops of up to this much never block

// Whether the portal `wall` of `sector` blocks a body at height z, judged at (px, py): the
// other floor more than STEPHEIGHT higher and not sky while z is below its top less
// `footroom`, or the other ceiling more than STEPHEIGHT lower and not sky while z is above
// its underside plus `headroom`. Inline: every move asks it of the portals near it.
inline bool portalblocksbody(int sector, int wall, int32_t px, int32_t py, int32_t z, int32_t headroom,
                             int32_t footroom) {
    const int other = walls[wall].othersector;
    const int32_t floorz = floorheightat(sector, px, py);
    const int32_t otherfloorz = floorheightat(other, px, py);
    if (otherfloorz < floorz - STEPHEIGHT && !(sectors[other].floorflags & PLANE_SKY) &&
        z >= otherfloorz - footroom + 1)
        return true;
    const int32_t ceilingz = ceilingheightat(sector, px, py);
    const int32_t otherceilingz = ceilingheightat(other, px, py);
    return otherceilingz > ceilingz + STEPHEIGHT && !(sectors[other].ceilingflags & PLANE_SKY) &&
           otherceilingz + headroom - 1 >= z;
}

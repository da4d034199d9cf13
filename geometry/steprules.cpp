// The step and ceiling rules shared by the sliding move and the push-out.
#include "geometry/steprules.h"

#include "geometry/heights.h"
#include "world/records.h"

// Tests a portal at one point: z grows downward, so a smaller floor z is a step up and a larger
// ceiling z a lower ceiling. Sky planes never block.
bool portalblocksbody(int sector, int wall, int32_t px, int32_t py, int32_t z, int32_t headroom,
                      int32_t footroom) {
    const int other = walls[wall].othersector;
    const int32_t floorz = floorheightat(sector, px, py);
    const int32_t otherfloorz = floorheightat(other, px, py);
    // With footroom 200 and the other floor at 1000, z 800 passes and 801 blocks.
    if (otherfloorz < floorz - STEPHEIGHT && !(sectors[other].floorflags & PLANE_SKY) &&
        z >= otherfloorz - footroom + 1)
        return true;
    const int32_t ceilingz = ceilingheightat(sector, px, py);
    const int32_t otherceilingz = ceilingheightat(other, px, py);
    return otherceilingz > ceilingz + STEPHEIGHT && !(sectors[other].ceilingflags & PLANE_SKY) &&
           otherceilingz + headroom - 1 >= z;
}

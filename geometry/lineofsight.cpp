// Line of sight through portals.
#include "geometry/lineofsight.h"

#include "geometry/cliplines.h"
#include "geometry/heights.h"
#include "world/records.h"

namespace {

// Whether z lies strictly between the sector's ceiling and floor at (x, y).
bool openat(int sector, int32_t x, int32_t y, int32_t z) {
    int32_t ceilingz, floorz;
    sectorheightsat(sector, x, y, ceilingz, floorz);
    return ceilingz < z && z < floorz;
}

}  // namespace

// Walks outward from sector1: each portal the segment crosses appends its far sector to
// clipsectors, which the outer loop is still reading, so the walk ends when no crossed portal
// leads further.
int lineofsight(int32_t x1, int32_t y1, int32_t z1, int sector1, int32_t x2, int32_t y2, int32_t z2,
                int sector2) {
    // Without horizontal extent `across` would be 0 for every wall, so only the sector numbers
    // decide; z1 and z2 play no part.
    if (x1 == x2 && y1 == y2) return sector1 == sector2 ? 1 : 0;
    if (sector1 < 0 || sector1 >= sectortotal) return 0;
    // The products are 32-bit and wrap, as on every machine of a network game.
    const int32_t vx = x2 - x1, vy = y2 - y1;
    const int32_t vz = z2 - z1;
    startclipping(sector1);
    for (int k = 0; k < clipsectorcount; k++) {
        const int sector = clipsectors[k];
        const SectorRec &room = sectors[sector];
        const int end = room.firstwall + room.wallcount;
        for (int w = room.firstwall; w < end; w++) {
            const WallRec &wall = walls[w];
            const WallRec &next = walls[wall.nextpoint];
            const int32_t ex = wall.x - next.x, ey = wall.y - next.y;
            const int32_t px = wall.x - x1, py = wall.y - y1;
            const int32_t across = ex * vy - ey * vx;
            // Parallel walls give 0 and walls crossed from their other side a negative value;
            // neither stops the segment.
            if (across <= 0) continue;
            // One unsigned comparison tests 0 <= value < across.
            const int32_t a = px * vy - py * vx;
            // a / across is the crossing's place along the wall, b / across along the segment.
            // From (0, 0) to (20, 0), a wall from (10, -5) to (10, 15) gives across 400, a 100, b
            // 200: halfway, at x = 10.
            const int32_t b = py * ex - ey * px;
            if (static_cast<uint32_t>(a) >= static_cast<uint32_t>(across)) continue;
            if (static_cast<uint32_t>(b) >= static_cast<uint32_t>(across)) continue;
            const int other = wall.othersector;
            if (other < 0 || (wall.flags & WALL_BLOCKINGPORTAL)) return 0;
            const int64_t f = (static_cast<int64_t>(b) << 24) / across;
            const auto ix = static_cast<int32_t>(x1 + ((vx * f) >> 24));
            const auto iy = static_cast<int32_t>(y1 + ((vy * f) >> 24));
            const auto iz = static_cast<int32_t>(z1 + ((vz * f) >> 24));
            // Both sides are tested because either sector's floor or ceiling may close the
            // opening; merely touching a plane blocks too.
            if (!openat(sector, ix, iy, iz) || !openat(other, ix, iy, iz)) return 0;
            addclipsector(other);
        }
    }
    // Heights were tested at crossings only, so z2 is not compared with sector2's planes at the
    // end point.
    return isclipsector(sector2) ? 1 : 0;
}

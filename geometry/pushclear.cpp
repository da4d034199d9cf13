// The push-out: passes over the nearby walls until none of them overlaps the body.
#include "geometry/pushclear.h"

#include "geometry/angles.h"
#include "geometry/cliplines.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteshapes.h"
#include "geometry/steprules.h"
#include "world/records.h"

constexpr int PUSHSTEPS = 16;  // 8-unit steps of one push at most

namespace {

// The point of the wall nearest to (x, y).
void nearestonwall(const WallRec &w, const WallRec &p, int32_t x, int32_t y, int32_t &nx,
                   int32_t &ny) {
    const int32_t dx = p.x - w.x;
    const int32_t dy = p.y - w.y;
    const int32_t t = (y - w.y) * dy + (x - w.x) * dx;
    const int32_t lengthsquared = dx * dx + dy * dy;
    int64_t f = int64_t{1} << 30;
    // A wall without length has t = 0 and takes this branch, which keeps the division below from
    // dividing by zero.
    if (t <= 0)
        f = 0;
    else if (t < lengthsquared)
        f = (static_cast<int64_t>(t) << 30) / lengthsquared;
    // f is a fraction of 2^30. For a wall from (0, 0) to (100, 0) and the point (25, 30), t is
    // 2500 of 10000, f is 2^28 and nx is 25.
    nx = w.x + static_cast<int32_t>((dx * f) >> 30);
    ny = w.y + static_cast<int32_t>((dy * f) >> 30);
}

}  // namespace

int pushclear(int32_t &x, int32_t &y, int32_t z, int16_t &sector, int32_t bodyradius,
              int32_t headroom, int32_t footroom, uint32_t clipmask) {
    if (sector < 0 || sector >= sectortotal) return -1;
    const int32_t touch = bodyradius - 4;
    int budget = PUSHLIMIT;
    bool forward = true;
    bool pushed = true;
    while (pushed) {
        pushed = false;
        // A push may have carried the body out of every sector.
        if (sector < 0) return -1;
        // Each pass gathers afresh from the current sector, since the last pass may have moved the
        // body into another one.
        startclipping(sector);
        for (int k = 0; k < clipsectorcount; ++k) {
            const int room = clipsectors[k];
            const int first = sectors[room].firstwall;
            const int count = sectors[room].wallcount;
            for (int n = 0; n < count; ++n) {
                const int wall = forward ? first + n : first + count - 1 - n;
                const WallRec &w = walls[wall];
                const WallRec &p = walls[w.nextpoint];
                // Only a result of 1 starts a push, while the stepping below goes on until the
                // result is 0.
                if (boxtouchesline(x, y, w.x, w.y, p.x, p.y, touch) != 1) continue;
                // A wall without a neighbour always pushes, so portalblocksbody and addclipsector
                // below only get walls with a sector behind them.
                bool pushes = w.othersector < 0 || (w.flags & clipmask & 0xFFFF) != 0;
                if (!pushes) {
                    int32_t nx, ny;
                    nearestonwall(w, p, x, y, nx, ny);
                    pushes = portalblocksbody(room, wall, nx, ny, z, headroom, footroom);
                }
                if (!pushes) {
                    addclipsector(w.othersector);
                    continue;
                }
                const int32_t angle = vectorangle(p.x - w.x, p.y - w.y);
                // The angle plus a half and a quarter turn gives the wall's normal, scaled to 8
                // units: a wall running towards +x steps the body by (0, 8).
                const int32_t stepx = sineat(angle + 1024) >> 11;
                const int32_t stepy = sineat(angle + 512) >> 11;
                for (int step = 0; step < PUSHSTEPS; ++step) {
                    x += stepx;
                    y += stepy;
                    if (boxtouchesline(x, y, w.x, w.y, p.x, p.y, touch) == 0) break;
                }
                // The budget counts pushes over all passes, not steps. This return leaves x and y
                // moved but skips locatesector, so `sector` may no longer hold the point.
                if (--budget == 0) return -1;
                pushed = true;
                // The rest of this pass still walks the sectors already gathered; a sector of -1
                // is noticed only when the next pass begins.
                locatesector(x, y, sector);
            }
        }
        forward = !forward;
    }
    // Reached only after a whole pass without a push, so every wall gathered was tested against
    // the final position.
    return 0;
}

// Sector scan: gathering sectors and choosing the closest run.
#include "render/classic/scan.h"

#include <algorithm>
#include <cstring>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/camera.h"
#include "render/classic/frame.h"
#include "render/classic/mirror.h"
#include "render/classic/order.h"
#include "render/classic/projection.h"
#include "render/classic/renderstats.h"
#include "render/classic/runs.h"
#include "render/classic/scene.h"
#include "render/polygon/traversal.h"
#include "system/frame.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

int32_t camerafromlat(int64_t dx, int64_t dy) { return static_cast<int32_t>((dy * camcos - dx * camsin) >> 6); }

int32_t camerafromdepth(int64_t dx, int64_t dy) {
    return static_cast<int32_t>((dx * camcosrange + dy * camsinrange) >> 6);
}

void gathersprites(int32_t sector) {
    int32_t budget = SPRITELIMIT;
    for (int32_t i = sectorfirstsprite[sector]; i >= 0 && i < SPRITELIMIT && budget-- > 0;
         i = sectornextsprite[i]) {
        if (scenespritecount >= SCENESPRITELIMIT) return;
        const SpriteRec& sprite = sprites[i];
        if ((sprite.flags & SPRITE_INVISIBLE) != 0 || sprite.scalex == 0 || sprite.scaley == 0) continue;
        const bool flat = (sprite.flags & (SPRITE_KIND_WALL | SPRITE_KIND_FLOOR)) != 0;
        if (!flat && (sprite.y - camy) * camsin + (sprite.x - camx) * camcos <= 0) continue;
        scenesprites[scenespritecount] = sprite;
        scenesprites[scenespritecount].ownerid = static_cast<int16_t>(i);
        scenespritecount++;
    }
}

// The camera is within about 5.66 units of the line through p1 and p2 (relative to it).
bool nearline(int64_t p1x, int64_t p1y, int64_t p2x, int64_t p2y) {
    const int64_t c = p2y * p1x - p2x * p1y;
    if (c <= -262144 || c >= 262144) return false;
    const int64_t dx = p2x - p1x, dy = p2y - p1y;
    return ((c * c) >> 5) <= dx * dx + dy * dy;
}

// Clips the wall from (l1, d1) to (l2, d2) to the view pyramid and records it as a scan.
void recordwall(int32_t sector, int32_t wall, int32_t l1, int32_t d1, int32_t l2, int32_t d2) {
    if (d1 < 256 && d2 < 256) return;
    if (int64_t{l1} * d2 - int64_t{l2} * d1 >= 0) return;
    if (scancount >= SPRITESCANSLOT) return;  // the last slot belongs to the masked pass
    ScanEnds ends{};
    if (!clipscanends(l1, d1, l2, d2, ends)) return;
    const int32_t s = scancount++;
    scansector[s] = static_cast<int16_t>(sector);
    scanwall[s] = static_cast<int16_t>(wall);
    storescan(s, ends, l1, d1, l2, d2);
    scannext[s] = static_cast<int16_t>(s + 1);
}

// A run goes on while the columns keep increasing.
bool columnsincrease(int32_t s, int32_t t) { return leftcol[t] > rightcol[s]; }

void gatherwalls(int32_t sector, int32_t* stack, int32_t& stacksize) {
    const SectorRec& rec = sectors[sector];
    const int32_t firstscan = scancount;
    int32_t loopstart = scancount;
    int32_t l1 = 0, d1 = 0, l2 = 0, d2 = 0;
    const int32_t lastwall = rec.firstwall + rec.wallcount - 1;
    for (int32_t w = rec.firstwall; w <= lastwall; w++) {
        const WallRec& wall = walls[w];
        const WallRec& next = walls[wall.nextpoint];
        const int64_t p1x = int64_t{wall.x} - camx, p1y = int64_t{wall.y} - camy;
        const int64_t p2x = int64_t{next.x} - camx, p2y = int64_t{next.y} - camy;
        if (wall.othersector >= 0 && wall.othersector < sectortotal &&
            (wall.flags & WALL_BLOCKINGPORTAL) == 0 && !sectorvisited(wall.othersector) &&
            stacksize < PORTALSTACKLIMIT && nearline(p1x, p1y, p2x, p2y)) {
            stack[stacksize++] = wall.othersector;
        }
        if (w == rec.firstwall || walls[w - 1].nextpoint != w) {
            l1 = camerafromlat(p1x, p1y);
            d1 = camerafromdepth(p1x, p1y);
        } else {
            l1 = l2;
            d1 = d2;
        }
        l2 = camerafromlat(p2x, p2y);
        d2 = camerafromdepth(p2x, p2y);
        recordwall(sector, w, l1, d1, l2, d2);
        // A loop ends where the next point goes back (or the sector's walls end): its last scan
        // links to its first, so a run may continue across the loop's closing point.
        if (wall.nextpoint < w || w == lastwall) {
            if (scancount > loopstart) scannext[scancount - 1] = static_cast<int16_t>(loopstart);
            loopstart = scancount;
        }
    }
    splitruns(firstscan, columnsincrease);
}

}  // namespace

bool clipscanends(int32_t l1, int32_t d1, int32_t l2, int32_t d2, ScanEnds& ends) {
    ends = ScanEnds{};
    if (l1 < -d1) {
        if (l2 < -d2) return false;
        const int64_t t = int64_t{d1} - d2 + l1 - l2;
        if (t == 0) return false;
        // The depth where the wall meets the view's edge, in 64 bits: the 32-bit product wraps
        // for walls thousands of units long near 2^30 and gives a depth on the wrong side.
        ends.leftdepth = static_cast<int32_t>(d1 + (int64_t{d2} - d1) * (int64_t{d1} + l1) / t);
    } else if (l1 <= d1 && d1 != 0) {
        // 64-bit: with the camera far from a long wall l1 x halfviewwidth passes 2^31, and a
        // wrapped column would drop or smear the wall across the frame.
        const int64_t column = int64_t{l1} * halfviewwidth / d1 + halfviewwidth + (l1 >= 0 ? 1 : 0);
        ends.left = static_cast<int32_t>(column > viewwidth - 1 ? viewwidth - 1 : column);
        ends.leftdepth = d1;
    } else {
        return false;
    }
    if (ends.leftdepth < 256) return false;
    if (d2 < l2) {
        if (l1 > d1) return false;
        const int64_t t = int64_t{d1} - l1 - d2 + l2;
        if (t == 0) return false;
        ends.right = viewwidth - 1;
        ends.rightdepth = static_cast<int32_t>(d1 + (int64_t{d2} - d1) * (int64_t{d1} - l1) / t);
    } else if (l2 >= -d2 && d2 != 0) {
        const int64_t column = int64_t{l2} * halfviewwidth / d2 - 1 + halfviewwidth + (l2 >= 0 ? 1 : 0);
        ends.right = static_cast<int32_t>(column > viewwidth - 1 ? viewwidth - 1 : column);
        ends.rightdepth = d2;
    } else {
        return false;
    }
    return ends.rightdepth >= 256 && ends.left >= 0 && ends.left <= ends.right;
}

void storescan(int32_t s, const ScanEnds& ends, int32_t l1, int32_t d1, int32_t l2, int32_t d2) {
    leftcol[s] = ends.left;
    rightcol[s] = ends.right;
    leftdepth[s] = ends.leftdepth;
    rightdepth[s] = ends.rightdepth;
    lat1[s] = l1;
    depth1[s] = d1;
    lat2[s] = l2;
    depth2[s] = d2;
}

void gathersector(int32_t sector) {
    if (sector < 0 || sector >= sectortotal) return;
    int32_t stack[PORTALSTACKLIMIT];
    int32_t stacksize = 0;
    stack[stacksize++] = sector;
    while (stacksize > 0) {
        const int32_t s = stack[--stacksize];
        if (sectorvisited(s)) continue;
        renderstats.sectors++;
        gathersprites(s);
        visitedsectors[s >> 3] |= static_cast<uint8_t>(1 << (s & 7));
        gatherwalls(s, stack, stacksize);
    }
}

namespace {

void closeoutside(int32_t left, int32_t right) {
    for (int32_t x = 0; x < viewwidth; x++) {
        if (x >= left && x <= right) continue;
        if (opentop[x] <= openbottom[x]) opencolumns--;
        opentop[x] = 1;
        openbottom[x] = 0;
    }
}

// The mirror's edge rows are interpolated across the portal from its other end than in the
// view that shows the mirror, so after the flip they lie one column's step (and a row of
// rounding) off the edges there, and along a slanted edge pixels of the mirror would stay
// unwritten. Each open column of the mirror is opened to its neighbours' rows and one row
// more; what this draws beyond the mirror's edges is covered again by the view in front.
void widenmirroropening() {
    int16_t lefttop = 1, leftbottom = 0;  // column x - 1 as it was, closed at first
    for (int32_t x = mirrorleft; x <= mirrorright; x++) {
        const int16_t owntop = opentop[x], ownbottom = openbottom[x];
        if (owntop <= ownbottom) {
            int32_t top = owntop, bottom = ownbottom;
            if (lefttop <= leftbottom) {
                top = std::min<int32_t>(top, lefttop);
                bottom = std::max<int32_t>(bottom, leftbottom);
            }
            if (x < mirrorright && opentop[x + 1] <= openbottom[x + 1]) {
                top = std::min<int32_t>(top, opentop[x + 1]);
                bottom = std::max<int32_t>(bottom, openbottom[x + 1]);
            }
            opentop[x] = static_cast<int16_t>(std::max(top - 1, screencliptop[viewleft + x] - viewtop));
            openbottom[x] = static_cast<int16_t>(std::min(bottom + 1, screenclipbottom[viewleft + x] - viewtop));
        }
        lefttop = owntop;
        leftbottom = ownbottom;
    }
}

// Draws the mirror's own portal first and keeps only the columns it covers.
void startmirror() {
    mirrorpending = false;
    mirrorleft = viewwidth - 1;
    mirrorright = 0;
    for (int32_t s = 0; s < scancount; s++) {
        if (walls[scanwall[s]].othersector < 0) continue;
        if (leftcol[s] < mirrorleft) mirrorleft = leftcol[s];
        if (rightcol[s] > mirrorright) mirrorright = rightcol[s];
    }
    closeoutside(mirrorleft, mirrorright);
    if (runcount == 0) return;
    drawrun(0);
    removerun(0);
    widenmirroropening();
    mirrortop = opentop[mirrorright] < opentop[mirrorleft] ? opentop[mirrorright] : opentop[mirrorleft];
    mirrorbottom = openbottom[mirrorright] > openbottom[mirrorleft] ? openbottom[mirrorright]
                                                                    : openbottom[mirrorleft];
}

}  // namespace

void drawscene(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t sector) {
    if (!gamemodeset || rowslope == nullptr) return;
    const RenderStageScope stage(RENDERSTAGE_SCAN);
    setscenecamera(x, y, z, angle, horiz, sector);
    frameflipped = false;
    if (projectionstale()) rebuildprojection();
    std::memset(visitedsectors, 0, sizeof visitedsectors);
    for (int32_t column = 0; column < viewwidth; column++) {
        opentop[column] = static_cast<int16_t>(screencliptop[viewleft + column] - viewtop);
        openbottom[column] = static_cast<int16_t>(screenclipbottom[viewleft + column] - viewtop);
    }
    polydrawscene();
    if (rendermode != 0) return;

    lockframe();
    if (framebase == nullptr) {
        unlockframe();
        return;
    }
    frameorigin = framebase + rowoffsets[viewtop] + viewleft;
    opencolumns = static_cast<int16_t>(viewwidth);
    resetscene();

    int16_t start = sector;
    if (start < SECTORLIMIT) {
        int16_t located = start;
        locatesector(x, y, located);
        if (located >= 0) start = located;
    } else {
        start = static_cast<int16_t>(start - SECTORLIMIT);
    }
    camsector = start;
    if (start >= 0 && start < sectortotal) {
        int32_t ceilingz = 0, floorz = 0;
        sectorheightsat(start, x, y, ceilingz, floorz);
        camunderceiling = z >= ceilingz;
        camoverfloor = z <= floorz;
        gathersector(start);
    }
    if (mirrorpending) startmirror();

    while (runcount > 0 && opencolumns > 0) {
        const int32_t closest = closestrun(compareruns);
        drawrun(closest);
        removerun(closest);
    }
    unlockframe();
}

// Polygonal scene traversal: gathering, run order and drawing a run.
#include "render/polygon/traversal.h"

#include <algorithm>
#include <cmath>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/camera.h"
#include "render/classic/mirror.h"
#include "render/classic/order.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "render/polygon/spans.h"
#include "system/frame.h"
#include "system/timer.h"
#include "world/records.h"
#include "world/spritelists.h"

// Draws a polygonal scene front to back. polydrawscene turns the view window into a span polygon,
// gathers the camera's sector, then draws and removes the closest run of walls until none is left.
// Gathering copies sprites and records scans for walls facing the eye; the scan arrays share one
// index and scannext links scans into runs. Drawing a run covers spans and gathers sectors behind
// portals still open, so the run list can grow while it is worked off.
double scanleftx[SCANLIMIT], scanrightx[SCANLIMIT];
int32_t scenetime, previousscenetime;

namespace {

void markvisited(int32_t sector) { visitedsectors[sector >> 3] |= static_cast<uint8_t>(1 << (sector & 7)); }

void gathersprites(int32_t sector) {
    int32_t budget = SPRITELIMIT;
    for (int32_t i = sectorfirstsprite[sector]; i >= 0 && i < SPRITELIMIT && budget-- > 0; i = sectornextsprite[i]) {
        if (scenespritecount >= SCENESPRITELIMIT) return;
        const SpriteRec& sprite = sprites[i];
        if ((sprite.flags & SPRITE_INVISIBLE) != 0 || sprite.scalex == 0 || sprite.scaley == 0) continue;
        // Sprites aligned to a wall or floor stay even with their position behind the eye, since
        // part of them can still reach in front of it.
        const bool aligned = (sprite.flags & (SPRITE_KIND_WALL | SPRITE_KIND_FLOOR)) != 0;
        if (!aligned && tocamera(sprite.x, sprite.y).depth <= 0.0) continue;
        scenesprites[scenespritecount] = sprite;
        scenesprites[scenespritecount].ownerid = static_cast<int16_t>(i);
        scenespritecount++;
    }
}

struct GatherPoint {
    double lateral, depth;
};

GatherPoint gatherpoint(double dx, double dy) {
    return {(camcos * dy - camsin * dx) / 64.0, (camcosrange * dx + camsinrange * dy) / 64.0};
}

int32_t viewcolumn(double x) { return static_cast<int32_t>(std::clamp(x, 0.0, static_cast<double>(viewwidth - 1))); }

// Drops walls with both ends nearer than depth 1, and those seen from behind or edge on, where b
// is not to the right of a. With polyhalfwidth 160, an end at lateral 50 and depth 100 lands at
// 160 * 50 / 100 + 160 = 240.
void recordscan(int32_t sector, int32_t wall, const GatherPoint& a, const GatherPoint& b) {
    if (a.depth < 1.0 && b.depth < 1.0) return;
    if (!(a.lateral * b.depth < a.depth * b.lateral)) return;
    if (scancount >= SPRITESCANSLOT) return;
    const double hw = polyhalfwidth;
    // An end nearer than depth 1 cannot be projected usefully, so that side is taken as reaching
    // past the window's edge.
    const double left = a.depth < 1.0 ? -1e32 : hw * a.lateral / a.depth + hw;
    const double right = b.depth < 1.0 ? 1e32 : hw * b.lateral / b.depth + hw;
    if (!(left < right)) return;
    const int32_t s = scancount++;
    scansector[s] = static_cast<int16_t>(sector);
    scanwall[s] = static_cast<int16_t>(wall);
    scanleftx[s] = left;
    scanrightx[s] = right;
    // The masked pass places sprites against masked walls by view column.
    leftcol[s] = viewcolumn(std::ceil(left));
    rightcol[s] = viewcolumn(std::floor(right));
    // Provisional: gatherwalls turns the last link of each loop back to the loop's start before it
    // calls splitruns.
    scannext[s] = static_cast<int16_t>(s + 1);
}

// A run goes on while the exact view positions do not step back.
bool viewxcontinues(int32_t s, int32_t t) { return !(scanleftx[t] < scanrightx[s]); }

void gatherwalls(int32_t sector, int32_t* stack, int32_t& stacksize) {
    const SectorRec& rec = sectors[sector];
    const int32_t firstscan = scancount;
    int32_t loopstart = scancount;
    GatherPoint start{}, end{};
    const int32_t lastwall = rec.firstwall + rec.wallcount - 1;
    for (int32_t w = rec.firstwall; w <= lastwall; w++) {
        const WallRec& wall = walls[w];
        const WallRec& next = walls[wall.nextpoint];
        const double p1x = static_cast<double>(wall.x) - camx, p1y = static_cast<double>(wall.y) - camy;
        const double p2x = static_cast<double>(next.x) - camx, p2y = static_cast<double>(next.y) - camy;
        if (wall.othersector >= 0 && wall.othersector < sectortotal && (wall.flags & WALL_BLOCKINGPORTAL) == 0 &&
            !sectorvisited(wall.othersector) && stacksize < PORTALSTACKLIMIT) {
            // c * c over the squared wall length is the squared distance from the camera to the
            // wall's line, and 260 allows about 16 units. A wall from (10, -100) to (10, 100)
            // gives 4000000 <= 260 * 40000, so its neighbour is pushed. Multiplying out spares a
            // division by zero for a wall without length.
            const double c = p2y * p1x - p2x * p1y;
            const double lx = p2x - p1x, ly = p2y - p1y;
            if (c * c <= 260.0 * (lx * lx + ly * ly)) stack[stacksize++] = wall.othersector;
        }
        if (w == rec.firstwall || walls[w - 1].nextpoint != w) {
            start = gatherpoint(p1x, p1y);
        } else {
            start = end;
        }
        end = gatherpoint(p2x, p2y);
        recordscan(sector, w, start, end);
        // A next point with a lower index closes the loop. Without the scancount test a loop that
        // recorded nothing would relink a scan of an earlier one.
        if (wall.nextpoint < w || w == lastwall) {
            if (scancount > loopstart) scannext[scancount - 1] = static_cast<int16_t>(loopstart);
            loopstart = scancount;
        }
    }
    splitruns(firstscan, viewxcontinues);
}

// The view window as a polygon of the unrotated view; false when too little of it is left
// in front of the eye.
bool viewpolygon(double* x, double* y, int& count) {
    const double hw = polyhalfwidth, hh = polyhalfheight;
    const double cx[4] = {-1.0 - hw, viewwidth + 1.0 - hw, viewwidth + 1.0 - hw, -1.0 - hw};
    const double cy[4] = {-1.0 - hh, -1.0 - hh, viewheight + 1.0 - hh, viewheight + 1.0 - hh};
    double rx[POLYVERTEXLIMIT], ry[POLYVERTEXLIMIT], rz[POLYVERTEXLIMIT];
    for (int i = 0; i < 4; i++) {
        const double a = rollcos * cx[i] + rollsin * cy[i];
        const double b = -rollsin * cx[i] + rollcos * cy[i];
        rx[i] = a;
        ry[i] = pitchcos * b + pitchsin * hw;
        rz[i] = -pitchsin * b + pitchcos * hw;
    }
    int n = 0;
    for (int i = 0; i < 4; i++) {
        const int j = (i + 1) & 3;
        if (rz[i] >= 1.0 && n < POLYVERTEXLIMIT) {
            x[n] = hw * rx[i] / rz[i] + hw;
            y[n++] = hw * ry[i] / rz[i] + hh;
        }
        // An edge crossing depth 1 adds its crossing point: from rz 3 to rz -1, t is (1 - 3) / (-1
        // - 3) = 0.5. Depth is 1 there, so the projection needs no division.
        if ((rz[i] >= 1.0) != (rz[j] >= 1.0) && n < POLYVERTEXLIMIT) {
            const double t = (1.0 - rz[i]) / (rz[j] - rz[i]);
            const double px = rx[i] + (rx[j] - rx[i]) * t, py = ry[i] + (ry[j] - ry[i]) * t;
            x[n] = hw * px + hw;
            y[n++] = hw * py + hh;
        }
    }
    count = n;
    return n >= 3;
}

double planerow(int32_t z, double r) { return (z - camz) * r + polyhalfheight; }

void setsurface(int32_t tile, int32_t shade, int32_t palette, int32_t flags) {
    // Validated before the animation lookup and again after adding its offset, since the sum is a
    // new index.
    tile = validtile(tile);
    surfacetile = static_cast<int16_t>(validtile(tile + tileanimoffset(tile)));
    surfaceshade = shade;
    surfacepalette = palette;
    surfaceflags = flags;
}

bool planeissky(int32_t sector, bool floor) {
    return ((floor ? sectors[sector].floorflags : sectors[sector].ceilingflags) & PLANE_SKY) != 0;
}

}  // namespace

void polygathersector(int32_t sector) {
    if (sector < 0 || sector >= sectortotal) return;
    int32_t stack[PORTALSTACKLIMIT];
    int32_t stacksize = 0;
    stack[stacksize++] = sector;
    while (stacksize > 0) {
        const int32_t s = stack[--stacksize];
        // Two walls can push the same sector before either copy is popped, so the test at the push
        // is not enough.
        if (sectorvisited(s)) continue;
        gathersprites(s);
        markvisited(s);
        gatherwalls(s, stack, stacksize);
    }
}

// Steps the run that starts further left until its wall reaches the other run's first wall, then
// compares that pair. With walls at 0..50 and 50..120 against a run starting at 80, the first is
// skipped and the second compared.
int polycompareruns(int32_t a, int32_t b) {
    int32_t fa = runfirst[a], fb = runfirst[b];
    if (scanleftx[fa] >= scanrightx[runlast[b]] || scanleftx[fb] >= scanrightx[runlast[a]]) return -1;
    if (scanleftx[fa] < scanleftx[fb]) {
        while (scanrightx[fa] <= scanleftx[fb]) {
            if (scannext[fa] < 0) return -1;
            fa = scannext[fa];
        }
    } else {
        while (scanrightx[fb] <= scanleftx[fa]) {
            if (scannext[fb] < 0) return -1;
            fb = scannext[fb];
        }
    }
    return comparewalls(fa, fb);
}

// Order matters within a wall: floor and ceiling are covered first, then the solid wall or the
// bands around the portal, and each coverspans call gets only what the earlier ones left open. The
// budget stops a ring of links.
void polydrawrun(int32_t run) {
    for (int32_t scan = runfirst[run], budget = SCANLIMIT; scan >= 0 && budget > 0; scan = scannext[scan], budget--) {
        const int32_t s = scansector[scan], w = scanwall[scan];
        const WallRec& wall = walls[w];
        const WallRec& next = walls[wall.nextpoint];
        const SectorRec& sector = sectors[s];
        const int32_t n = wall.othersector >= 0 && wall.othersector < sectortotal ? wall.othersector : -1;
        setsectorfog(s);
        ClippedLine line{};
        if (!clipline(wall.x, wall.y, next.x, next.y, line)) continue;
        if (line.x1 <= line.x0) continue;
        const double r0 = polyheightscale / line.c0.depth, r1 = polyheightscale / line.c1.depth;
        // Heights are sampled at the clipped ends, because on a slope they differ from those at
        // the wall's own ends and must match r0 and r1.
        const int32_t px0 = static_cast<int32_t>(std::lround(line.wx0)), py0 = static_cast<int32_t>(std::lround(line.wy0));
        const int32_t px1 = static_cast<int32_t>(std::lround(line.wx1)), py1 = static_cast<int32_t>(std::lround(line.wy1));
        int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
        sectorheightsat(s, px0, py0, c0, f0);
        sectorheightsat(s, px1, py1, c1, f1);
        const double cy0 = planerow(c0, r0), cy1 = planerow(c1, r1), fy0 = planerow(f0, r0), fy1 = planerow(f1, r1);
        const float x0 = static_cast<float>(line.x0), x1 = static_cast<float>(line.x1);
        surfacewall = false;

        setsurface(sector.floortile, sector.floorshade, sector.floorpalette, sector.floorflags);
        if (!planeissky(s, true)) {
            // The direction of the line picks the side: left to right covers what is below it;
            // right to left, as for the ceiling, what is above.
            if (setsectorplanes(s, true, surfacetile)) coverspans(x0, static_cast<float>(fy0), x1, static_cast<float>(fy1));
        } else if (n < 0 || !planeissky(n, true)) {
            // Reached only if the sky does not continue across a portal; sky on both sides leaves
            // the spans open to what lies behind.
            drawskystrips(s, true, line.x0, fy0, line.x1, fy1);
        }
        setsurface(sector.ceilingtile, sector.ceilingshade, sector.ceilingpalette, sector.ceilingflags);
        if (!planeissky(s, false)) {
            if (setsectorplanes(s, false, surfacetile)) coverspans(x1, static_cast<float>(cy1), x0, static_cast<float>(cy0));
        } else if (n < 0 || !planeissky(n, false)) {
            drawskystrips(s, false, line.x0, cy0, line.x1, cy1);
        }

        surfacewall = true;
        if (n < 0) {
            setsurface(wall.tile, wall.shade, wall.palette, wall.flags);
            const double align = (wall.flags & WALL_ALTALIGN) != 0 ? sector.floorheight : sector.ceilingheight;
            setwallplanes(line, wall, surfacetile, align, wall.flags, 0.0);
            // A line far above the window takes all that floor and ceiling left open in these
            // columns.
            coverspans(x0, -10000.0f, x1, -10000.0f);
            surfacewall = false;
            continue;
        }
        const SectorRec& other = sectors[n];
        int32_t nc0 = 0, nf0 = 0, nc1 = 0, nf1 = 0;
        sectorheightsat(n, px0, py0, nc0, nf0);
        sectorheightsat(n, px1, py1, nc1, nf1);
        const double ncy0 = planerow(nc0, r0), ncy1 = planerow(nc1, r1), nfy0 = planerow(nf0, r0), nfy1 = planerow(nf1, r1);
        if ((wall.flags & (WALL_MASKED | WALL_BLOCKINGPORTAL)) == WALL_MASKED && maskedwallcount < MASKEDWALLLIMIT) {
            maskedwalls[maskedwallcount++] = static_cast<int16_t>(scan);
        }
        // Shows where the neighbour's ceiling is lower at either end. With cy0 at 40 and ncy0 at
        // 70 the band is rows 40 to 70, as the ceiling already took the rows above 40.
        if ((cy0 < ncy0 || cy1 < ncy1) && !(planeissky(s, false) && planeissky(n, false))) {
            setsurface(wall.tile, wall.shade, wall.palette, wall.flags);
            const double align = (wall.flags & WALL_ALTALIGN) != 0 ? sector.ceilingheight : other.ceilingheight;
            setwallplanes(line, wall, surfacetile, align, wall.flags, 0.0);
            coverspans(x1, static_cast<float>(ncy1), x0, static_cast<float>(ncy0));
        }
        if ((nfy0 < fy0 || nfy1 < fy1) && !(planeissky(s, true) && planeissky(n, true))) {
            // The other side's wall may supply the look of the lower band, but the geometry stays
            // with this wall, so the difference in pan is passed along: 24 there and 8 here give
            // 16.
            const bool fromother = (wall.flags & WALL_LOWERFROMOTHER) != 0 && wall.otherwall >= 0 && wall.otherwall < walltotal;
            const WallRec& source = fromother ? walls[wall.otherwall] : wall;
            setsurface(source.tile, source.shade, source.palette, source.flags);
            const double align = (source.flags & WALL_ALTALIGN) != 0 ? sector.ceilingheight : other.floorheight;
            setwallplanes(line, wall, surfacetile, align, source.flags,
                          fromother ? static_cast<double>(source.panx) - wall.panx : 0.0);
            coverspans(x0, static_cast<float>(nfy0), x1, static_cast<float>(nfy1));
        }
        if ((wall.flags & WALL_BLOCKINGPORTAL) != 0) {
            setsurface(wall.maskedtile, wall.shade, wall.palette, wall.flags);
            const double align = (wall.flags & WALL_ALTALIGN) != 0 ? sector.ceilingheight : other.ceilingheight;
            setwallplanes(line, wall, surfacetile, align, wall.flags, 0.0);
            coverspans(x0, -10000.0f, x1, -10000.0f);
        }
        surfacewall = false;
        // Runs after all covering for this wall, so a sector is gathered only if something is
        // still open between x0 and x1. Its runs join the loop in polydrawscene.
        if (!sectorvisited(n) && spanopen(x0, x1)) polygathersector(n);
    }
}

void polydrawscene() {
    if (rendermode == 0) return;
    lockframe();
    if (framebase != nullptr) frameorigin = framebase + rowoffsets[viewtop] + viewleft;
    previousscenetime = scenetime;
    scenetime = millisecondsnow();
    // A gap above 10 seconds counts as no time passed: 5000 then 16000 makes both 16000.
    if (scenetime - previousscenetime > 10000) previousscenetime = scenetime;
    // The view values come first: the OpenGL projection is made from them.
    const bool mirror = mirrorpending;
    beginpolyview(mirror);
    if (rendermode == 3) beginglscene();
    double x[POLYVERTEXLIMIT], y[POLYVERTEXLIMIT];
    int count = 0;
    resetscene();
    if (viewpolygon(x, y, count)) {
        initspans(x, y, count);
        runcount = 0;
        scancount = 0;
        int16_t start = camsector;
        // A sector number of SECTORLIMIT or more is brought back into range and used without a
        // search. Otherwise a failed search keeps the old sector.
        if (start >= SECTORLIMIT) {
            start = static_cast<int16_t>(start - SECTORLIMIT);
        } else {
            int16_t located = start;
            locatesector(camx, camy, located);
            if (located >= 0) start = located;
        }
        camsector = start;
        polygathersector(start);
        if (mirror) {
            mirrorpending = false;
            if (runcount > 0) {
                // The mirror shows only through its own opening.
                const double left = scanleftx[runfirst[0]], right = scanrightx[runlast[0]];
                // left and right are read before removerun takes the run away, and the columns
                // outside them are closed before other runs are drawn.
                polydrawrun(0);
                removerun(0);
                closespansoutside(static_cast<float>(left), static_cast<float>(right));
            }
        }
        while (runcount > 0) {
            const int32_t closest = closestrun(polycompareruns);
            polydrawrun(closest);
            removerun(closest);
        }
    }
    mirrorpending = false;
    if (rendermode == 3) beginglmaskedpass();
    unlockframe();
}

// Drawing runs: wall parts of portals and solid walls, and the narrowing of open columns.
#include "render/classic/runs.h"

#include "geometry/heights.h"
#include "render/classic/camera.h"
#include "render/classic/renderstats.h"
#include "render/classic/runplanes.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/walls.h"
#include "world/records.h"

namespace {

// Draws a run's planes, then its walls from first scan to last, cutting down the open rows of each
// column. drawrun projects the edge rows of the whole run up front, because planes and wall parts
// both read them. Portals narrow columns, while solid walls and blocking portals close them, and
// opencolumns follows so that the scene loop can stop. A portal that still has open rows gathers
// the sector behind it, which adds runs to draw later.
bool columnsopen(int32_t scan) {
    for (int32_t x = leftcol[scan]; x <= rightcol[scan]; x++) {
        if (opentop[x] < openbottom[x]) return true;
    }
    return false;
}

// Raises opentop to `rows` (or the larger of `rows` and `other`) in the scan's live columns.
void raisetop(int32_t scan, const int16_t* rows, const int16_t* other) {
    for (int32_t x = leftcol[scan]; x <= rightcol[scan]; x++) {
        // Skipping closed columns makes opencolumns drop once per column. With rows 10 to 50 open,
        // a new top of 60 closes the column, while 50 leaves it counted as live although
        // columnsopen finds no row in it.
        if (opentop[x] > openbottom[x]) continue;
        int16_t v = rows[x];
        if (other != nullptr && other[x] > v) v = other[x];
        if (v > opentop[x]) {
            opentop[x] = v;
            if (v > openbottom[x]) opencolumns--;
        }
    }
}

// Lowers openbottom to `rows` (or the smaller of `rows` and `other`) in the live columns.
void lowerbottom(int32_t scan, const int16_t* rows, const int16_t* other) {
    for (int32_t x = leftcol[scan]; x <= rightcol[scan]; x++) {
        if (opentop[x] > openbottom[x]) continue;
        int16_t v = rows[x];
        if (other != nullptr && other[x] < v) v = other[x];
        if (v < openbottom[x]) {
            openbottom[x] = v;
            if (v < opentop[x]) opencolumns--;
        }
    }
}

// Top 1 and bottom 0 mark a closed column whatever its rows were, and raisetop and lowerbottom
// then leave it alone.
void closecolumns(int32_t scan) {
    for (int32_t x = leftcol[scan]; x <= rightcol[scan]; x++) {
        if (opentop[x] <= openbottom[x]) opencolumns--;
        opentop[x] = 1;
        openbottom[x] = 0;
    }
}

// Heights of a sector's ceiling and floor at both ends of a wall.
struct WallHeights {
    // z grows downward, so a larger value is a lower height. Fields ending in 1 belong to the
    // wall's own point, those ending in 2 to its nextpoint.
    int32_t c1, c2, f1, f2;
};

WallHeights heightsalong(int32_t sector, const WallRec& wall) {
    const WallRec& end = walls[wall.nextpoint];
    WallHeights h{};
    sectorheightsat(sector, wall.x, wall.y, h.c1, h.f1);
    sectorheightsat(sector, end.x, end.y, h.c2, h.f2);
    return h;
}

// The upper and lower parts of a portal, narrowing the open columns to the opening between them.
void drawportal(int32_t z, int32_t sector, const WallRec& wall, bool& columnsready) {
    const int32_t other = wall.othersector;
    const SectorRec& s = sectors[sector];
    const SectorRec& n = sectors[other];
    const WallHeights h = heightsalong(sector, wall);
    const WallHeights nh = heightsalong(other, wall);
    int32_t ncam = 0, nfcam = 0;
    sectorheightsat(other, camx, camy, ncam, nfcam);
    if ((wall.flags & WALL_MASKED) != 0 && (wall.flags & WALL_BLOCKINGPORTAL) == 0 &&
        maskedwallcount < MASKEDWALLLIMIT) {
        maskedwalls[maskedwallcount++] = static_cast<int16_t>(z);
    }
    // The wall parts of a scan share one wallcolumns result. The flag also reaches drawrun, so a
    // blocking portal's middle can reuse it.
    auto ensurecolumns = [&] {
        if (columnsready) return;
        wallcolumns(z, scanwall[z]);
        columnsready = true;
    };

    if ((s.ceilingflags & PLANE_SKY) == 0 || (n.ceilingflags & PLANE_SKY) == 0) {
        // True where the neighbour's ceiling is higher at either end. The next test can hold as
        // well when slopes cross: ceilings of 0 and 0 against 100 and -100 pass both, so raisetop
        // takes the larger of the two edges in each column.
        const bool otherlower = nh.c1 < h.c1 || nh.c2 < h.c2;
        if (nh.c1 > h.c1 || nh.c2 > h.c2) {
            projectedge(upperwalledge, z, other, 0);
            // A neighbour's ceiling below this sector's floor would carry the upper part past
            // flooredge, so it is cut there.
            if (h.f1 < nh.c1 || h.f2 < nh.c2) {
                for (int32_t x = leftcol[z]; x <= rightcol[z]; x++) {
                    if (upperwalledge[x] > flooredge[x]) upperwalledge[x] = flooredge[x];
                }
            }
            setwallsurface(WallPart::upper, scanwall[z], sector, other);
            ensurecolumns();
            drawwallcolumns(leftcol[z], rightcol[z], ceilingedge, upperwalledge, columnscale, columntexel);
            raisetop(z, upperwalledge, otherlower ? ceilingedge : nullptr);
        } else if (camunderceiling) {
            // With no upper part the ceiling edge itself bounds the opening, unless the camera is
            // above its own sector's ceiling.
            raisetop(z, ceilingedge, nullptr);
        }
        // Comes after raisetop because the record copies opentop as it stands now.
        if (otherlower || camz < ncam) addcliprecord(z, 1, opentop);
    }

    if ((s.floorflags & PLANE_SKY) == 0 || (n.floorflags & PLANE_SKY) == 0) {
        const bool otherlower = h.f1 < nh.f1 || h.f2 < nh.f2;
        if (nh.f1 < h.f1 || nh.f2 < h.f2) {
            projectedge(lowerwalledge, z, other, 1);
            if (nh.f1 < h.c1 || nh.f2 < h.c2) {
                for (int32_t x = leftcol[z]; x <= rightcol[z]; x++) {
                    if (lowerwalledge[x] < ceilingedge[x]) lowerwalledge[x] = ceilingedge[x];
                }
            }
            setwallsurface(WallPart::lower, scanwall[z], sector, other);
            ensurecolumns();
            drawwallcolumns(leftcol[z], rightcol[z], lowerwalledge, flooredge, columnscale, columntexel);
            lowerbottom(z, lowerwalledge, otherlower ? flooredge : nullptr);
        } else if (camoverfloor) {
            lowerbottom(z, flooredge, nullptr);
        }
        if (otherlower || nfcam < camz) addcliprecord(z, 2, openbottom);
    }
}

}  // namespace

void drawrun(int32_t run) {
    const int32_t first = runfirst[run];
    const int32_t sector = scansector[first];
    // Each plane is judged by its own edge: the ceiling by bits 0-1 of the ceiling's status,
    // the floor by bits 2-3 of the floor's.
    int ceilingstatus = ~0, floorstatus = ~0;
    // Both statuses start with all bits set, so a bit survives only if every scan of the run
    // reports it.
    for (int32_t z = first; z >= 0; z = scannext[z]) {
        ceilingstatus &= projectedge(ceilingedge, z, sector, 0);
        floorstatus &= projectedge(flooredge, z, sector, 1);
    }
    drawrunplanes(run, (ceilingstatus & (EDGE_ABOVELEFT | EDGE_ABOVERIGHT)) |
                           (floorstatus & (EDGE_BELOWLEFT | EDGE_BELOWRIGHT)));

    for (int32_t z = first; z >= 0; z = scannext[z]) {
        if (!columnsopen(z)) {
            addcliprecord(z, 0, nullptr);
            continue;
        }
        renderstats.walls++;
        const int32_t wallindex = scanwall[z];
        const WallRec& wall = walls[wallindex];
        const bool portal = wall.othersector >= 0 && wall.othersector < sectortotal;
        const bool blocking = (wall.flags & WALL_BLOCKINGPORTAL) != 0;
        bool columnsready = false;
        if (portal) {
            // Marks for taking back the portal's own records: if drawportal moves clipcount from 5
            // to 7 but leaves no open rows, the count returns to 5 and a single kind 0 record goes
            // there.
            const int32_t firstclip = clipcount, firstbuffer = clipbufferused;
            drawportal(z, sector, wall, columnsready);
            if (opencolumns < 0) return;
            if (!blocking) {
                if (!sectorvisited(wall.othersector)) {
                    if (columnsopen(z)) {
                        // New scans and runs are appended, so the links this loop follows stay
                        // intact.
                        gathersector(wall.othersector);
                    } else {
                        clipcount = firstclip;
                        clipbufferused = firstbuffer;
                        addcliprecord(z, 0, nullptr);
                    }
                }
                continue;
            }
        }
        // Solid walls and blocking portals arrive here. The surface is set again because
        // drawportal may have left it on an upper or lower part.
        setwallsurface(portal ? WallPart::blockingportal : WallPart::solid, wallindex, sector,
                       portal ? wall.othersector : -1);
        if (!columnsready) wallcolumns(z, wallindex);
        drawwallcolumns(leftcol[z], rightcol[z], ceilingedge, flooredge, columnscale, columntexel);
        closecolumns(z);
        addcliprecord(z, 0, nullptr);
    }
}

// Choosing how a run's planes are drawn.
#include "render/classic/runplanes.h"

#include "render/classic/planes.h"
#include "render/classic/scene.h"
#include "render/classic/sky.h"
#include "render/classic/slopes.h"
#include "render/classic/walls.h"
#include "world/records.h"

namespace {

// Sends the two planes of a run to sloped, flat or sky drawing. The sky flag wins over the slope
// flag, so a plane with both is drawn as sky. drawsky takes the run itself, while the others take
// a column range and the sector of the run's first scan.
void drawplane(int32_t run, int which, int32_t flags, int32_t x1, int32_t x2, int32_t sector) {
    if ((flags & (PLANE_SKY | PLANE_SLOPED)) == PLANE_SLOPED) {
        drawslopedplane(x1, x2, which, sector);
    } else if ((flags & PLANE_SKY) == 0) {
        if (which == 0) {
            drawflatceiling(x1, x2, sector);
        } else {
            drawflatfloor(x1, x2, sector);
        }
    } else {
        drawsky(which, run);
    }
}

}  // namespace

void drawrunplanes(int32_t run, int edgestatus) {
    const int32_t first = runfirst[run];
    const int32_t sector = scansector[first];
    // Columns increase along a run, so these two ends span it, including gaps between its scans.
    const int32_t x1 = leftcol[first], x2 = rightcol[runlast[run]];
    const SectorRec& s = sectors[sector];
    if ((edgestatus & (EDGE_ABOVELEFT | EDGE_ABOVERIGHT)) != (EDGE_ABOVELEFT | EDGE_ABOVERIGHT)) {
        drawplane(run, 0, s.ceilingflags, x1, x2, sector);
    }
    if ((edgestatus & (EDGE_BELOWLEFT | EDGE_BELOWRIGHT)) != (EDGE_BELOWLEFT | EDGE_BELOWRIGHT)) {
        drawplane(run, 1, s.floorflags, x1, x2, sector);
    }
}

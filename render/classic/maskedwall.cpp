// Masked walls: the middle layer of a portal, drawn in the masked pass.
#include "render/classic/masked.h"

#include <algorithm>

#include "render/classic/camera.h"
#include "render/classic/maskedclip.h"
#include "render/classic/maskedcolumns.h"
#include "render/classic/surface.h"
#include "render/classic/walls.h"
#include "render/polygon/polysprites.h"
#include "world/records.h"

namespace {

// Draws the masked middle layer of a portal wall. The row limits are the opening shared by both
// sectors; the vertical texture step and offset follow, then clipping, then the column drawer.
// otherrows is scratch space, filled first with the other sector's ceiling line and then with its
// floor line, so each merge must finish before the next projection.
int16_t otherrows[VIEWCOLUMNLIMIT];  // the other sector's ceiling or floor line

}  // namespace

void drawmaskedwall(int32_t index) {
    if (rendermode != 0) {
        polydrawmaskedwall(index);
        return;
    }
    if (index < 0 || index >= maskedwallcount) return;
    const int32_t scan = maskedwalls[index];
    const int32_t sector = scansector[scan], wallindex = scanwall[scan];
    const WallRec& wall = walls[wallindex];
    const int32_t other = wall.othersector;
    if (other < 0 || other >= sectortotal) return;
    const int32_t x0 = leftcol[scan], x1 = rightcol[scan];

    projectedge(itemtop, scan, sector, 0);
    projectedge(otherrows, scan, other, 0);
    // Rows grow downward, so the larger row belongs to the lower ceiling: 40 against 55 keeps 55.
    for (int32_t x = x0; x <= x1; x++) itemtop[x] = std::max(itemtop[x], otherrows[x]);
    projectedge(itembottom, scan, sector, 1);
    projectedge(otherrows, scan, other, 1);
    for (int32_t x = x0; x <= x1; x++) itembottom[x] = std::min(itembottom[x], otherrows[x]);
    wallcolumns(scan, wallindex);

    setwallsurface(WallPart::blockingportal, wallindex, sector, other);
    // Aligned with the lower of the two ceilings, or the higher of the two floors.
    const SectorRec& s = sectors[sector];
    const SectorRec& n = sectors[other];
    const int32_t height = (wall.flags & WALL_ALTALIGN) != 0 ? std::min(s.floorheight, n.floorheight)
                                                             : std::max(s.ceilingheight, n.ceilingheight);
    const int32_t shift = surfaceshift - 19;
    // A negative shift count is undefined, so the sign picks the direction: surfaceshift 21 turns
    // repeaty 8 into 32, and 17 turns it into 2.
    surfaceyscale = shift >= 0 ? wall.repeaty << shift : wall.repeaty >> -shift;
    surfacezoffset = ((camz - height) * surfaceyscale + surfacepany * 65536) * 256;
    // Step and offset change sign together, so every texture position is negated and the picture
    // flips as a whole.
    if ((wall.flags & WALL_MIRRORY) != 0) {
        surfaceyscale = -surfaceyscale;
        surfacezoffset = -surfacezoffset;
    }

    limittoscreen(x0, x1);
    MaskedItemRec item{ClipTest::maskedwall, nullptr, 0, scan};
    if (!applycliprecords(item, x0, x1)) return;
    MaskedBlend blend = MaskedBlend::none;
    // The reverse flag counts only together with the translucent one.
    if ((wall.flags & WALL_TRANSLUCENT) != 0) {
        blend = (wall.flags & WALL_REVERSETRANS) != 0 ? MaskedBlend::reverse : MaskedBlend::normal;
    }
    drawmaskedcolumns(x0, x1, columnscale, columntexel, true, blend);
}

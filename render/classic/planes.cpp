// Flat floors and ceilings.
#include "render/classic/planes.h"

#include "geometry/fixedpoint.h"
#include "geometry/squareroot.h"
#include "render/classic/camera.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/planetile.h"
#include "render/classic/projection.h"
#include "render/classic/renderstats.h"
#include "render/classic/scene.h"
#include "render/classic/spans.h"
#include "render/classic/surface.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/records.h"

// Draws a sector's flat floor or ceiling as horizontal texture spans. drawflatplane picks the
// shade table, tile and texture axes and stores them in flatplane; sweepcolumns then walks the
// run's columns and turns their top and bottom rows into spans. rowstart remembers where each
// row's open span began, and endspan hands a finished row to the opaque or the masked drawer by
// flatplane.kind. Both drawers scale the stored steps by the row's distance, so flatplane and the
// span settings must be complete before the sweep starts.
int32_t rowstart[VIEWROWLIMIT];
FlatPlaneRec flatplane;

namespace {

// The plane's fields, whichever of the two it is.
struct PlaneFieldsRec {
    int32_t height, flags, tile, shade, palette, panx, pany;
};

PlaneFieldsRec planefields(const SectorRec& sector, bool floor) {
    if (floor) {
        return {sector.floorheight, sector.floorflags, sector.floortile, sector.floorshade,
                sector.floorpalette, sector.floorpanx, sector.floorpany};
    }
    return {sector.ceilingheight, sector.ceilingflags, sector.ceilingtile, sector.ceilingshade,
            sector.ceilingpalette, sector.ceilingpanx, sector.ceilingpany};
}

// Distance of row y per unit of height; rows whose entry lies outside the table (a horizon far
// outside the view) take the nearest entry.
int32_t distanceofrow(int32_t y) {
    // With screenheight 200, horizon 100 and y 150 the index is 450, in a range of 0 to 799. The
    // 64-bit sum cannot overflow before it is clamped.
    int64_t index = int64_t{2} * screenheight - horizon + y;
    const int64_t last = int64_t{4} * screenheight - 1;
    index = index < 0 ? 0 : (index > last ? last : index);
    return rowdistance[index];
}

// bx or by at view column x: the value at column 0 and x steps, wrapping as the sweep's sums do.
int32_t columnvalue(int32_t atzero, int32_t step, int32_t x) { return atzero + mulwrapped(x, step); }

// Farther rows get a higher level, to which the plane's own shade is added. The clamp keeps the
// offset inside the table: with 32 levels, level 40 becomes 31 and the offset 7936.
int32_t shadeoffsetat(int32_t distance) {
    int32_t level = (mulscale16(distance, flatplane.visibility) >> 8) + surfaceshade;
    level = level < 0 ? 0 : (level > shadecount - 1 ? shadecount - 1 : level);
    return level * 256;
}

void endspan(int32_t xr, int32_t y) {
    if (flatplane.kind == 0) {
        drawplanespan(xr, y);
    } else {
        drawmaskedplanespan(y, xr);
    }
}

// Step 9 of the sweep: rows leaving the plane end their spans at the previous column, rows
// entering it start one at this column.
void sweepcolumns(int32_t x1, int32_t x2, const int16_t* tops, const int16_t* bottoms, bool floor) {
    // The open rows are previoustop up to but not including previousbottom; equal values mean no
    // span is open.
    int32_t previoustop = 0, previousbottom = 0;
    auto endrows = [](int32_t from, int32_t to, int32_t x) {
        for (int32_t y = from; y < to; y++) endspan(x - 1, y);
    };
    auto startrows = [](int32_t from, int32_t to, int32_t x) {
        for (int32_t y = from; y < to; y++) rowstart[y] = x;
    };
    const int32_t lastrow = viewheight;
    for (int32_t x = x1; x <= x2; x++) {
        // Only the plane's own edge array may be read here, since the caller passes null for the
        // other one.
        int32_t top = floor ? (tops[x] > opentop[x] ? tops[x] : opentop[x]) : opentop[x];
        int32_t bottom = floor ? openbottom[x] : (bottoms[x] < openbottom[x] ? bottoms[x] : openbottom[x]);
        top = top < 0 ? 0 : top;
        bottom = bottom > lastrow ? lastrow : bottom;
        if (top == previoustop && bottom == previousbottom) continue;  // every open span goes on
        if (top >= bottom) {
            endrows(previoustop, previousbottom, x);
            previoustop = previousbottom = 0;
        } else if (previoustop >= previousbottom) {
            startrows(top, bottom, x);
            previoustop = top;
            previousbottom = bottom;
        } else {
            // Rows in both the old and the new range keep their start column; just the differences
            // are ended or started. Going from rows 10..20 to 15..25 ends 10 to 14, starts 20 to
            // 24 and leaves 15 to 19 open. The inner limits keep ranges that don't overlap from
            // ending or starting rows outside their own.
            endrows(previoustop, previousbottom < top ? previousbottom : top, x);
            endrows(previoustop > bottom ? previoustop : bottom, previousbottom, x);
            startrows(top, bottom < previoustop ? bottom : previoustop, x);
            startrows(top > previousbottom ? top : previousbottom, bottom, x);
            previoustop = top;
            previousbottom = bottom;
        }
    }
    // Spans still open after the last column end at x2, because endrows steps back one column.
    endrows(previoustop, previousbottom, x2 + 1);
}

void drawflatplane(int32_t x1, int32_t x2, int32_t sectorindex, bool floor) {
    if (x1 > x2 || frameorigin == nullptr) return;
    const SectorRec& sector = sectors[sectorindex];
    const PlaneFieldsRec plane = planefields(sector, floor);

    // A palette outside the table, or one without a lookup table, falls back to the shaded form of
    // surfacepalette.
    const uint8_t* shades = plane.palette < LOOKUPLIMIT ? lookuptables[plane.palette] : nullptr;
    if (shades == nullptr) shades = lookuptables[shadedpalette(surfacepalette)];
    if (shades == nullptr) return;
    if (pixelbatch.flatshade != shades) setflatspanshade(shades);

    // Heights grow downward, so h is negative on the visible side: a floor at 0 seen from camz
    // -8192 gives -8192. A positive h means the plane faces away.
    const int32_t h = floor ? camz - plane.height : plane.height - camz;
    if (h >= 1) return;

    PlaneTileRec tile{};
    if (!prepareplanetile(plane.tile, false, tile)) return;

    surfaceshade = plane.shade;
    int32_t visibility = sectorvisibility(floorvisibility, sector.visrange);
    surfaceflags = plane.flags;

    int32_t ax = 0, ay = 0, bx = 0, by = 0, originu = 0, originv = 0;
    if ((plane.flags & PLANE_FIRSTWALLALIGN) == 0) {
        ax = camsin;
        ay = camcos;
        bx = camcos;
        by = camsin;
        originu = shiftwrapped(camx, 20);
        originv = shiftwrapped(-camy, 20);
    } else {
        const WallRec& first = walls[sector.firstwall];
        const WallRec& second = walls[first.nextpoint];
        const int32_t dx = second.x - first.x, dy = second.y - first.y;
        // Unsigned products wrap with a defined result where signed ones would overflow.
        const uint32_t lengthsquared = static_cast<uint32_t>(dx) * static_cast<uint32_t>(dx) +
                                       static_cast<uint32_t>(dy) * static_cast<uint32_t>(dy);
        const int32_t length = intsqrt(lengthsquared);
        // k is 2^20 over the length, so the two shifts by 10 around it amount to dividing by the
        // length: length 512 gives k 2048. A zero length takes 1024 to avoid dividing by zero.
        const int32_t k = length == 0 ? 1024 : (1 << 20) / length;
        ax = mulwrapped((mulwrapped(dx, camsin) - mulwrapped(dy, camcos)) >> 10, k) >> 10;
        bx = mulwrapped((mulwrapped(dx, camcos) + mulwrapped(dy, camsin)) >> 10, k) >> 10;
        ay = -bx;
        by = -ax;
        // The wall's start point, relative to the camera and turned by the view angle, sets the
        // origin, so the texture stays attached to that wall.
        const int32_t rx = mulwrapped(first.x - camx, 64), ry = mulwrapped(first.y - camy, 64);
        const int32_t p = (mulwrapped(ry, camcos) - mulwrapped(rx, camsin)) >> 14;
        const int32_t q = (mulwrapped(ry, camsin) + mulwrapped(rx, camcos)) >> 14;
        originu = mulwrapped(ax, p) - mulwrapped(bx, q);
        originv = mulwrapped(ay, p) + mulwrapped(by, q);
    }

    int32_t c = mulscale16(by, viewrangeinverse), d = mulscale16(bx, viewrangeinverse);
    const int32_t extra = (plane.flags & PLANE_DOUBLEDENSITY) != 0 ? 1 : 0;
    // Smaller tiles get a larger shift and so repeat more often: 64 texels (6 bits) shift by 2, or
    // by 3 at double density, while 256 texels shift by 0.
    const int32_t xs = 8 - tile.xbits + extra, ys = 8 - tile.ybits + extra;
    // The swap has to come before the two mirror steps, which negate whatever axis is then in each
    // place.
    if ((plane.flags & PLANE_SWAPAXES) != 0) {
        const int32_t a = ax, o = originu, oldc = c;
        ax = ay;
        ay = a;
        originu = originv;
        originv = o;
        c = -d;
        d = -oldc;
    }
    if ((plane.flags & PLANE_MIRRORFIRST) != 0) {
        ax = -ax;
        d = -d;
        originu = -originu;
    }
    if ((plane.flags & PLANE_MIRRORSECOND) != 0) {
        c = -c;
        ay = -ay;
        originv = -originv;
    }

    ax = shiftwrapped(ax, xs);
    ay = shiftwrapped(ay, ys);
    // One pan unit is 1 << 24, so 256 units wrap the 32-bit coordinate back to its start.
    originu = mulwrapped(plane.panx, 1 << 24) + shiftwrapped(originu, xs);
    originv = mulwrapped(plane.pany, 1 << 24) + shiftwrapped(originv, ys);
    by = mulwrapped(shiftwrapped(c, ys) - ay, halfviewwidth);
    bx = mulwrapped(-(shiftwrapped(d, xs) + ax), halfviewwidth);
    setflatspan(tile.xbits, tile.ybits, tile.pixels);

    flatplane.ax = mulscale16(ax, h);
    flatplane.ay = mulscale16(ay, h);
    // The values at the sweep's first column, less one column's step for each column before it.
    flatplane.bx = mulscale16(bx + mulwrapped(x1 - 1, ax), h) - mulwrapped(x1 - 1, flatplane.ax);
    flatplane.by = mulscale16(by + mulwrapped(x1 - 1, ay), h) - mulwrapped(x1 - 1, flatplane.ay);
    visibility = mulscale10(visibility, h);
    // h is zero or negative here, so the product can be negative; shading needs just its size.
    flatplane.visibility = visibility < 0 ? -visibility : visibility;
    flatplane.originu = originu;
    flatplane.originv = originv;
    flatplane.texture = tile.pixels;
    flatplane.kind = plane.flags & PLANE_KINDMASK;

    // Opaque planes need nothing beyond setflatspan; the two translucent kinds differ in blend
    // order alone.
    switch (flatplane.kind) {
        case 128:
            setmaskedspanbits(tile.xbits, tile.ybits);
            break;
        case 256:
            settransnormal();
            settransspanbits(tile.xbits, tile.ybits);
            break;
        case 384:
            settransreverse();
            settransspanbits(tile.xbits, tile.ybits);
            break;
        default:
            break;
    }
    sweepcolumns(x1, x2, floor ? flooredge : nullptr, floor ? nullptr : ceilingedge, floor);
    callgameservice();
}

}  // namespace

void drawflatceiling(int32_t x1, int32_t x2, int32_t sector) {
    const RenderStageScope stage(RENDERSTAGE_FLATPLANES);
    // Counted before any test in drawflatplane, so a plane that draws nothing counts too.
    renderstats.planes++;
    drawflatplane(x1, x2, sector, false);
}

void drawflatfloor(int32_t x1, int32_t x2, int32_t sector) {
    const RenderStageScope stage(RENDERSTAGE_FLATPLANES);
    renderstats.planes++;
    drawflatplane(x1, x2, sector, true);
}

// Texture position and destination are both taken at the right end, xr. The count passed is one
// less than the pixels covered: columns 10 to 14 pass 4.
void drawplanespan(int32_t xr, int32_t y) {
    const int32_t x0 = rowstart[y];
    if (x0 > xr) return;
    const int32_t distance = distanceofrow(y);
    spanstepu = static_cast<uint32_t>(mulwrapped(flatplane.ax, distance));
    spanstepv = static_cast<uint32_t>(mulwrapped(flatplane.ay, distance));
    const uint32_t v = static_cast<uint32_t>(mulwrapped(columnvalue(flatplane.by, flatplane.ay, xr), distance) + flatplane.originv);
    const uint32_t u = static_cast<uint32_t>(mulwrapped(columnvalue(flatplane.bx, flatplane.ax, xr), distance) + flatplane.originu);
    drawflatspan(xr - x0, 0, shadeoffsetat(distance), v, u, frameorigin + rowoffsets[y] + xr);
}

void drawmaskedplanespan(int32_t y, int32_t xr) {
    const int32_t x0 = rowstart[y];
    if (x0 > xr) return;
    const int32_t distance = distanceofrow(y);
    spanstepu = static_cast<uint32_t>(mulwrapped(flatplane.ax, distance));
    spanstepv = static_cast<uint32_t>(mulwrapped(flatplane.ay, distance));
    spanshade = pixelbatch.flatshade + shadeoffsetat(distance);
    // This span starts at its left end, so the coordinates are found at xr as in drawplanespan and
    // then stepped back. Unsigned wrapping makes both routes agree on every pixel.
    const uint32_t back = static_cast<uint32_t>(xr - x0);
    const uint32_t u = static_cast<uint32_t>(mulwrapped(columnvalue(flatplane.bx, flatplane.ax, xr), distance) + flatplane.originu) - back * spanstepu;
    const uint32_t v = static_cast<uint32_t>(mulwrapped(columnvalue(flatplane.by, flatplane.ay, xr), distance) + flatplane.originv) - back * spanstepv;
    uint8_t* leftmost = frameorigin + rowoffsets[y] + x0;
    // The pixel count is in 16.16 form: columns 10 to 14 give 5 << 16.
    const int32_t count = (xr - x0 + 1) << 16;
    // Bit 256 is set in both translucent kinds, 256 and 384, but not in 128.
    if ((flatplane.kind & 256) != 0) {
        drawtransspan(flatplane.texture, u, count, 0, v, leftmost);
    } else {
        drawmaskedspan(flatplane.texture, u, count, 0, v, leftmost);
    }
}

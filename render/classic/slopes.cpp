// Sloped floors and ceilings.
#include "render/classic/slopes.h"

#include "geometry/fixedpoint.h"
#include "geometry/heights.h"
#include "geometry/squareroot.h"
#include "render/classic/camera.h"
#include "render/classic/planetile.h"
#include "render/classic/reciprocal.h"
#include "render/classic/renderstats.h"
#include "render/classic/scene.h"
#include "render/classic/slopedspan.h"
#include "render/classic/surface.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/records.h"

// Draws one sloped floor or ceiling as vertical strips, one per view column. The per-plane setup
// turns the slope, alignment flags, tile size and panning into texture and depth values at the
// first column plus a change per column. The column loop then advances those values, tops up the
// shared shade table and hands each strip to the span routine. Neighbouring columns reuse shade
// rows because the table is indexed by row plus a drifting offset, so just the entries newly
// reached are computed.
const uint8_t* slopeshades[SLOPESHADELIMIT];

namespace {

// Fills slopeshades downward from `lower` and upward from `upper` as the rows of each column
// need them. Entry i serves view row i - (offset >> 15) of the current column; the depth value
// stored with an entry moves by `step` per entry.
struct ShadeFillRec {
    const uint8_t* table;
    int32_t visibility;
    int32_t step;
    // The filled entries are those strictly between lower and upper, so lower + 1 == upper means
    // none are filled.
    int32_t lower, upper;      // next entries to fill below and above the filled range
    int32_t lowerm, upperm;    // their depth values
    int32_t offset;            // 1/32768 entries; drifts by `drift` per column
    int32_t startoffset, drift;
};

// The visibility term grows with the reciprocal of m. The clamp keeps the level within
// 0..shadecount - 1, so the returned 256-byte row stays inside the table even with an extreme
// surfaceshade.
const uint8_t* shaderow(const ShadeFillRec& fill, int32_t m) {
    int32_t level = surfaceshade + (mulscale24(fastreciprocal(m), fill.visibility) >> 8);
    level = level < 0 ? 0 : (level > shadecount - 1 ? shadecount - 1 : level);
    return fill.table + level * 256;
}

// Starts an empty filled range at the column's first row y1 with the offset at its start value.
void restartfill(ShadeFillRec& fill, int32_t depthnumerator, int32_t zd, int32_t y1) {
    fill.offset = fill.startoffset;
    fill.lowerm = (depthnumerator >> 6) + mulscale16(y1, zd) + (zd > 0 ? fill.step : -fill.step);
    fill.upperm = fill.lowerm + fill.step;
    // The first row's own entry is still unfilled here and belongs to the downward fill; the
    // upward fill begins one entry later. Both must run for a column before its strip is drawn.
    fill.lower = y1 + (fill.offset >> 15);
    fill.upper = fill.lower + 1;
}

}  // namespace

void drawslopedplane(int32_t x1, int32_t x2, int which, int32_t sectorindex) {
    if (x1 > x2 || frameorigin == nullptr) return;
    const RenderStageScope stage(RENDERSTAGE_SLOPEDPLANES);
    renderstats.planes++;
    const SectorRec& sector = sectors[sectorindex];
    const bool floor = which != 0;
    // Heights grow downward, so a floor is visible only when its height at the camera is greater
    // than camz, and a ceiling only when it is smaller.
    if (floor ? floorheightat(sectorindex, camx, camy) <= camz
              : ceilingheightat(sectorindex, camx, camy) >= camz) {
        return;
    }
    const int32_t flags = floor ? sector.floorflags : sector.ceilingflags;
    const int32_t height = floor ? sector.floorheight : sector.ceilingheight;
    const int32_t slope = floor ? sector.floorslope : sector.ceilingslope;
    const int32_t panx = floor ? sector.floorpanx : sector.ceilingpanx;
    const int32_t pany = floor ? sector.floorpany : sector.ceilingpany;
    surfaceflags = flags;
    surfaceshade = floor ? sector.floorshade : sector.ceilingshade;
    surfacepalette = shadedpalette(floor ? sector.floorpalette : sector.ceilingpalette);
    const uint8_t* table = lookuptables[surfacepalette];
    PlaneTileRec tile{};
    if (!prepareplanetile(floor ? sector.floortile : sector.ceilingtile, true, tile) || table == nullptr) return;

    // Gradient across the first wall.
    const WallRec& first = walls[sector.firstwall];
    const WallRec& second = walls[first.nextpoint];
    const int32_t x0 = first.x, y0 = first.y;
    const int32_t fx = second.x - x0, fy = second.y - y0;
    const uint32_t lengthsquared = static_cast<uint32_t>(fx) * static_cast<uint32_t>(fx) +
                                   static_cast<uint32_t>(fy) * static_cast<uint32_t>(fy);
    const int32_t r = fastreciprocal(intsqrt(lengthsquared));
    const int32_t i = mulscale21(slope, r);
    const int32_t gx = mulwrapped(i, fx), gy = mulwrapped(i, fy);

    // Screen basis before scaling by the height.
    int32_t su = -mulscale19(camsin, viewwidthinverse), sv = mulscale19(camcos, viewwidthinverse);
    int32_t ou = mulwrapped(camx, 256), ov = mulwrapped(-camy, 256);
    const int32_t k = static_cast<int32_t>(int64_t{x1 - halfviewwidth} * viewwidthinverse);
    int32_t pu = mulscale16(mulwrapped(camcos, 16), viewrangeinverse) - mulscale27(camsin, k);
    int32_t pv = mulscale16(mulwrapped(camsin, 16), viewrangeinverse) + mulscale27(camcos, k);
    const int32_t zd = mulwrapped(depthscale, 512);
    // Shifted right by 6 later, the first term gives row y a depth numerator of (y + 1 - horizon)
    // * zd / 65536. The second adds the slope's tilt at column x1, and dz is that tilt's change
    // per column.
    int32_t zn = mulscale10(1 - horizon, zd) - dmulscale17(-gy, pu, gx, pv);
    const int32_t dz = -dmulscale25(-gy, su, gx, sv);

    if ((flags & PLANE_FIRSTWALLALIGN) != 0) {
        const int32_t ax = mulscale14(fx, r), ay = mulscale14(fy, r);
        // Stretches the axis across the wall by the length of the incline, with 4096 as one: slope
        // 0 gives q = 4096 and no change, slope 4096 gives about 5793, or 1.41 times.
        const int32_t q = intsqrt(static_cast<uint32_t>(slope * slope) + 16777216u);
        auto alongwall = [&](int32_t& a, int32_t& b) {
            const int32_t along = dmulscale16(a, ax, b, ay);
            b = mulscale12(dmulscale16(a, ay, -b, ax), q);
            a = along;
        };
        alongwall(su, sv);
        alongwall(pu, pv);
        const int32_t rx = mulwrapped(camx - x0, 256), ry = mulwrapped(camy - y0, 256);
        ou = dmulscale16(rx, ax, ry, ay);
        ov = mulscale12(dmulscale16(ry, ax, -rx, ay), q);
    }
    // The steps swap with a sign change but the origins without one, because the v steps are
    // multiplied by -h below while ov already carries its sign. After scaling, this is a plain
    // exchange of u and v.
    if ((flags & PLANE_SWAPAXES) != 0) {
        int32_t t = su;
        su = -sv;
        sv = -t;
        t = pu;
        pu = -pv;
        pv = -t;
        t = ou;
        ou = ov;
        ov = t;
    }
    // Steps and origin are negated together, so the texture flips about its origin. Panning is
    // added afterwards and keeps its direction.
    if ((flags & PLANE_MIRRORFIRST) != 0) {
        su = -su;
        pu = -pu;
        ou = -ou;
    }
    if ((flags & PLANE_MIRRORSECOND) != 0) {
        sv = -sv;
        pv = -pv;
        ov = -ov;
    }

    // Scaled by the camera's height above the plane (x 256).
    const int32_t h = mulwrapped(height - camz, 256) + dmulscale9(gx, camy - y0, -gy, camx - x0);
    const int32_t extra = (flags & PLANE_DOUBLEDENSITY) != 0 ? 1 : 0;
    // Scales coordinates so that 32-bit wraparound is one tile. With xbits 6, xs is 2 and ou moves
    // 2^22 per world unit, repeating every 1024 units; double density makes that 512. Panning by
    // 256 is likewise one whole tile, whatever its size.
    const int32_t xs = 8 - tile.xbits + extra, ys = 8 - tile.ybits + extra;
    pu = shiftwrapped(mulscale20(pu, h), xs);
    su = shiftwrapped(mulscale28(su, h), xs);
    pv = shiftwrapped(mulscale20(pv, -h), ys);
    sv = shiftwrapped(mulscale28(sv, -h), ys);
    ou = shiftwrapped(ou, xs + 12) + mulwrapped(panx, 1 << 24);
    ov = shiftwrapped(ov, ys + 12) + mulwrapped(pany, 1 << 24);

    ShadeFillRec fill{};
    fill.table = table;
    fill.visibility = mulscale16(mulscale13(sectorvisibility(wallvisibility, sector.visrange), h), depthscale);
    fill.step = zd >> 16;
    fill.drift = mulscale16(dz, projyscale);
    // Starts at the end of the table that the drift moves away from, leaving the most room before
    // a restart. With viewheight 480 and no positive drift, rows 0..479 begin at entries
    // 15900..16379.
    fill.startoffset = fill.drift > 0 ? 4 * 32768 : (16380 - viewheight) * 32768;

    // zd >> 16 is one row's change, so zd >> 13 covers the eight rows between two exact texture
    // positions, negative because strips run upward. It must be set before setslopedspan, which
    // copies it.
    slopedepthstep = -(zd >> 13);
    setslopedspan(tile.xbits + 256 * tile.ybits, tile.pixels, -rowoffsets[1]);

    bool started = false;
    for (int32_t x = x1; x <= x2; x++) {
        // openbottom and ceilingedge are exclusive, hence the - 1. A floor starts no higher than
        // flooredge, and a ceiling ends above ceilingedge.
        int32_t y1 = floor ? (opentop[x] > flooredge[x] ? opentop[x] : flooredge[x]) : opentop[x];
        int32_t y2 = (floor ? openbottom[x] : (openbottom[x] < ceilingedge[x] ? openbottom[x] : ceilingedge[x])) - 1;
        y1 = y1 < 0 ? 0 : y1;
        y2 = y2 > viewheight - 1 ? viewheight - 1 : y2;
        // This also runs when the first column is empty, and y1 has no upper clamp, so the fill
        // may start beyond the table. The tests on lower and upper below catch that before
        // anything is written.
        if (!started) {
            restartfill(fill, zn, zd, y1);
            started = true;
        }
        if (y1 <= y2) {
            // The drift is not bounded: when the column's rows would leave the table, the fill
            // starts again from the offset's start value.
            int32_t base = fill.offset >> 15;
            if (base + y1 < 0 || base + y2 >= SLOPESHADELIMIT || fill.lower >= SLOPESHADELIMIT ||
                fill.upper < 0) {
                restartfill(fill, zn, zd, y1);
                base = fill.offset >> 15;
            }
            // Both loops extend one contiguous range, so any gap between the old range and this
            // column's rows is filled as well. Entries already inside the range are left as they
            // are.
            while (fill.lower >= y1 + base) {
                slopeshades[fill.lower--] = shaderow(fill, fill.lowerm);
                fill.lowerm -= fill.step;
            }
            while (fill.upper <= y2 + base) {
                slopeshades[fill.upper++] = shaderow(fill, fill.upperm);
                fill.upperm += fill.step;
            }
            slopeufactor = pu >> 10;
            slopevfactor = pv >> 10;
            // Depth is taken at the bottom row y2, matching the destination and shade pointers
            // passed below, since the strip is drawn upward from there.
            slopedepth = (zn >> 6) + mulscale16(y2, zd);
            drawslopedspan(frameorigin + rowoffsets[y2] + x, fastreciprocal(slopedepth >> 3),
                           &slopeshades[y2 + base], y2 - y1 + 1, static_cast<uint32_t>(ou),
                           static_cast<uint32_t>(ov));
            if ((x & 15) == 0) callgameservice();
        }
        // Advanced for empty columns too, otherwise later strips would use the texture, depth and
        // shade offset of the wrong column.
        pu += su;
        pv += sv;
        zn += dz;
        fill.offset += fill.drift;
    }
}

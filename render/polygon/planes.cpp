// Texture planes: walls, planes with their alignments, and the sky.
#include "render/polygon/planes.h"

#include <algorithm>
#include <cmath>

#include "geometry/squareroot.h"
#include "render/classic/camera.h"
#include "render/classic/sky.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "render/polygon/polygons.h"
#include "render/polygon/spans.h"
#include "world/tiles.h"

namespace {

// The planes (wx - camx) * D and (wy - camy) * D of any horizontal or sloped surface: the
// world offset from the camera of the point seen at a screen position, times its D.
void worldoffsetplanes(ScreenPlane& ex, ScreenPlane& ey) {
    // At the middle column the sine and cosine side terms cancel and leave g / range times
    // (cosine, sine), the view direction. Moving one half width sideways adds g times (-sine,
    // cosine). camcos and camsin count 16384 as 1, viewrange counts 65536 as 1.
    const double g = 16.0 * polyheightscale * polyprojection;
    const double cosine = camcos / 16384.0, sine = camsin / 16384.0;
    const double range = viewrange / 65536.0;
    // Keeps the divisions finite while the half width is not yet positive.
    const double hw = polyhalfwidth > 0.0 ? polyhalfwidth : 1.0;
    ex = {-g * sine / hw, 0.0, g * (cosine / range + sine)};
    ey = {g * cosine / hw, 0.0, g * (sine / range - cosine)};
}

// Weighted sum of three planes. A plane is linear in screen x and y, so the sum is again a plane
// and can be interpolated the same way.
ScreenPlane combine(const ScreenPlane& a, double ka, const ScreenPlane& b, double kb, const ScreenPlane& c, double kc) {
    return {a.x * ka + b.x * kb + c.x * kc, a.y * ka + b.y * kb + c.y * kc, a.c * ka + b.c * kb + c.c * kc};
}

// Planes of the surface z = base + slopex * (x - camx) + slopey * (y - camy) under the world
// mappings u and v (coefficients of x, y and a constant).
bool setslopeplanes(double base, double slopex, double slopey, const double* umap, const double* vmap) {
    // `base` is the surface height at the camera's own x and y. When it meets the camera height
    // there is nothing to divide by, so the function returns false and leaves textureplanes as
    // they were.
    const double above = base - camz;
    if (std::fabs(above) < 1e-6) return false;
    ScreenPlane ex, ey;
    worldoffsetplanes(ex, ey);
    // (z - camz) * D = K * (y - half height) at every point of the surface.
    const ScreenPlane k{0.0, polyprojection, -polyprojection * polyhalfheight};
    // Comes from multiplying z - camz = above + slopex * dx + slopey * dy by D: the left side is
    // k, dx * D is ex and dy * D is ey. Solving for D gives this sum.
    ScreenPlane d = combine(k, 1.0 / above, ex, -slopex / above, ey, -slopey / above);
    textureplanes.d = d;
    const double cx = camx, cy = camy;
    // The mapping takes world positions, while ex and ey are offsets from the camera. The factor
    // on d adds the mapping's value at the camera, which makes the result u * D.
    textureplanes.u = combine(ex, umap[0], ey, umap[1], d, umap[0] * cx + umap[1] * cy + umap[2]);
    textureplanes.v = combine(ex, vmap[0], ey, vmap[1], d, vmap[0] * cx + vmap[1] * cy + vmap[2]);
    return true;
}

}  // namespace

// Powers of two are returned as they are: 64 gives 64, 65 gives 128. Zero and negative sizes give
// 1, and the limit of 2^30 keeps the shift from overflowing.
int32_t poweroftwoabove(int32_t size) {
    int32_t p = 1;
    while (p < size && p < (1 << 30)) p <<= 1;
    return p;
}

void setpanelplanes(const ClippedLine& line, double ustart, double uend, double alignz, double vperz,
                    double voffset, bool flipv) {
    const double k = polyprojection;
    // One over depth is linear across the screen, depth itself is not, so both ends are turned
    // into reciprocals first. Both depths must be nonzero.
    const double r0 = polyheightscale / line.c0.depth, r1 = polyheightscale / line.c1.depth;
    // A line with no width on screen has no gradient; its planes take the value of the first end.
    const double dx = line.x0 != line.x1 ? (r0 - r1) * k / (line.x0 - line.x1) : 0.0;
    const ScreenPlane d{dx, 0.0, k * r0 - dx * line.x0};
    // t0 and t1 tell how far along the whole wall the clipped ends lie. With u from 0 to 64, an
    // end clipped to t = 0.25 gets u = 16.
    auto uat = [&](double t) { return ustart + (uend - ustart) * t; };
    // u times D is interpolated instead of u, because only the product is linear on screen.
    const double u0 = k * r0 * uat(line.t0), u1 = k * r1 * uat(line.t1);
    const double ux = line.x0 != line.x1 ? (u0 - u1) / (line.x0 - line.x1) : 0.0;
    const ScreenPlane u{ux, 0.0, u0 - ux * line.x0};
    // v * D = K * vperz * (y - half height) + D * ((camz - alignz) * vperz + voffset)
    const double vy = k * vperz;
    const double shift = (camz - alignz) * vperz + voffset;
    // d.y is zero for an upright panel, so the row coefficient is vy alone.
    ScreenPlane v{d.x * shift, vy, d.c * shift - vy * polyhalfheight};
    // Negating v * D but not D turns v into -v, which flips the picture vertically.
    if (flipv) v = {-v.x, -v.y, -v.c};
    textureplanes = {d, u, v};
}

void setwallplanes(const ClippedLine& line, const WallRec& wall, int32_t tile, double alignz, int32_t flags,
                   double ushift) {
    double ustart = wall.panx + ushift, uend = wall.repeatx * 8.0 + wall.panx + ushift;
    if ((flags & WALL_MIRRORX) != 0) {
        // Mirroring reflects both ends about the middle of the span, which swaps them. With panx
        // 10 and repeatx 8 the axis is 84, and 10 to 74 becomes 74 to 10. ushift is added after
        // the reflection, so its direction is kept.
        const double axis = 2.0 * (wall.panx + 4.0 * wall.repeatx);
        ustart = axis - wall.panx + ushift;
        uend = axis - wall.repeatx * 8.0 - wall.panx + ushift;
    }
    // Panning counts 256ths of the height rounded up to a power of two: for a tile 100 high, pany
    // 64 moves the picture by 64 * 128 / 256 = 32 texels.
    setpanelplanes(line, ustart, uend, alignz, wall.repeaty / 2048.0,
                   wall.pany * poweroftwoabove(tileheight[tile]) / 256.0, (flags & WALL_MIRRORY) != 0);
}

bool sethorizontalplanes(double z, const double* umap, const double* vmap) {
    return setslopeplanes(z, 0.0, 0.0, umap, vmap);
}

bool setsectorplanes(int32_t sector, bool floor, int32_t tile) {
    const SectorRec& rec = sectors[sector];
    const int32_t flags = floor ? rec.floorflags : rec.ceilingflags;
    const int32_t height = floor ? rec.floorheight : rec.ceilingheight;
    const int32_t slope = floor ? rec.floorslope : rec.ceilingslope;
    const uint8_t panx = floor ? rec.floorpanx : rec.ceilingpanx;
    const uint8_t pany = floor ? rec.floorpany : rec.ceilingpany;
    // The sector's first wall serves as the hinge of a slope and as the axis of wall-relative
    // alignment.
    const WallRec& first = walls[rec.firstwall];
    const WallRec& second = walls[first.nextpoint];
    const double wdx = static_cast<double>(second.x) - first.x, wdy = static_cast<double>(second.y) - first.y;

    // The plane's height as the sector queries compute it, in doubles.
    double slopex = 0.0, slopey = 0.0;
    const bool sloped = (flags & PLANE_SLOPED) != 0;
    if (sloped) {
        const uint32_t squared = static_cast<uint32_t>(static_cast<int32_t>(wdx * wdx + wdy * wdy));
        const double length = intsqrt(squared) * 32.0;
        // A first wall of no length has no direction to tilt about, so the plane stays level.
        if (length != 0.0) {
            // The gradient is at right angles to the first wall, so the height along that wall
            // stays constant. For a wall 1024 long in +x and slope 4096, slopey is 4096 * 1024 /
            // (8 * 32768) = 16 height units per world unit.
            slopex = -slope * wdy / (8.0 * length);
            slopey = slope * wdx / (8.0 * length);
        }
    }
    // The stored height belongs to the first wall's line; this carries it to the camera position,
    // which setslopeplanes takes as its origin.
    const double base = height + slopex * (camx - first.x) + slopey * (camy - first.y);

    // One texel covers 16 world units, or 8 at double density.
    const double s = (flags & PLANE_DOUBLEDENSITY) != 0 ? 1.0 / 8.0 : 1.0 / 16.0;
    double umap[3] = {s, 0.0, 0.0}, vmap[3] = {0.0, -s, 0.0};
    int32_t flips = flags;
    const bool relative = (flags & PLANE_FIRSTWALLALIGN) != 0;
    if (relative) {
        const double length = std::sqrt(wdx * wdx + wdy * wdy);
        // Falls back to the x axis when the wall has no length, avoiding a division by zero.
        const double nx = length > 0.0 ? wdx / length : 1.0, ny = length > 0.0 ? wdy / length : 0.0;
        // x' = (P - W) . n, y' = (P.y - W.y) * n.x - (P.x - W.x) * n.y
        umap[0] = s * nx;
        umap[1] = s * ny;
        // Makes u zero at the wall's first point, so the picture moves and turns with that wall.
        umap[2] = -s * (first.x * nx + first.y * ny);
        vmap[0] = s * ny;
        vmap[1] = -s * nx;
        vmap[2] = -s * (first.x * ny - first.y * nx);
        // Toggles the mirror of the mapping that runs across the wall. That mapping is in vmap
        // here but will be in umap after a swap, hence the choice of flag.
        flips ^= (flags & PLANE_SWAPAXES) != 0 ? PLANE_MIRRORFIRST : PLANE_MIRRORSECOND;
    }
    // The swap comes before the mirrors, so the mirror flags act on the axes as they end up.
    if ((flags & PLANE_SWAPAXES) != 0) std::swap(umap, vmap);
    if ((flips & PLANE_MIRRORFIRST) != 0) {
        for (double& c : umap) c = -c;
    }
    if ((flips & PLANE_MIRRORSECOND) != 0) {
        for (double& c : vmap) c = -c;
    }
    if (sloped && relative) {
        // Distance along the incline is longer than its footprint on the map: slope 4096 gives a
        // factor of sqrt(2), about 1.414. Without it the picture would look stretched down the
        // slope.
        const double stretch = std::sqrt(1.0 + (slope / 4096.0) * (slope / 4096.0));
        double* along = (flags & PLANE_SWAPAXES) != 0 ? umap : vmap;
        // The constant is scaled too, which keeps the zero line on the first wall. Panning is
        // added afterwards and is not stretched.
        for (int i = 0; i < 3; i++) along[i] *= stretch;
    }
    // The low four bits of tilesizebits give the width as a power of two, the high bits the
    // height. With a width of 64, panx 128 shifts by 32 texels.
    umap[2] += (1 << (tilesizebits[tile] & 15)) * panx / 256.0;
    vmap[2] += (1 << (tilesizebits[tile] >> 4)) * pany / 256.0;
    return setslopeplanes(base, slopex, slopey, umap, vmap);
}

void drawskystrips(int32_t sector, bool floor, double x0, double e0, double x1, double e1) {
    const SectorRec& rec = sectors[sector];
    int32_t tile = validtile(floor ? rec.floortile : rec.ceilingtile);
    // The animation offset can lead to another tile number, so the result is checked again.
    tile = validtile(tile + tileanimoffset(tile));
    // Gives 1 to 256 pieces. The count has to be a power of two for the mask that picks a piece
    // below.
    const int32_t piecebits = std::clamp<int32_t>(skytilebits, 0, 8);
    const int32_t pieces = 1 << piecebits;
    const double width = static_cast<double>(1 << (tilesizebits[tile] & 15)) * pieces;
    const int32_t height = tileheight[tile];
    const double range = viewrange > 0 ? viewrange : 1;
    const double hw = polyhalfwidth;
    const uint8_t panx = floor ? rec.floorpanx : rec.ceilingpanx;
    const uint8_t pany = floor ? rec.floorpany : rec.ceilingpany;
    surfaceshade = floor ? rec.floorshade : rec.ceilingshade;
    surfacepalette = floor ? rec.floorpalette : rec.ceilingpalette;
    surfaceflags = floor ? rec.floorflags : rec.ceilingflags;
    surfacesky = false;
    for (int32_t i = 1; i < pieces; i++) surfacesky |= skytileoffsets[i] != skytileoffsets[0];
    // Fog stays off for the whole sky, so each way out of this function has to resume it.
    pauseglfog(true);

    // Only the view's columns matter; keeps the piece loop short for far-reaching ends.
    const double left = std::max(x0, -2.0), right = std::min(x1, viewwidth + 2.0);
    if (left >= right) {
        pauseglfog(false);
        return;
    }
    auto edgeat = [&](double x) { return x1 == x0 ? e0 : e0 + (x - x0) * (e1 - e0) / (x1 - x0); };

    // D is the same at every point, so the sky is mapped without perspective; its tiny value
    // places it far away.
    const double d = viewwidth * 1e-7;
    const double vy = static_cast<double>(depthscale) * viewrange / 4294967296.0;
    // The texel row at screen row 0, chosen so that the row at polyhalfheight shows the middle of
    // the picture, moved by skyyoffset and the panning.
    const double vc = -polyhalfheight * vy + (height >> 1) + skyyoffset + pany * poweroftwoabove(height) / 256.0;

    // Rows beyond the picture: its last row under a floor sky, its first above a ceiling sky.
    surfacetile = static_cast<int16_t>(validtile(tile + skytileoffsets[0]));
    const double limitv = floor ? height : 0.0;
    // With no vertical scale there is no screen row at which the picture ends, and the division
    // below would fail.
    if (vy > 0.0) {
        const double limity = (limitv - vc) / vy;
        // u and v are constant here, so the whole band repeats one texel of the border row.
        textureplanes = {{0.0, 0.0, d}, {0.0, 0.0, 0.0}, {0.0, 0.0, d * (floor ? height - 1 : 0)}};
        // The edge, replaced by the limit row where that row lies beyond it.
        auto beyond = [&](double x) {
            const double e = edgeat(x);
            return floor ? std::max(e, limity) : std::min(e, limity);
        };
        double points[3] = {left, right, right};
        int count = 2;
        const double el = edgeat(left), er = edgeat(right);
        // The ends lie on opposite sides of the limit row, so the bounded edge has a bend.
        // Splitting there keeps both parts straight: ends at 100 and 200 with limit 150 split
        // halfway.
        if ((el - limity) * (er - limity) < 0.0) {
            points[1] = left + (right - left) * (limity - el) / (er - el);
            count = 3;
        }
        for (int i = 0; i + 1 < count; i++) {
            const double a = points[i], b = points[i + 1];
            // Floor edges run left to right and ceiling edges right to left, as in the strip loop
            // below; the two places must agree.
            if (floor) {
                coverspans(static_cast<float>(a), static_cast<float>(beyond(a)), static_cast<float>(b),
                           static_cast<float>(beyond(b)));
            } else {
                coverspans(static_cast<float>(b), static_cast<float>(beyond(b)), static_cast<float>(a),
                           static_cast<float>(beyond(a)));
            }
        }
    }

    // One strip per piece, the pieces evenly spaced in angle.
    const double pieceangle = 2048.0 / pieces;
    const double ux = width * range / (2048.0 * 256.0 * hw);
    // The angle at the left column, with 2048 units to a full turn. At viewrange 65536 the screen
    // edges lie 256 units either side of camangle, a view of 90 degrees.
    double angle = camangle + (left - hw) * range / (256.0 * hw);
    // Rounds down, not towards zero, so with 8 pieces an angle of -10 belongs to piece -1, which
    // the mask below turns into piece 7.
    int32_t piece = static_cast<int32_t>(std::floor(angle / pieceangle));
    double stripleft = left;
    for (int guard = 0; guard <= 2 * pieces + 2 && stripleft < right; guard++, piece++) {
        const double start = piece * pieceangle;
        double stripright = hw + (start + pieceangle - camangle) * 256.0 * hw / range;
        // The last permitted round reaches to the right end whatever the angles say, so the loop
        // is bounded and leaves no columns undrawn.
        if (stripright > right || guard == 2 * pieces + 2) stripright = right;
        // Rounding can put a piece's end at or before the current column; such a piece is skipped
        // and stripleft stays put.
        if (stripright <= stripleft) continue;
        surfacetile = static_cast<int16_t>(validtile(tile + skytileoffsets[piece & (pieces - 1)]));
        // Chosen so that u equals panx at the column where the piece starts, and grows by one tile
        // width up to its end.
        const double uc = panx + (camangle - start) * width / 2048.0 - hw * ux;
        textureplanes = {{0.0, 0.0, d}, {d * ux, 0.0, d * uc}, {0.0, d * vy, d * vc}};
        const float a = static_cast<float>(stripleft), b = static_cast<float>(stripright);
        if (floor) {
            coverspans(a, static_cast<float>(edgeat(stripleft)), b, static_cast<float>(edgeat(stripright)));
        } else {
            coverspans(b, static_cast<float>(edgeat(stripright)), a, static_cast<float>(edgeat(stripleft)));
        }
        // The next strip starts at exactly this column, so neighbouring pieces leave no gap and do
        // not overlap.
        stripleft = stripright;
    }
    surfacesky = false;
    pauseglfog(false);
}

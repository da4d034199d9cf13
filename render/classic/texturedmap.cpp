// The textured overhead map: projection, outline clipping to the view window, the row fill with
// winding crossings, floor texture axes and the floor sprites.
#include "render/classic/texturedmap.h"

#include <algorithm>
#include <cmath>

#include "geometry/squareroot.h"
#include "render/classic/frame.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/planetile.h"
#include "render/classic/scene.h"
#include "render/classic/spans.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/mapseen.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

// Draws the map by turning each seen sector, and later each floor sprite, into an outline in
// screen coordinates that is clipped to the view window and filled row by row. MapView projects
// points to the screen, and its inverse yields texture coordinates that are affine in the pixel
// position. Sprites are gathered while the sectors are drawn, then sorted by z and laid on top.
// The outline, crossing and sprite arrays are shared scratch space, so one shape must be filled
// before the next is projected, and two maps cannot be drawn at the same time.
constexpr int32_t FLOORSPRITESHADE = 6;  // floor sprites on the map are drawn this much darker

// One outline point in 20.12 screen coordinates and the point after it in its loop.
struct MapPoint {
    int64_t x, y;
    int32_t next;
};

// The outline is both input and result of each clipping pass, with `clipped` as the buffer in
// between. The points of a loop must be consecutive, because clipside finds loop ends by looking
// for a `next` that is not the following index.
MapPoint outline[MAPPOINTLIMIT], clipped[MAPPOINTLIMIT];
int32_t outlinecount;

// Per screen row: the x of every edge crossing its centre (20.12) and the edge's direction.
struct Crossing {
    int64_t x;
    int32_t winding;
};
Crossing crossings[VIEWROWLIMIT][MAPCROSSINGLIMIT];
int32_t crossingcount[VIEWROWLIMIT];

int16_t floorsprites[SPRITELIMIT];
int32_t floorspritecount;

int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }

// World to screen (20.12) and back, for one drawing of the map.
struct MapView {
    // (cx, cy) is the world point at the screen centre. xv and yv hold the rotation times the
    // zoom, xva and yva the same scaled by the view aspect for the vertical direction, and det is
    // the determinant that unproject divides by, so it must not be 0.
    int64_t cx, cy, xv, yv, xva, yva;
    double det;
    void project(int64_t wx, int64_t wy, int64_t& sx, int64_t& sy) const {
        const int64_t ox = wx - cx, oy = wy - cy;
        // Half the screen width in 20.12 is width * 2048. An xv of 2^28 means one pixel per world
        // unit, since the shift by 16 leaves 4096.
        sx = int64_t{screenwidth} * 2048 + ((ox * xv - oy * yv) >> 16);
        sy = int64_t{screenheight} * 2048 + ((ox * yva + oy * xva) >> 16);
    }
    // The world point under a screen position given in pixels.
    void unproject(double px, double py, double& wx, double& wy) const {
        const double sx = (px - screenwidth / 2.0) * 65536.0 * 4096.0, sy = (py - screenheight / 2.0) * 65536.0 * 4096.0;
        wx = cx + (static_cast<double>(xva) * sx + static_cast<double>(yv) * sy) / det;
        wy = cy + (static_cast<double>(xv) * sy - static_cast<double>(yva) * sx) / det;
    }
};

// A texture coordinate that is affine in the screen: base + dx * sx + dy * sy at the screen
// position (sx, sy) in pixels (pixel (px, py) has its centre at px + 0.5, py + 0.5), in the span
// routines' 32-bit wrapping units.
struct Affine {
    double base, dx, dy;
    uint32_t at(int32_t px, int32_t py) const {
        // Converting a double outside the target's range is undefined, so the value is first
        // reduced to one 2^32 period. A tiny negative remainder can round up to exactly 2^32,
        // which the 64-bit step accepts and the last cast turns into 0.
        double value = std::fmod(base + dx * (px + 0.5) + dy * (py + 0.5), 4294967296.0);
        if (value < 0) value += 4294967296.0;
        return static_cast<uint32_t>(static_cast<uint64_t>(value));
    }
    // Going through a signed integer lets a negative step wrap modulo 2^32, which matches the
    // wrapping coordinates.
    uint32_t step() const { return static_cast<uint32_t>(static_cast<int64_t>(std::llround(dx))); }
};

// The affine form on the screen of a coordinate given as wu * world x + wv * world y + c.
Affine onscreen(const MapView& view, double wu, double wv, double c) {
    // The inverse projection is affine, so three samples define the coordinate everywhere: its
    // value at the screen's origin and the differences one pixel to the right and one pixel down.
    double x0, y0, x1, y1, x2, y2;
    view.unproject(0.0, 0.0, x0, y0);
    view.unproject(1.0, 0.0, x1, y1);
    view.unproject(0.0, 1.0, x2, y2);
    const double origin = wu * x0 + wv * y0 + c;
    const double alongx = wu * x1 + wv * y1 + c - origin, alongy = wu * x2 + wv * y2 + c - origin;
    return {origin, alongx, alongy};
}

// Sutherland-Hodgman against one window side, loop by loop: a loop stays closed and keeps its
// winding inside the side, and loops left with fewer than 3 points are dropped.
template <typename Inside, typename Cross>
void clipside(Inside inside, Cross cross) {
    int32_t count = 0;
    for (int32_t start = 0; start < outlinecount;) {
        int32_t end = start;
        while (end + 1 < outlinecount && outline[end].next == end + 1) ++end;
        const int32_t first = count;
        // One edge can add two points, so the loop stops while there is still room for both.
        for (int32_t i = start; i <= end && count < MAPPOINTLIMIT - 2; ++i) {
            const MapPoint& a = outline[i];
            const MapPoint& b = outline[i == end ? start : i + 1];
            const bool ina = inside(a), inb = inside(b);
            // The start point is kept if it is inside, and a crossing is added whenever the edge
            // changes sides. Both get a placeholder `next`, which is set once the size of the
            // clipped loop is known.
            if (ina) clipped[count++] = {a.x, a.y, 0};
            if (ina != inb) clipped[count++] = cross(a, b);
        }
        // Rewinding the count discards the points of a loop that has collapsed.
        if (count - first < 3) {
            count = first;
        } else {
            for (int32_t i = first; i < count; ++i) clipped[i].next = i + 1 < count ? i + 1 : first;
        }
        start = end + 1;
    }
    std::copy(clipped, clipped + count, outline);
    outlinecount = count;
}

// Interpolates from a to b at the place where the other coordinate, running from va to vb, reaches
// `edge`: a = 0, b = 100, va = 0, vb = 200 and edge = 50 give 25. va and vb must differ; clipside
// calls it only for edges that change sides, and filloutline skips horizontal ones.
int64_t crossat(int64_t a, int64_t b, int64_t va, int64_t vb, int64_t edge) {
    return a + (b - a) * (edge - va) / (vb - va);
}

// Clips the outline to the view window; false when nothing of it is left.
bool cliptowindow() {
    // The far limits include the whole last pixel: a viewright of 319 gives 319 * 4096 + 4095 =
    // 1310719.
    const int64_t left = int64_t{viewleft} * 4096, right = int64_t{viewright} * 4096 + 4095;
    const int64_t top = int64_t{viewtop} * 4096, bottom = int64_t{viewbottom} * 4096 + 4095;
    // `outside` collects the sides that some point lies beyond, and `all` the sides that every
    // point lies beyond. An empty outline leaves `all` at 15 and is therefore rejected too.
    int32_t outside = 0, all = 15;
    for (int32_t i = 0; i < outlinecount; ++i) {
        const MapPoint& p = outline[i];
        const int32_t code = (p.x < left ? 1 : 0) | (p.x > right ? 2 : 0) | (p.y < top ? 4 : 0) | (p.y > bottom ? 8 : 0);
        outside |= code;
        all &= code;
    }
    if (all != 0) return false;  // wholly beyond one side: no clipping work at all
    // The codes stay usable through all four passes, because clipping only adds points between
    // existing ones and so cannot push the outline past a side it did not cross before.
    if (outside & 1)
        clipside([&](const MapPoint& p) { return p.x >= left; },
                 [&](const MapPoint& a, const MapPoint& b) {
                     // The new point takes the limit itself as its x, and only y is interpolated,
                     // so rounding cannot leave it outside.
                     return MapPoint{left, crossat(a.y, b.y, a.x, b.x, left), 0};
                 });
    if (outside & 2)
        clipside([&](const MapPoint& p) { return p.x <= right; },
                 [&](const MapPoint& a, const MapPoint& b) {
                     return MapPoint{right, crossat(a.y, b.y, a.x, b.x, right), 0};
                 });
    if (outside & 4)
        clipside([&](const MapPoint& p) { return p.y >= top; },
                 [&](const MapPoint& a, const MapPoint& b) {
                     return MapPoint{crossat(a.x, b.x, a.y, b.y, top), top, 0};
                 });
    if (outside & 8)
        clipside([&](const MapPoint& p) { return p.y <= bottom; },
                 [&](const MapPoint& a, const MapPoint& b) {
                     return MapPoint{crossat(a.x, b.x, a.y, b.y, bottom), bottom, 0};
                 });
    return outlinecount >= 3;
}

// Calls span(row, first column, last column) for every run of pixels whose centres lie inside
// the outline by the nonzero winding rule.
template <typename Span>
void filloutline(Span span) {
    int64_t highest = INT64_MAX, lowest = INT64_MIN;
    for (int32_t i = 0; i < outlinecount; ++i) {
        highest = std::min(highest, outline[i].y);
        lowest = std::max(lowest, outline[i].y);
    }
    // Adding 4095 before the shift rounds up, giving the first row whose centre is at or below y:
    // 2048 gives row 0 and 2049 gives row 1. The last row uses the same formula minus 1, so a
    // centre exactly on the bottom edge is left out.
    const int32_t firstrow = std::max<int32_t>(viewtop, static_cast<int32_t>((highest - 2048 + 4095) >> 12));
    const int32_t lastrow = std::min<int32_t>(viewbottom, static_cast<int32_t>((lowest - 2048 + 4095) >> 12) - 1);
    if (firstrow > lastrow) return;
    for (int32_t row = firstrow; row <= lastrow; ++row) crossingcount[row] = 0;
    for (int32_t i = 0; i < outlinecount; ++i) {
        const MapPoint& a = outline[i];
        const MapPoint& b = outline[a.next];
        if (a.y == b.y) continue;
        // Edges are walked from top to bottom whichever way they run; the original direction
        // survives only as the sign of the winding. As the row range is half-open, a vertex shared
        // by two edges of a chain is not counted twice.
        const bool down = a.y < b.y;
        const MapPoint& upper = down ? a : b;
        const MapPoint& lower = down ? b : a;
        // Rows whose centre lies in [upper.y, lower.y).
        const int32_t from = std::max(firstrow, static_cast<int32_t>((upper.y - 2048 + 4095) >> 12));
        const int32_t to = std::min(lastrow, static_cast<int32_t>((lower.y - 2048 + 4095) >> 12) - 1);
        for (int32_t row = from; row <= to; ++row) {
            // A full row drops further crossings rather than writing past its array.
            if (crossingcount[row] >= MAPCROSSINGLIMIT) continue;
            const int64_t centre = int64_t{row} * 4096 + 2048;
            crossings[row][crossingcount[row]++] = {crossat(upper.x, lower.x, upper.y, lower.y, centre), down ? 1 : -1};
        }
    }
    for (int32_t row = firstrow; row <= lastrow; ++row) {
        Crossing* list = crossings[row];
        const int32_t count = crossingcount[row];
        std::sort(list, list + count, [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        int32_t winding = 0;
        for (int32_t k = 0; k + 1 < count; ++k) {
            winding += list[k].winding;
            // A sum of 0 means the gap to the next crossing lies outside. With an outer loop at 10
            // and 40 and a hole wound the other way at 20 and 30, the sums are 1, 0 and 1, so 10
            // to 20 and 30 to 40 are filled.
            if (winding == 0) continue;
            // Columns are rounded like rows: crossings at 10.0 and 20.0 pixels give columns 10 to
            // 19, and a neighbouring shape that starts at 20.0 begins with column 20, without gap
            // or overlap.
            const int32_t first = std::max<int32_t>(viewleft, static_cast<int32_t>((list[k].x - 2048 + 4095) >> 12));
            const int32_t last =
                std::min<int32_t>(viewright, static_cast<int32_t>((list[k + 1].x - 2048 + 4095) >> 12) - 1);
            if (first <= last) span(row, first, last);
        }
    }
}

// The floor's texture coordinates on the screen, as the 3D view lays them on the world.
bool floortexture(const MapView& view, const SectorRec& sector, const PlaneTileRec& tile, Affine& u, Affine& v) {
    const int32_t flags = sector.floorflags;
    // Before the size shift: 2^20 per world unit along each texture axis.
    double uu = 1048576.0, uv = 0.0, uc = 0.0, vu = 0.0, vv = -1048576.0, vc = 0.0;
    if ((flags & PLANE_FIRSTWALLALIGN) != 0) {
        // The first wall becomes the u axis and its perpendicular the v axis. The constants uc and
        // vc make both coordinates 0 at the wall's first point, so the texture moves with the
        // wall.
        const WallRec& first = walls[sector.firstwall];
        const WallRec& second = walls[first.nextpoint];
        const double dx = second.x - first.x, dy = second.y - first.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // A first wall without length has no direction, so the floor is not drawn.
        if (length == 0) return false;
        const double ux = dx / length, uy = dy / length;
        const double slope = (flags & PLANE_SLOPED) != 0 ? sector.floorslope : 0;
        // A slope of 4096 rises one unit per unit and gives 1.414. The map looks straight down, so
        // v must advance by that much more per horizontal unit to follow the length along the
        // incline.
        const double secant = std::sqrt(slope * slope + 4096.0 * 4096.0) / 4096.0;
        uu = ux * 1048576.0;
        uv = uy * 1048576.0;
        uc = -(first.x * ux + first.y * uy) * 1048576.0;
        vu = -uy * secant * 1048576.0;
        vv = ux * secant * 1048576.0;
        vc = (first.x * uy - first.y * ux) * secant * 1048576.0;
    }
    // The axes are swapped before mirroring, so the mirror flags act on the axes as they end up
    // after the swap.
    if ((flags & PLANE_SWAPAXES) != 0) {
        std::swap(uu, vu);
        std::swap(uv, vv);
        std::swap(uc, vc);
    }
    if ((flags & PLANE_MIRRORFIRST) != 0) uu = -uu, uv = -uv, uc = -uc;
    if ((flags & PLANE_MIRRORSECOND) != 0) vu = -vu, vv = -vv, vc = -vc;
    const int32_t extra = (flags & PLANE_DOUBLEDENSITY) != 0 ? 1 : 0;
    const double uscale = std::ldexp(1.0, 8 - tile.xbits + extra), vscale = std::ldexp(1.0, 8 - tile.ybits + extra);
    // Panning is added after mirroring and is not flipped by it. One step is 2^24, so 128 shifts
    // by half a tile and 256 would be a full turn.
    u = onscreen(view, uu * uscale, uv * uscale, uc * uscale + sector.floorpanx * 16777216.0);
    v = onscreen(view, vu * vscale, vv * vscale, vc * vscale + sector.floorpany * 16777216.0);
    return true;
}

void drawfloor(const MapView& view, const SectorRec& sector) {
    PlaneTileRec tile{};
    if (!prepareplanetile(sector.floortile, false, tile)) return;
    const uint8_t* shades = lookuptables[sector.floorpalette];
    // A palette without its own shade table falls back to the current surface palette, which
    // shadedpalette replaces by 0 if that has none either.
    if (shades == nullptr) shades = lookuptables[shadedpalette(surfacepalette)];
    if (shades == nullptr) return;
    Affine u{}, v{};
    if (!floortexture(view, sector, tile, u, v)) return;
    setflatspanshade(shades);
    setflatspan(tile.xbits, tile.ybits, tile.pixels);
    // The mapping is affine, so the steps hold for the whole floor and only the starting
    // coordinates change from run to run.
    spanstepu = u.step();
    spanstepv = v.step();
    const int32_t level = std::clamp<int32_t>(sector.floorshade, 0, shadecount - 1);
    filloutline([&](int32_t row, int32_t first, int32_t last) {
        // The run is handed over by its right end: coordinates and address belong to column
        // `last`, the count is one less than the number of pixels, and v comes before u.
        drawflatspan(last - first, 0, level * 256, v.at(last, row), u.at(last, row),
                     framebase + rowoffsets[row] + last);
    });
}

// Projects the loops of a sector's walls into the outline. A map stores each loop as a run of
// walls whose last one leads back to the run's first; every run is closed that way here.
void sectoroutline(const MapView& view, const SectorRec& sector) {
    outlinecount = 0;
    const int32_t firstwall = sector.firstwall;
    // A quarter of the point limit leaves room for the points that clipping adds. The other bound
    // keeps a sector's walls within the wall array.
    const int32_t count = std::min<int32_t>(sector.wallcount, std::min<int32_t>(MAPPOINTLIMIT / 4, walltotal - firstwall));
    int32_t loopstart = 0;
    for (int32_t k = 0; k < count; ++k) {
        const WallRec& wall = walls[firstwall + k];
        int64_t sx, sy;
        view.project(wall.x, wall.y, sx, sy);
        // With firstwall = 10 and nextpoints 11, 12, 13, 10, the fourth wall gives 0 instead of 4
        // and so closes the loop at point 0. The last wall taken closes its loop regardless, so
        // that no `next` points past the outline.
        const bool closes = wall.nextpoint - firstwall != k + 1 || k + 1 == count;
        outline[outlinecount++] = {sx, sy, closes ? loopstart : k + 1};
        if (closes) loopstart = k + 1;
    }
}

int32_t floorspriteshade(const SpriteRec& sprite) {
    int32_t shade = sprite.shade + FLOORSPRITESHADE;
    if (sprite.sector >= 0 && sprite.sector < sectortotal) {
        const SectorRec& sector = sectors[sprite.sector];
        // Under an open sky the sprite takes its light from the ceiling's shade, elsewhere from
        // the floor's.
        shade += (sector.ceilingflags & PLANE_SKY) != 0 ? sector.ceilingshade : sector.floorshade;
    }
    return std::clamp<int32_t>(shade, 0, shadecount - 1);
}

void drawfloorsprite(const MapView& view, const SpriteRec& sprite) {
    int32_t tile = validtile(sprite.tile);
    // The animation offset can lead to another tile number, so the result is validated again.
    if (tileanimationframes(tileattrib[tile]) != 0) tile = validtile(tile + tileanimoffset(tile));
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    if (width <= 0 || height <= 0) return;
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    const uint8_t* pixels = tilepixels[tile];
    if (pixels == nullptr) return;
    const uint8_t* shades = lookuptables[shadedpalette(sprite.palette)];
    const bool translucent = (sprite.flags & SPRITE_TRANSLUCENT) != 0;
    if (shades == nullptr || (translucent && blendtable == nullptr)) return;
    marktileused(tile);

    // The rectangle as the 3D view places it: the corner at texel (0, 0) and the axes, in world
    // units x 65536 per texel.
    const bool mirrorx = (sprite.flags & SPRITE_MIRRORX) != 0, mirrory = (sprite.flags & SPRITE_MIRRORY) != 0;
    int32_t xoffset = tilecentrex(tileattrib[tile]) + sprite.offsetx;
    int32_t yoffset = tilecentrey(tileattrib[tile]) + sprite.offsety;
    if (mirrorx) xoffset = -xoffset;
    if (mirrory) yoffset = -yoffset;
    const int64_t s = sine(sprite.angle), c = sine(sprite.angle + 512);
    // i and j are the scaled distances from texel (0, 0) to the texel that sits on the sprite's
    // position. A 64 texel wide tile without offset is anchored at column 32.
    const int64_t i = int64_t{width / 2 + xoffset} * sprite.scalex, j = int64_t{height / 2 + yoffset} * sprite.scaley;
    const int64_t uax = -s * sprite.scalex, uay = c * sprite.scalex, vax = -c * sprite.scaley, vay = -s * sprite.scaley;
    const int64_t originx = (int64_t{sprite.x} << 16) + c * j + s * i, originy = (int64_t{sprite.y} << 16) + s * j - c * i;
    const int64_t cornerx[4] = {originx, originx + uax * width, originx + uax * width + vax * height, originx + vax * height};
    const int64_t cornery[4] = {originy, originy + uay * width, originy + uay * width + vay * height, originy + vay * height};
    outlinecount = 0;
    for (int k = 0; k < 4; ++k) {
        int64_t sx, sy;
        view.project(cornerx[k] >> 16, cornery[k] >> 16, sx, sy);
        outline[outlinecount++] = {sx, sy, (k + 1) % 4};
    }
    if (!cliptowindow()) return;

    // Texel = dot(world - origin, axis) / |axis|^2, in 16.16 texels.
    const double ua = static_cast<double>(uax * uax + uay * uay), va = static_cast<double>(vax * vax + vay * vay);
    // A sprite scaled to nothing along one axis would make the divisions below divide by zero.
    if (ua == 0 || va == 0) return;
    const double ox = originx / 65536.0, oy = originy / 65536.0;
    // One factor of 65536 cancels the scale of the axis vectors, and the other turns the texel
    // into 16.16.
    const Affine u = onscreen(view, uax * 65536.0 * 65536.0 / ua, uay * 65536.0 * 65536.0 / ua,
                              -(ox * uax + oy * uay) * 65536.0 * 65536.0 / ua);
    const Affine v = onscreen(view, vax * 65536.0 * 65536.0 / va, vay * 65536.0 * 65536.0 / va,
                              -(ox * vax + oy * vay) * 65536.0 * 65536.0 / va);
    const uint8_t* shade = shades + floorspriteshade(sprite) * 256;
    const bool reverse = (sprite.flags & SPRITE_REVERSETRANS) != 0;
    filloutline([&](int32_t row, int32_t first, int32_t last) {
        uint8_t* dest = framebase + rowoffsets[row];
        for (int32_t x = first; x <= last; ++x) {
            auto column = static_cast<int64_t>(std::floor((u.base + u.dx * (x + 0.5) + u.dy * (row + 0.5)) / 65536.0));
            auto line = static_cast<int64_t>(std::floor((v.base + v.dx * (x + 0.5) + v.dy * (row + 0.5)) / 65536.0));
            // The projected corners were rounded, so a pixel centre at the rim may map just
            // outside the tile. It must be skipped before mirroring and indexing.
            if (column < 0 || column >= width || line < 0 || line >= height) continue;
            if (mirrorx) column = width - 1 - column;
            if (mirrory) line = height - 1 - line;
            // Tiles are stored column by column, so moving one column on means skipping `height`
            // bytes.
            const uint8_t texel = pixels[column * height + line];
            if (texel == 255) continue;
            if (!translucent) {
                dest[x] = shade[texel];
            } else if (reverse) {
                dest[x] = blendpixel<true>(blendtable, dest[x], shade[texel]);
            } else {
                dest[x] = blendpixel<false>(blendtable, dest[x], shade[texel]);
            }
        }
    });
}

// The floor sprites to lay on the map: floor-aligned, shown, and not one-sided facing down.
void gatherfloorsprites(int32_t sector) {
    // The budget ends the walk even if the sprite list loops back on itself.
    int32_t budget = SPRITELIMIT;
    for (int32_t i = sectorfirstsprite[sector]; i >= 0 && i < SPRITELIMIT && budget-- > 0; i = sectornextsprite[i]) {
        const SpriteRec& sprite = sprites[i];
        if ((sprite.flags & SPRITE_KINDMASK) != SPRITE_KIND_FLOOR) continue;
        if ((sprite.flags & (SPRITE_MIRRORY | SPRITE_ONESIDED)) == (SPRITE_MIRRORY | SPRITE_ONESIDED)) continue;
        if ((sprite.flags & SPRITE_INVISIBLE) != 0) continue;
        if (floorspritecount < SPRITELIMIT) floorsprites[floorspritecount++] = static_cast<int16_t>(i);
    }
}

void sortfloorsprites() {
    // Shell sort in place, ascending by z. Larger z is lower in the world, so the caller walks the
    // result backwards to draw lower sprites first.
    for (int32_t gap = floorspritecount >> 1; gap > 0; gap >>= 1)
        for (int32_t i = gap; i < floorspritecount; ++i)
            for (int32_t k = i - gap; k >= 0 && sprites[floorsprites[k]].z > sprites[floorsprites[k + gap]].z; k -= gap)
                std::swap(floorsprites[k], floorsprites[k + gap]);
}

}  // namespace

void drawtexturedmap(int32_t x, int32_t y, int32_t zoom, int16_t angle) {
    if (rendermode == 3) return;
    frameflipped = false;
    // Cleared before the early returns below, so a map that cannot be drawn leaves no sectors
    // marked from an earlier call.
    std::fill(std::begin(visitedsectors), std::end(visitedsectors), uint8_t{0});

    MapView view{};
    view.cx = x;
    view.cy = y;
    // At angle 1536 and zoom 16384, xv is 2^28 and yv is 0: world x runs right and world y runs
    // down, one pixel per unit.
    view.xv = (int64_t{sine(-angle)} * (int64_t{zoom} << 8)) >> 8;
    view.yv = (int64_t{sine(-angle - 512)} * (int64_t{zoom} << 8)) >> 8;
    view.xva = (view.xv * viewaspect) >> 16;
    view.yva = (view.yv * viewaspect) >> 16;
    view.det = static_cast<double>(view.xv) * static_cast<double>(view.xva) +
               static_cast<double>(view.yv) * static_cast<double>(view.yva);
    // A zoom of 0 ends here, before unproject could divide by zero and before the frame is locked.
    if (view.det == 0) return;

    lockframe();
    if (framebase == nullptr) {
        unlockframe();
        return;
    }
    floorspritecount = 0;
    for (int32_t s = 0; s < sectortotal; ++s) {
        if (!isseen(mapsectorseen, s)) continue;
        const SectorRec& sector = sectors[s];
        sectoroutline(view, sector);
        // A sector outside the window is neither marked as visited nor asked for its sprites, even
        // if one of them would reach into view.
        if (!cliptowindow()) continue;
        gatherfloorsprites(s);
        visitedsectors[s >> 3] |= static_cast<uint8_t>(1 << (s & 7));
        // A sky floor is left blank, but its sector is already marked and its sprites are still
        // drawn.
        if ((sector.floorflags & PLANE_SKY) == 0) drawfloor(view, sector);
        callgameservice();
    }
    sortfloorsprites();
    // Sprites wait until all floors are done, since a sprite can overlap neighbouring sectors
    // whose floors would otherwise cover it.
    for (int32_t k = floorspritecount - 1; k >= 0; --k) {
        drawfloorsprite(view, sprites[floorsprites[k]]);
        callgameservice();
    }
    unlockframe();
}

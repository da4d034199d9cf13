// Wall drawing.
#include "render/classic/walls.h"

#include <cstring>

#include "geometry/fixedpoint.h"
#include "geometry/squareroot.h"
#include "render/classic/camera.h"
#include "render/classic/columnrows.h"
#include "render/classic/columns.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/reciprocal.h"
#include "render/classic/renderstats.h"
#include "render/classic/scene.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tiles.h"

// Projects walls to screen rows and draws their textured columns. projectedge and projectheight
// turn a plane's edge or a plain height into one row per column; wallcolumns fills columnscale and
// columntexel for the same columns. setwallsurface puts the tile, shading and vertical alignment
// into the surface globals, which drawwallcolumns then combines with the rows, scales and texels
// its caller passes. The surface must therefore be set before drawing. Drawing is also limited by
// opentop and openbottom, and goes four columns at a time where it can.
int32_t columnscale[VIEWCOLUMNLIMIT + 4];
int32_t columntexel[VIEWCOLUMNLIMIT + 4];

namespace {

constexpr int32_t TEXTUREROWSLIMIT = 65536;  // rows a vertical position can address (k <= 16)

// Columns near the end of a tile whose height is not a power of two: the position addresses
// rows up to the next power of two, which would read past the tile's pixels, so the column is
// copied here and repeated to fill them.
uint8_t paddedcolumns[4][TEXTUREROWSLIMIT];

// viewheight is a valid result because rows also serve as exclusive ends; clamping before the cast
// keeps far-off rows from wrapping in 16 bits.
int16_t clamprow(int64_t row) {
    return static_cast<int16_t>(row < 0 ? 0 : (row > viewheight ? viewheight : row));
}

void fillrows(int16_t* rows, int32_t from, int32_t to, int16_t value) {
    for (int32_t x = from; x <= to; x++) rows[x] = value;
}

// The height (x 128, relative to the camera) of a sloped plane where the ray (rx, ry) from the
// camera meets the scan's wall, or at the wall's start (t 0) or end (t 2^28).
int32_t slopedheightat(const SectorRec& sector, int32_t height, int32_t slope, const WallRec& wall,
                       bool onedge, int32_t rx, int32_t ry, int32_t endt) {
    // The sector's first wall is the hinge: the slope adds nothing along its line, and the height
    // changes with the distance from it.
    const WallRec& first = walls[sector.firstwall];
    const WallRec& second = walls[first.nextpoint];
    const int32_t fx = second.x - first.x, fy = second.y - first.y;
    const uint32_t lengthsquared = static_cast<uint32_t>(fx) * static_cast<uint32_t>(fx) +
                                   static_cast<uint32_t>(fy) * static_cast<uint32_t>(fy);
    const int32_t g = mulscale15(slope, fastreciprocal(intsqrt(lengthsquared)));
    const WallRec& end = walls[wall.nextpoint];
    const int32_t wdx = end.x - wall.x, wdy = end.y - wall.y;
    int32_t t = endt;
    if (onedge) {
        // 64-bit products: on a large map the 32-bit ones wrap and the edge height jumps,
        // tearing the plane along the view's edge.
        int64_t c = (int64_t{wall.y} - camy) * rx - (int64_t{wall.x} - camx) * ry;
        int64_t d = int64_t{ry} * wdx - int64_t{rx} * wdy;
        // Only the ratio matters; keeping d within 31 bits keeps c << 28 within 64 bits below.
        while (d > (int64_t{1} << 30) || d < -(int64_t{1} << 30)) {
            c >>= 1;
            d >>= 1;
        }
        // t is c / d with 28 fraction bits: c 300 and d 400 give 0.75, or 201326592. The quotient
        // fits 32 bits only while its size stays below about 8, which this test checks. The test
        // also fails when d is 0, so the division is not reached with a zero divisor.
        const int64_t c8 = c >> 3;
        if ((c8 < 0 ? -c8 : c8) < (d < 0 ? -d : d)) {
            t = static_cast<int32_t>((c << 28) / d);
        } else {
            t = static_cast<int32_t>(c);
        }
    }
    const int32_t ex = (wall.x - first.x) * 256 + mulscale20(wdx, t);
    const int32_t ey = (wall.y - first.y) * 256 + mulscale20(wdy, t);
    return (height - camz) * 128 + dmulscale24(-g * fy, ex, g * fx, ey);
}

// Steps 3-7 of the projection: clip the line between the two ends against the top and bottom
// of the view and write the rows.
int projectline(int16_t* rows, int32_t scan, int32_t z1, int32_t z2) {
    int32_t xl = leftcol[scan], xr = rightcol[scan];
    int32_t dl = leftdepth[scan], dr = rightdepth[scan];
    int32_t zl = z1, zr = z2;
    // The bounds scale with depth, so each end is compared with the view's top and bottom at its
    // own distance; a smaller z is higher on the screen.
    const int32_t s1 = mulscale20(topclip, dl), s2 = mulscale20(topclip, dr);
    const int32_t s3 = mulscale20(bottomclip, dl), s4 = mulscale20(bottomclip, dr);
    const int status = (zl < s1 ? EDGE_ABOVELEFT : 0) | (zr < s2 ? EDGE_ABOVERIGHT : 0) |
                       (zl > s3 ? EDGE_BELOWLEFT : 0) | (zr > s4 ? EDGE_BELOWRIGHT : 0);
    // With both ends above the view the whole line is, so its columns get row 0; both below gives
    // viewheight. The returned status describes the line before clipping.
    if ((status & 3) == 3) {
        fillrows(rows, xl, xr, 0);
        return status;
    }
    if ((status & 12) == 12) {
        fillrows(rows, xl, xr, static_cast<int16_t>(viewheight));
        return status;
    }

    // Moves the end that lies beyond a bound to where the line crosses it.
    auto cross = [&](int32_t boundleft, int32_t boundright, bool rightbeyond, int16_t fill) {
        // u is the fraction, with 30 bits, of the way along the wall where its height meets the
        // bound, both being linear between the ends. With bounds of 0 and heights -100 and 300, u
        // is -100 / -400, a quarter. A zero denominator means the lines are parallel and do not
        // cross at one point.
        const int64_t denominator = (int64_t{boundright} - boundleft) - (int64_t{zr} - zl);
        if (denominator == 0) return;
        const int64_t u64 = ((int64_t{zl} - boundleft) << 30) / denominator;
        const int32_t u = static_cast<int32_t>(u64 < 0 ? 0 : (u64 > (1 << 30) ? (1 << 30) : u64));
        const int32_t d = dl + mulscale30(dr - dl, u);
        const int32_t zc = zl + mulscale30(zr - zl, u);
        if (d == 0) return;
        // Equal steps along the wall are not equal steps on the screen, so u is weighted by depth.
        // With dl 100, dr 300 and u one half, d is 200 and the crossing lands 150 / 200, three
        // quarters of the way across the columns.
        int32_t xc = xl + scale(mulscale30(dr, u), xr - xl, d);
        if (rightbeyond) {
            if (xc < xl) return;
            if (xc > xr) xc = xr;
            fillrows(rows, xc + 1, xr, fill);
            xr = xc;
            dr = d;
            zr = zc;
        } else {
            if (xc > xr) return;
            if (xc < xl) xc = xl;
            fillrows(rows, xl, xc, fill);
            xl = xc;
            dl = d;
            zl = zc;
        }
    };
    if ((status & 3) == EDGE_ABOVELEFT || (status & 3) == EDGE_ABOVERIGHT) {
        cross(s1, s2, (status & 3) == EDGE_ABOVERIGHT, 0);
    }
    // The first crossing may have moved an end and its depth, so the lower bounds are worked out
    // again.
    const int32_t b3 = mulscale20(bottomclip, dl), b4 = mulscale20(bottomclip, dr);
    const bool belowleft = zl > b3, belowright = zr > b4;
    if (belowleft != belowright) cross(b3, b4, belowright, static_cast<int16_t>(viewheight));

    const int64_t y1 = dl != 0 ? int64_t{zl} * projyscale / dl : 0;
    const int64_t y2 = dr != 0 ? int64_t{zr} * projyscale / dr : 0;
    int64_t value = int64_t{horizon} * 65536 + 16 * y1;
    // Dividing by the column count leaves the last column one step short of y2: from row 10 to row
    // 20 over ten columns the step is one row and the last column gets row 19. For a single column
    // the divisor is 1.
    const int64_t step = (16 * y2 - 16 * y1) / (xr - xl + 1);
    for (int32_t x = xl; x <= xr; x++) {
        rows[x] = clamprow(value >> 16);
        value += step;
    }
    return status;
}

}  // namespace

int projectedge(int16_t* rows, int32_t scan, int32_t sectorindex, int which) {
    const SectorRec& sector = sectors[sectorindex];
    const int32_t height = which == 0 ? sector.ceilingheight : sector.floorheight;
    const int32_t flags = which == 0 ? sector.ceilingflags : sector.floorflags;
    const int32_t slope = which == 0 ? sector.ceilingslope : sector.floorslope;
    const int32_t wallindex = scanwall[scan];
    // A flat plane has one height, and so does a sloped one along its hinge, so both skip the
    // slope arithmetic.
    if ((flags & PLANE_SLOPED) == 0 || wallindex == sector.firstwall) {
        const int32_t z = (height - camz) * 128;
        return projectline(rows, scan, z, z);
    }
    const WallRec& wall = walls[wallindex];
    // A wall that reaches the view's edge column may be cut off there, so its height is taken
    // where the edge ray meets it; otherwise the wall's own end is used.
    const int32_t z1 = slopedheightat(sector, height, slope, wall, leftcol[scan] == 0,
                                      camcos + camsinrange, camsin - camcosrange, 0);
    const int32_t z2 = slopedheightat(sector, height, slope, wall, rightcol[scan] == viewwidth - 1,
                                      camcos - camsinrange, camsin + camcosrange, 1 << 28);
    return projectline(rows, scan, z1, z2);
}

// The height is already relative to the camera; unlike projectedge, this does not subtract camz.
int projectheight(int16_t* rows, int32_t scan, int32_t height) {
    return projectline(rows, scan, height * 128, height * 128);
}

// Works out scale and texture column exactly at x0 and at every fourth column after it, and
// averages in between to save divisions. top / bot gives the fraction along the wall. Leftover
// columns are handled as a pair and then a single, with the steps halved and quartered to match:
// from 10 to 16, the exact columns are 10, 14 and 16.
void wallcolumns(int32_t scan, int32_t wallindex) {
    const WallRec& wall = walls[wallindex];
    const int32_t r = wall.repeatx * 8;
    const int32_t x0 = leftcol[scan], x1 = rightcol[scan];
    const int32_t step = -(depth1[scan] >> 2);
    const int32_t dy = depth2[scan] - depth1[scan];
    int32_t top = mulscale2(step, x0 - halfviewwidth) + mulscale5(lat1[scan], viewwidth);
    int32_t bot = mulscale2(dy >> 8, x0 - halfviewwidth) + mulscale11(lat1[scan] - lat2[scan], viewwidth);
    const int32_t base = mulscale19(depth1[scan], depthscale);
    const int32_t inc = mulscale16(depth2[scan] - depth1[scan], depthscale);

    // The exact texture product and scale where bot is not 0; otherwise the previous ones stay.
    int64_t p = 0;
    int32_t s = columnscale[x0];
    auto exact = [&](int64_t& product, int32_t& columnvalue) {
        if (bot == 0) return;
        // i is 2^18 at the wall's far end, so the product shifted by 18 is the texel: repeatx 8
        // gives r 64, and halfway along i is 2^17 and the texel 32.
        const int32_t i = divscale12(top, bot);
        columnvalue = mulscale21(i, inc) + base;
        product = int64_t{i} * r;
    };
    exact(p, s);
    columnscale[x0] = s;
    columntexel[x0] = static_cast<int32_t>(p >> 18);

    int32_t x = x0;
    for (; x + 4 <= x1; x += 4) {
        top += step;
        bot += dy >> 8;
        int64_t pn = p;
        int32_t sn = s;
        exact(pn, sn);
        // These are quarter-way averages: texels 100 and 108 at the ends give 102, 104 and 106
        // between. Shifting by 19 instead of 18 halves each sum.
        const int64_t half = (p + pn) >> 1;
        columntexel[x + 1] = static_cast<int32_t>((half + p) >> 19);
        columntexel[x + 2] = static_cast<int32_t>((p + pn) >> 19);
        columntexel[x + 3] = static_cast<int32_t>((half + pn) >> 19);
        columntexel[x + 4] = static_cast<int32_t>(pn >> 18);
        const int32_t m = static_cast<int32_t>((int64_t{s} + sn) >> 1);
        columnscale[x + 1] = static_cast<int32_t>((int64_t{s} + m) >> 1);
        columnscale[x + 2] = m;
        columnscale[x + 3] = static_cast<int32_t>((int64_t{m} + sn) >> 1);
        columnscale[x + 4] = sn;
        p = pn;
        s = sn;
    }
    if (x + 2 <= x1) {
        top += step >> 1;
        bot += dy >> 9;
        int64_t pn = p;
        int32_t sn = s;
        exact(pn, sn);
        columntexel[x + 1] = static_cast<int32_t>((p + pn) >> 19);
        columntexel[x + 2] = static_cast<int32_t>(pn >> 18);
        columnscale[x + 1] = static_cast<int32_t>((int64_t{s} + sn) >> 1);
        columnscale[x + 2] = sn;
        p = pn;
        s = sn;
        x += 2;
    }
    if (x + 1 <= x1) {
        top += step >> 2;
        bot += dy >> 10;
        int64_t pn = p;
        int32_t sn = s;
        exact(pn, sn);
        columntexel[x + 1] = static_cast<int32_t>(pn >> 18);
        columnscale[x + 1] = sn;
    }

    // Rounding can push the end columns just outside the wall's texels, so the first is kept from
    // going below 0 and the last from passing r - 1. With repeatx 0, r - 1 would be -1, so that
    // case is left alone.
    if (columntexel[x0] < 0) columntexel[x0] = 0;
    if (wall.repeatx != 0 && columntexel[x1] >= r) columntexel[x1] = r - 1;
    if ((wall.flags & WALL_MIRRORX) != 0) {
        for (int32_t c = x0; c <= x1; c++) columntexel[c] = r - 1 - columntexel[c];
    }
}

// Fills the surface globals that drawwallcolumns reads. Tile, flags, panning, shade and palette
// come from source, which may be the wall on the other side, while repeaty stays the drawn wall's
// own.
void setwallsurface(WallPart part, int32_t wallindex, int32_t sectorindex, int32_t othersector) {
    const WallRec& wall = walls[wallindex];
    const WallRec* source = &wall;
    if (part == WallPart::lower && (wall.flags & WALL_LOWERFROMOTHER) != 0 && wall.otherwall >= 0 &&
        wall.otherwall < walltotal) {
        source = &walls[wall.otherwall];
    }
    surfaceflags = source->flags;
    int32_t tile = validtile(part == WallPart::blockingportal ? source->maskedtile : source->tile);
    // The animation offset can lead outside the tile range, so the sum is checked again.
    if (tileanimationframes(tileattrib[tile]) != 0) tile = validtile(tile + tileanimoffset(tile));
    surfacetile = static_cast<int16_t>(tile);
    surfacepanx = source->panx;
    surfacepany = source->pany;
    surfaceshade = source->shade;
    surfacepalette = shadedpalette(source->palette);
    const SectorRec& sector = sectors[sectorindex];
    surfacevisibility = sectorvisibility(wallvisibility, sector.visrange);
    surfaceshift = tilesurfaceshift(tile);
    const int32_t shift = surfaceshift - 19;
    surfaceyscale = shift >= 0 ? wall.repeaty << shift : wall.repeaty >> -shift;

    // Without a neighbour the wall's own sector stands in, which keeps the index valid.
    const SectorRec& other = sectors[othersector >= 0 ? othersector : sectorindex];
    const bool alternative = (surfaceflags & WALL_ALTALIGN) != 0;
    int32_t height = 0;
    switch (part) {
        case WallPart::upper:
            height = alternative ? sector.ceilingheight : other.ceilingheight;
            break;
        case WallPart::lower:
            height = alternative ? sector.ceilingheight : other.floorheight;
            break;
        case WallPart::solid:
            height = alternative ? sector.floorheight : sector.ceilingheight;
            break;
        case WallPart::blockingportal:
            height = alternative ? sector.ceilingheight : other.ceilingheight;
            break;
    }
    // The texture position at the camera's height, measured from the height the texture is aligned
    // to. A pany of 64 adds 2^30, a quarter of the 32-bit position range.
    surfacezoffset = ((camz - height) * surfaceyscale + surfacepany * 65536) * 256;
    if ((surfaceflags & WALL_MIRRORY) != 0) {
        surfaceyscale = -surfaceyscale;
        surfacezoffset = -surfacezoffset;
    }
}

namespace {

// Everything one column of a wall needs to be drawn.
struct WallColumnRec {
    int32_t y1, y2;  // rows y1 .. y2 - 1
    const uint8_t* texels;
    const uint8_t* shade;
    uint32_t step, position;
};

// One call's surface, read once from the tile, the surface globals and the caller's arrays, so
// that the per-column set-up works from locals that the frame writes cannot change.
struct WallSurfaceRec {
    const uint8_t* pixels;
    int32_t width, height;
    bool powerofwidth;
    int32_t heightbits;     // log2 of a power-of-two height, or -1
    int32_t addressable;    // rows a position can reach
    int64_t lastinplace;    // the last column start whose addressable rows lie inside the tile
    const uint8_t* shades;  // the palette's shade table
    int32_t visibility, shade, lastlevel, panx;
    uint32_t yscale, zoffset;
    int32_t horizonrow;     // the row whose position is zoffset, less one
    const int16_t *top, *bottom;
    const int32_t *scales, *texels;
    uint8_t* origin;
    std::ptrdiff_t pitch;
    int shift;
};

// Pixels lie column by column, so a column starts at column * height. With width 64, height 100
// and 128 addressable rows, lastinplace is 6400 - 128 = 6272; column 63 starts at 6300, so it is
// copied as 100 rows followed by its first 28 again. Columns drawn together need different slots,
// because their pointers are in use at the same time.
const uint8_t* wallcolumnsource(const WallSurfaceRec& surface, int32_t column, int slot) {
    const int64_t start = surface.heightbits >= 0 ? int64_t{column} << surface.heightbits
                                                  : int64_t{column} * surface.height;
    const uint8_t* texels = surface.pixels + start;
    if (start <= surface.lastinplace) return texels;
    uint8_t* padded = paddedcolumns[slot];
    for (int32_t row = 0; row < surface.addressable; row += surface.height) {
        const int32_t count = surface.addressable - row < surface.height ? surface.addressable - row
                                                                         : surface.height;
        std::memcpy(padded + row, texels, count);
    }
    return padded;
}

// The rows of column x; false when it draws nothing.
inline bool wallcolumnrows(WallColumnRec& column, const WallSurfaceRec& surface, int32_t x) {
    const int32_t top = surface.top[x], open = opentop[x];
    const int32_t bottom = surface.bottom[x], closed = openbottom[x];
    column.y1 = top > open ? top : open;
    column.y2 = bottom < closed ? bottom : closed;
    return column.y1 < column.y2;
}

inline const uint8_t* wallcolumnshade(const WallSurfaceRec& surface, int32_t x) {
    int32_t level = (mulscale16(surface.scales[x], surface.visibility) >> 8) + surface.shade;
    // Each level is 256 bytes of the table. Equal levels give equal pointers, which
    // drawcolumngroup compares.
    level = level < 0 ? 0 : (level > surface.lastlevel ? surface.lastlevel : level);
    return surface.shades + level * 256;
}

// The texture of a column whose rows are set.
inline void wallcolumntexture(WallColumnRec& column, const WallSurfaceRec& surface, int32_t x, int slot) {
    int32_t c = surface.texels[x] + surface.panx;
    if (c >= surface.width || c < 0) {
        // The mask wraps negative values too. A C++ remainder keeps its sign, hence the added
        // width: -3 in a tile 100 wide becomes 97.
        c = surface.powerofwidth ? (c & (surface.width - 1))
                                 : ((c % surface.width) + surface.width) % surface.width;
    }
    column.texels = wallcolumnsource(surface, c, slot);
    column.step = static_cast<uint32_t>(surface.scales[x]) * surface.yscale;
    // Rows above the horizon give a negative difference, which unsigned arithmetic wraps so that
    // the texture repeats. It reads y1, so wallcolumnrows has to come first.
    column.position = static_cast<uint32_t>(column.y1 - surface.horizonrow) * column.step + surface.zoffset;
}

// Draws rows from to to - 1 and returns the position for the row after them, so that a later call
// can continue there.
uint32_t drawrows(const WallSurfaceRec& surface, const WallColumnRec& column, int32_t x, int32_t from,
                  int32_t to, uint32_t position) {
    return drawcolumnrows(column.step, column.shade, to - from, position, column.texels,
                          surface.origin + rowoffsets[from] + x, surface.pitch, surface.shift);
}

void drawsinglecolumn(const WallSurfaceRec& surface, int32_t x) {
    WallColumnRec column;
    if (!wallcolumnrows(column, surface, x)) return;
    column.shade = wallcolumnshade(surface, x);
    wallcolumntexture(column, surface, x, 0);
    drawrows(surface, column, x, column.y1, column.y2, column.position);
}

// Draws the rows shared by four columns together and the ragged ends one column at a time. With y1
// of 10, 12, 11, 10 and y2 of 50, 48, 49, 50, highest is 12 and lowest 47, so 36 rows go together.
void drawcolumngroup(const WallSurfaceRec& surface, int32_t x) {
    WallColumnRec group[4];
    bool drawn[4];
    int32_t highest = -32768, lowest = 32767;
    for (int c = 0; c < 4; c++) {
        drawn[c] = wallcolumnrows(group[c], surface, x + c);
        if (group[c].y1 > highest) highest = group[c].y1;
        if (group[c].y2 - 1 < lowest) lowest = group[c].y2 - 1;
    }
    // The first and fourth columns decide the group's shading: when they agree, the middle two
    // take their shade row.
    if (drawn[0] && drawn[3]) {
        group[0].shade = wallcolumnshade(surface, x);
        group[3].shade = wallcolumnshade(surface, x + 3);
        if (group[0].shade == group[3].shade) {
            group[1].shade = group[2].shade = group[0].shade;
        } else {
            group[1].shade = wallcolumnshade(surface, x + 1);
            group[2].shade = wallcolumnshade(surface, x + 2);
        }
    } else {
        for (int c = 0; c < 4; c++) {
            if (drawn[c]) group[c].shade = wallcolumnshade(surface, x + c);
        }
    }
    const bool alldrawn = drawn[0] && drawn[1] && drawn[2] && drawn[3];
    // Drawing together needs all four columns and at least two shared rows; otherwise each column
    // is drawn alone.
    if (!alldrawn || highest >= lowest) {
        for (int c = 0; c < 4; c++) {
            if (!drawn[c]) continue;
            wallcolumntexture(group[c], surface, x + c, c);
            drawrows(surface, group[c], x + c, group[c].y1, group[c].y2, group[c].position);
        }
        return;
    }
    Lanes positions, steps;
    FourColumnsRec columns;
    for (int c = 0; c < 4; c++) {
        wallcolumntexture(group[c], surface, x + c, c);
        uint32_t position = group[c].position;
        if (group[c].y1 < highest) position = drawrows(surface, group[c], x + c, group[c].y1, highest, position);
        positions[c] = position;
        steps[c] = group[c].step;
        columns.texels[c] = group[c].texels;
        columns.shades[c] = group[c].shade;
    }
    positions = drawfourcolumnrows(columns, positions, steps, lowest - highest + 1,
                                   surface.origin + rowoffsets[highest] + x, surface.pitch, surface.shift);
    for (int c = 0; c < 4; c++) {
        // Rows below the shared block continue from the position the four-column pass left for
        // each column.
        if (group[c].y2 - 1 > lowest) drawrows(surface, group[c], x + c, lowest + 1, group[c].y2, positions[c]);
    }
}

}  // namespace

void drawwallcolumns(int32_t x0, int32_t x1, const int16_t* top, const int16_t* bottom,
                     const int32_t* scales, const int32_t* texels) {
    const RenderStageScope stage(RENDERSTAGE_WALLS);
    const int32_t tile = validtile(surfacetile);
    marktileused(tile);
    WallSurfaceRec surface{};
    surface.width = tilewidth[tile];
    surface.height = tileheight[tile];
    if (surface.width <= 0 || surface.height <= 0 || x0 > x1) return;
    if (top[x0] > viewheight && top[x1] > viewheight) return;
    if (bottom[x0] < 0 && bottom[x1] < 0) return;
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    surface.pixels = tilepixels[tile];
    surface.shades = lookuptables[shadedpalette(surfacepalette)];
    if (surface.pixels == nullptr || surface.shades == nullptr || frameorigin == nullptr) return;
    surface.powerofwidth = (surface.width & (surface.width - 1)) == 0;
    const int32_t heightbits = tilesizebits[tile] >> 4;
    // The stored bits are used only if they give the real height: 6 bits mean 64, so a tile 100
    // high gets -1 and its column starts are multiplied out.
    surface.heightbits = (1 << heightbits) == surface.height ? heightbits : -1;
    surface.shift = clampshift(surfaceshift) < 16 ? 16 : clampshift(surfaceshift);
    // A shift of 25 leaves 7 bits, or 128 rows. The minimum shift of 16 caps this at 65536, the
    // size of one padded column.
    surface.addressable = int32_t{1} << (32 - surface.shift);
    surface.lastinplace = int64_t{surface.width} * surface.height - surface.addressable;
    surface.visibility = surfacevisibility;
    surface.shade = surfaceshade;
    surface.lastlevel = shadecount - 1;
    surface.panx = surfacepanx;
    surface.yscale = static_cast<uint32_t>(surfaceyscale);
    surface.zoffset = static_cast<uint32_t>(surfacezoffset);
    surface.horizonrow = horizon - 1;
    surface.top = top;
    surface.bottom = bottom;
    surface.scales = scales;
    surface.texels = texels;
    surface.origin = frameorigin;
    surface.pitch = pixelbatch.pitch;
    setcolumnshift(surface.shift);

    int32_t x = x0;
    // Single columns lead up to a 4-byte boundary of the frame address, then come groups of four,
    // then at most three columns left over.
    for (; x <= x1 && ((reinterpret_cast<uintptr_t>(frameorigin) + x) & 3) != 0; x++) drawsinglecolumn(surface, x);
    for (; x + 3 <= x1; x += 4) drawcolumngroup(surface, x);
    for (; x <= x1; x++) drawsinglecolumn(surface, x);
    callgameservice();
}

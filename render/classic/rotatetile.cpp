// 2D tile drawing and the permanent tile queue.
#include "render/classic/rotatetile.h"

#include <algorithm>
#include <cstddef>

#include "geometry/fixedpoint.h"
#include "render/classic/frame.h"
#include "render/classic/permanenttiles.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/renderstats.h"
#include "render/classic/stepranges.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "render/polygon/polysprites.h"
#include "system/frame.h"
#include "system/video.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"

// Draws 2D tiles into the frame and replays queued ones on later video pages. rotatetile settles
// the animation frame, packs its arguments into a PermanentTileRec, and queues that record, draws
// it through drawtile2d, or both. drawtile2d turns a record into four screen corners, clips them,
// and has outlinecolumns write row limits per column; a column or row loop then steps texture
// coordinates inside those limits. The limits live in two shared arrays, so one tile must be
// finished before the next begins. With rendermode nonzero the corners go to polydrawtile2d
// instead and no pixel is written here.
TilePath lasttilepath = TilePath::none;

namespace {

constexpr int OUTLINEPOINTLIMIT = 16;  // a quadrilateral clipped by four lines has at most 8

struct OutlinePoint {
    int64_t x, y;  // 16.16 screen position
};

// Column outline of the tile being drawn: rows outlinetop[x] <= y < outlinebottom[x].
int32_t outlinetop[VIEWCOLUMNLIMIT], outlinebottom[VIEWCOLUMNLIMIT];

// The mask wraps negative angles and angles past a full turn of 2048, so callers can add 512 for
// the cosine without a range check.
int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }

// Keeps the points with coordinate (x when alongx) inside low..high and adds the crossings.
int clippolygon(const OutlinePoint* in, int count, OutlinePoint* out, bool alongx, int64_t low,
                int64_t high) {
    int n = 0;
    auto coordinate = [&](const OutlinePoint& p) { return alongx ? p.x : p.y; };
    // Called only for an edge with one end inside and one outside, so ca and cb differ and the
    // division is defined.
    auto crossing = [&](const OutlinePoint& a, const OutlinePoint& b, int64_t bound) {
        const int64_t ca = coordinate(a), cb = coordinate(b);
        OutlinePoint p;
        if (alongx) {
            // The bound is stored exactly rather than interpolated: outlinecolumns turns x into
            // array indices, and a rounding error here could step outside the clipped columns.
            p.x = bound;
            p.y = a.y + (b.y - a.y) * (bound - ca) / (cb - ca);
        } else {
            p.y = bound;
            p.x = a.x + (b.x - a.x) * (bound - ca) / (cb - ca);
        }
        return p;
    };
    // Each bound takes one pass over the edges, the second reading what the first wrote. A point
    // exactly on a bound counts as inside, so an edge touching it adds no crossing.
    OutlinePoint stage[OUTLINEPOINTLIMIT];
    int m = 0;
    for (int i = 0; i < count; i++) {  // against low
        const OutlinePoint& a = in[i];
        const OutlinePoint& b = in[(i + 1) % count];
        const bool ain = coordinate(a) >= low, bin = coordinate(b) >= low;
        if (ain) stage[m++] = a;
        if (ain != bin && m < OUTLINEPOINTLIMIT) stage[m++] = crossing(a, b, low);
    }
    // When the first pass keeps nothing, m is 0 and the loop body, with its remainder by m, does
    // not run.
    for (int i = 0; i < m; i++) {  // against high
        const OutlinePoint& a = stage[i];
        const OutlinePoint& b = stage[(i + 1) % m];
        const bool ain = coordinate(a) <= high, bin = coordinate(b) <= high;
        if (ain && n < OUTLINEPOINTLIMIT) out[n++] = a;
        if (ain != bin && n < OUTLINEPOINTLIMIT) out[n++] = crossing(a, b, high);
    }
    return n;
}

// The upper limit is screenheight itself, one past the last row, because the bottoms are
// exclusive.
int32_t outlinerow(int64_t row) {
    return static_cast<int32_t>(std::clamp<int64_t>(row, 0, screenheight));
}

// Per-column row limits of the clipped outline; returns false when no column is covered.
bool outlinecolumns(const OutlinePoint* points, int count, int32_t& first, int32_t& last) {
    int64_t lowest = points[0].x, highest = points[0].x;
    for (int i = 1; i < count; i++) {
        lowest = std::min(lowest, points[i].x);
        highest = std::max(highest, points[i].x);
    }
    // An outline from x 10.5 to 20.25 covers columns 10 to 19. One from 10.2 to 10.8 crosses no
    // column boundary, which makes last 9 and the outline empty.
    first = static_cast<int32_t>(lowest >> 16);
    last = static_cast<int32_t>(highest >> 16) - 1;
    if (first > last) return false;
    // A column that no edge writes keeps top equal to bottom and so draws nothing, instead of
    // showing limits left by an earlier tile.
    for (int32_t c = first; c <= last; c++) {
        outlinetop[c] = 0;
        outlinebottom[c] = 0;
    }
    for (int i = 0; i < count; i++) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % count];
        const int64_t ca = a.x >> 16, cb = b.x >> 16;
        if (ca == cb) continue;
        // The corners run clockwise on the screen, so edges going right bound the tile from above
        // and edges going left bound it from below. Reversing the corner order would swap tops and
        // bottoms and leave the columns empty.
        const bool right = cb > ca;
        const OutlinePoint& from = right ? a : b;
        const OutlinePoint& to = right ? b : a;
        const int64_t s = ((to.y - from.y) * 65536) / (to.x - from.x);
        const int64_t c0 = from.x >> 16, c1 = to.x >> 16;
        // Samples the edge at the right side of each column. From (10, 5) to (14, 7) the slope is
        // 0.5 and columns 10 to 13 get rows 5, 5, 6, 6. The end column is left to the next edge,
        // so neighbouring edges don't overwrite each other.
        int64_t row = from.y + (((c0 * 65536 + 65535 - from.x) * s) >> 16);
        int32_t* rows = right ? outlinetop : outlinebottom;
        for (int64_t c = c0; c < c1; c++, row += s) {
            if (c >= first && c <= last) rows[c] = outlinerow(row >> 16);
        }
    }
    return true;
}

// Everything the pixel loops need for one tile, worked out once by drawtile2d. shade points at the
// 256 colours of a single shade level, and limits says whether the screen's own column limits
// apply.
struct TileDrawRec {
    const uint8_t* pixels;
    const uint8_t* shade;
    int32_t width, height;
    int64_t du_r, dv_r, du_c, dv_c;  // texel steps per row and per column (16.16)
    int64_t x0, y0;                  // top-left corner (16.16)
    bool mirrory, opaque, translucent, reverse, limits;
};

// Pixels are stored column by column: with height 64, column 2 row 5 is byte 133. The clamp is
// needed because the outline and the texel steps are rounded separately, so a border pixel can
// land just outside the tile.
inline uint8_t texelat(const TileDrawRec& t, int64_t u, int64_t v) {
    const int64_t column = std::clamp<int64_t>(u >> 16, 0, t.width - 1);
    const int64_t row = std::clamp<int64_t>(v >> 16, 0, t.height - 1);
    return t.pixels[column * t.height + row];
}

// Texture position of the lower right corner of pixel (x, y).
inline void texelposition(const TileDrawRec& t, int32_t x, int32_t y, int64_t& u, int64_t& v) {
    // Adding 65535 rather than 65536 keeps the sample within pixel x. It is the same sampling
    // point outlinecolumns uses across a column, which keeps texels and outline in step.
    const int64_t dx = int64_t{x} * 65536 + 65535 - t.x0;
    const int64_t dy = int64_t{y} * 65536 + 65535 - t.y0;
    u = (dy * t.du_r + dx * t.du_c) >> 16;
    v = (dy * t.dv_r + dx * t.dv_c) >> 16;
    // With height 64, a v of 0 becomes 4194303, whose whole part is row 63.
    if (t.mirrory) v = int64_t{t.height} * 65536 - 1 - v;
}

// Transparency is judged on the raw texel, before shading. A translucent tile skips texel 255 even
// when it is also flagged opaque.
template <bool Reverse>
inline void putpixel(const TileDrawRec& t, uint8_t* dest, uint8_t texel) {
    if (t.translucent) {
        if (texel != 255) *dest = blendpixel<Reverse>(blendtable, *dest, t.shade[texel]);
    } else if (t.opaque || texel != 255) {
        *dest = t.shade[texel];
    }
}

// The result may have y1 at or past y2 where the two ranges don't meet; callers must test for that
// before drawing.
void columnlimits(const TileDrawRec& t, int32_t x, int32_t& y1, int32_t& y2) {
    y1 = outlinetop[x];
    y2 = outlinebottom[x];
    if (t.limits) {
        y1 = std::max<int32_t>(y1, screencliptop[x]);
        y2 = std::min<int32_t>(y2, screenclipbottom[x]);
    }
}

// How the texels of a tile column reach the frame.
enum class TileInk { opaque, masked, blended, reverseblended };

// The ink is a template argument, so the choice is settled at compile time and not per pixel.
// table matters only to the two blended inks, which also read the pixel already in the frame.
template <TileInk Ink>
inline void inkpixel(uint8_t* dest, uint8_t texel, const uint8_t* shade, const uint8_t* table) {
    if constexpr (Ink == TileInk::opaque) {
        *dest = shade[texel];
    } else if (texel != 255) {
        *dest = Ink == TileInk::masked ? shade[texel]
                                       : blendpixel<Ink == TileInk::reverseblended>(table, *dest, shade[texel]);
    }
}

// count rows of a column whose texel column stays the same (an upright tile), v stepping by dv:
// the rows whose v lies inside the tile read their texel directly, the others take the edge
// texel as texelat does.
template <TileInk Ink>
void drawuprightcolumn(const TileDrawRec& t, const uint8_t* texels, uint8_t* dest, std::ptrdiff_t pitch,
                       int32_t count, int64_t v, int64_t dv) {
    // Held in locals because dest is a byte pointer that may alias anything: after each store the
    // compiler would otherwise have to reload these.
    const uint8_t* shade = t.shade;
    const uint8_t* table = blendtable;
    const int64_t lastrow = t.height - 1;
    int32_t first = 0, last = 0;
    // The middle loop indexes texels without a clamp, so first..last must hold only steps with v
    // inside the tile. With v at -1.0, dv 0.5 and height 4, those are steps 2 to 9, giving first 2
    // and last 10.
    stepsinside(v, dv, 0, int64_t{t.height} << 16, count, first, last);
    // If last lay below first, the middle loop would miss its end test and the closing loop would
    // draw rows a second time, which shows when blending.
    last = std::max(last, first);
    auto edgerow = [&](int32_t i) {
        inkpixel<Ink>(dest + i * pitch, texels[std::clamp<int64_t>((v + i * dv) >> 16, 0, lastrow)], shade, table);
    };
    for (int32_t i = 0; i < first; i++) edgerow(i);
    int64_t w = v + first * dv;
    uint8_t* row = dest + first * pitch;
    for (uint8_t* const end = dest + last * pitch; row != end; row += pitch, w += dv) {
        inkpixel<Ink>(row, texels[w >> 16], shade, table);
    }
    for (int32_t i = last; i < count; i++) edgerow(i);
}

template <TileInk Ink>
void drawuprightcolumns(const TileDrawRec& t, int32_t first, int32_t last, int64_t dvrow) {
    const std::ptrdiff_t pitch = pixelbatch.pitch;
    for (int32_t x = first; x <= last; x++) {
        int32_t y1, y2;
        columnlimits(t, x, y1, y2);
        if (y1 < y2) {
            int64_t u, v;
            // One lookup at the top row is enough: u is the same for the whole column, so it picks
            // the texel column, and v is stepped from here by dvrow.
            texelposition(t, x, y1, u, v);
            const int64_t column = std::clamp<int64_t>(u >> 16, 0, t.width - 1);
            drawuprightcolumn<Ink>(t, t.pixels + column * t.height, framebase + rowoffsets[y1] + x, pitch, y2 - y1,
                                   v, dvrow);
        }
        if (t.translucent) callgameservice();
    }
}

// Vertical strips: translucent tiles, and upright tiles whose columns fit the column routines.
template <bool Reverse>
void drawbycolumns(const TileDrawRec& t, int32_t first, int32_t last) {
    const int64_t dvrow = t.mirrory ? -t.dv_r : t.dv_r;
    const int64_t durow = t.du_r;
    // Translucent tiles arrive here at any angle, so the test is on the step itself and not on the
    // angle.
    if (durow == 0) {
        // Upright: the texel column is the same all the way down a column.
        if (t.translucent) {
            drawuprightcolumns<Reverse ? TileInk::reverseblended : TileInk::blended>(t, first, last, dvrow);
        } else if (t.opaque) {
            drawuprightcolumns<TileInk::opaque>(t, first, last, dvrow);
        } else {
            drawuprightcolumns<TileInk::masked>(t, first, last, dvrow);
        }
        return;
    }
    for (int32_t x = first; x <= last; x++) {
        int32_t y1, y2;
        columnlimits(t, x, y1, y2);
        if (y1 < y2) {
            int64_t u, v;
            texelposition(t, x, y1, u, v);
            uint8_t* dest = framebase + rowoffsets[y1] + x;
            // Both coordinates move down the column here, so each texel is looked up and clamped
            // on its own.
            for (int32_t y = y1; y < y2; y++, u += durow, v += dvrow, dest += pixelbatch.pitch) {
                putpixel<Reverse>(t, dest, texelat(t, u, v));
            }
        }
        if (t.translucent) callgameservice();
    }
}

// Row spans through the outline, for rotated tiles.
void drawbyrows(const TileDrawRec& t, int32_t first, int32_t last) {
    // These starting values leave the row loop with nothing to do when every column turns out
    // empty.
    int32_t top = screenheight, bottom = 0;
    for (int32_t x = first; x <= last; x++) {
        int32_t y1, y2;
        columnlimits(t, x, y1, y2);
        if (y1 < y2) {
            top = std::min(top, y1);
            bottom = std::max(bottom, y2);
        }
    }
    const int64_t ducol = t.du_c;
    const int64_t dvcol = t.mirrory ? -t.dv_c : t.dv_c;
    for (int32_t y = top; y < bottom; y++) {
        int32_t x = first;
        // A row may break into several runs, since the screen's column limits can cut gaps into
        // it. Each run computes its texture position afresh at its first pixel, and the inner loop
        // stops on the first column outside, which the outer loop then skips.
        while (x <= last) {
            int32_t y1, y2;
            columnlimits(t, x, y1, y2);
            if (y < y1 || y >= y2) {
                x++;
                continue;
            }
            int64_t u, v;
            texelposition(t, x, y, u, v);
            uint8_t* dest = framebase + rowoffsets[y] + x;
            for (; x <= last; x++, u += ducol, v += dvcol, dest++) {
                columnlimits(t, x, y1, y2);
                if (y < y1 || y >= y2) break;
                // Translucent tiles never take this path, so the blend direction given here has no
                // effect.
                putpixel<false>(t, dest, texelat(t, u, v));
            }
        }
        if (((y - top) & 31) == 31) callgameservice();
    }
}

void drawtile2d(const PermanentTileRec& call) {
    // The scope object gives the stage back on every early return below.
    const RenderStageScope stage(RENDERSTAGE_2D);
    const int32_t tile = validtile(call.tile);
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    // Mode 3 may go on without a frame because its corners are handed to polydrawtile2d before
    // framebase is used.
    if (width <= 0 || height <= 0 || (framebase == nullptr && rendermode != 3)) return;
    const uint8_t flags = call.flags;
    const bool virtualscreen = (flags & ROTATE_VIRTUALSCREEN) != 0;
    const bool ignorelimits = (flags & ROTATE_IGNORELIMITS) != 0;
    const bool noaspect = !virtualscreen && ignorelimits;

    // The clip rectangle never reaches outside the screen.
    const int32_t cx1 = std::max(call.left, 0), cy1 = std::max(call.top, 0);
    const int32_t cx2 = std::min(call.right, screenwidth - 1);
    const int32_t cy2 = std::min(call.bottom, screenheight - 1);
    if (cx1 > cx2 || cy1 > cy2) return;

    // The pivot, in texels from the tile's top-left corner, is the point that lands on the given
    // position and about which the tile turns.
    int64_t px = 0, py = 0;
    if ((flags & ROTATE_TOPLEFT) == 0) {
        px = tilecentrex(tileattrib[tile]) + width / 2;
        py = tilecentrey(tileattrib[tile]) + height / 2;
    }
    // The mirrored image has its pivot as far from the bottom as it was from the top: with height
    // 64, row 40 becomes row 24.
    if ((flags & ROTATE_MIRRORY) != 0) py = height - py;

    int64_t x = call.x, y = call.y;
    int32_t zoom = call.zoom;
    if (virtualscreen) {
        int32_t m;
        if (!ignorelimits) {
            // Centred on the caller's rectangle as given, even where it reaches past the screen.
            m = projyscale;
            x = (int64_t{call.left} + 2 + call.right) * 32768 + ((x - 160 * 65536) * viewwidth) / 320;
            y = (int64_t{call.top} + 2 + call.bottom) * 32768 + ((y - 100 * 65536) * m >> 16);
        } else {
            // m serves as both the vertical scale and the zoom factor. On a screen 640 wide, x 160
            // maps to 320.5 and x 0 to 0.5, the half being the centre of a pixel.
            m = scale(screenwidth, viewaspect, 320);
            x = (int64_t{screenwidth} + 1) * 32768 + ((x - 160 * 65536) * screenwidth) / 320;
            y = (int64_t{screenheight} + 1) * 32768 + ((y - 100 * 65536) * m >> 16);
        }
        zoom = mulscale16(zoom, m);
    }
    // Scaling can bring a small zoom down to zero: 17 with m at 2048 gives 0. The texel steps
    // below divide by zoom, so such a tile must stop here.
    if (zoom <= 0) return;

    const int32_t c = sine(call.angle + 512), s = sine(call.angle);
    // Screen pixels per texel in 16.16. The vertical parts use these directly, while the
    // horizontal parts also take the aspect correction unless noaspect is set.
    const int64_t xv = mulscale14(c, zoom), yv = mulscale14(s, zoom);
    int64_t xv2 = noaspect ? yv : (yv * viewaspectinverse) >> 16;
    int64_t yv2 = noaspect ? xv : (xv * viewaspectinverse) >> 16;

    OutlinePoint corners[4];
    // Steps back from the position by the pivot, then walks around the tile clockwise. With c at
    // 16384, s at 0, zoom 65536 and noaspect, a 64 x 64 tile with pivot 32, 32 placed at 160, 100
    // runs from 128, 68 to 192, 132.
    corners[0] = {x + xv2 * py - yv2 * px, y - xv * py - yv * px};
    corners[1] = {corners[0].x + yv2 * width, corners[0].y + yv * width};
    corners[2] = {corners[1].x - xv2 * height, corners[1].y + xv * height};
    corners[3] = {corners[0].x - xv2 * height, corners[0].y + xv * height};
    if (rendermode != 0) {
        double cornerx[4], cornery[4];
        for (int i = 0; i < 4; i++) {
            cornerx[i] = corners[i].x / 65536.0;
            cornery[i] = corners[i].y / 65536.0;
        }
        // The corners go over unclipped, together with the clip rectangle.
        polydrawtile2d(cornerx, cornery, tile, call.shade, call.palette, flags, cx1, cy1, cx2, cy2);
        return;
    }
    // The far bounds lie one pixel past the inclusive rectangle, matching the exclusive ends that
    // outlinecolumns produces.
    const int64_t left = int64_t{cx1} << 16, right = (int64_t{cx2} + 1) << 16;
    const int64_t top = int64_t{cy1} << 16, bottom = (int64_t{cy2} + 1) << 16;
    int above = 0, below = 0, leftof = 0, rightof = 0;
    for (const OutlinePoint& p : corners) {
        above += p.y < top;
        below += p.y > bottom;
        leftof += p.x < left;
        rightof += p.x > right;
    }
    // Rejects a tile wholly beyond one side before any clipping. A rotated tile can still miss the
    // rectangle past a corner, which the point counts below catch.
    if (above == 4 || below == 4 || leftof == 4 || rightof == 4) return;

    OutlinePoint clippedx[OUTLINEPOINTLIMIT], clipped[OUTLINEPOINTLIMIT];
    const int nx = clippolygon(corners, 4, clippedx, true, left, right);
    if (nx < 3) return;
    const int n = clippolygon(clippedx, nx, clipped, false, top, bottom);
    if (n < 3) return;
    int32_t first, last;
    if (!outlinecolumns(clipped, n, first, last)) return;
    first = std::max(first, cx1);
    last = std::min(last, cx2);
    if (first > last) return;

    // Reached only once some column is covered, so a tile off the screen is neither fetched nor
    // marked. The mark comes before the pixel test, so a tile that stays without pixels is still
    // marked.
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    marktileused(tile);
    const uint8_t* shades = lookuptables[shadedpalette(call.palette)];
    if (tilepixels[tile] == nullptr || shades == nullptr) return;

    TileDrawRec t{};
    t.pixels = tilepixels[tile];
    // Shades outside the table take its nearest end: with 32 shades, -5 uses shade 0 and 40 uses
    // shade 31, at offset 7936.
    t.shade = shades + std::clamp<int32_t>(call.shade, 0, shadecount - 1) * 256;
    t.width = width;
    t.height = height;
    // Texels per pixel in 16.16: a zoom of 131072 gives 32768, half a texel. The steps below undo
    // the rotation, and the column steps undo the aspect correction that was applied to the
    // corners.
    const int64_t r = (int64_t{1} << 32) / zoom;
    t.du_r = (s * r) >> 14;
    t.dv_r = (c * r) >> 14;
    t.du_c = noaspect ? t.dv_r : (t.dv_r * viewaspect) >> 16;
    t.dv_c = noaspect ? -t.du_r : -((t.du_r * viewaspect) >> 16);
    t.x0 = corners[0].x;
    t.y0 = corners[0].y;
    // Mirrored, the start counts down from the bottom row and the steps are negated.
    t.mirrory = (flags & ROTATE_MIRRORY) != 0;
    t.opaque = (flags & ROTATE_OPAQUE) != 0;
    t.translucent = (flags & ROTATE_TRANSLUCENT) != 0;
    t.reverse = (flags & ROTATE_REVERSEBLEND) != 0;
    t.limits = !ignorelimits;

    // The blend mode is set before the loops start, since they read blendtable while drawing.
    if (t.translucent) {
        lasttilepath = TilePath::translucent;
        if (t.reverse) {
            settransreverse();
            drawbycolumns<true>(t, first, last);
        } else {
            settransnormal();
            drawbycolumns<false>(t, first, last);
        }
    } else if ((call.angle & 1023) == 0 && height <= 256) {
        // Angles 0 and 1024 pass the test. A quarter turn, or a tile taller than 256, goes by rows
        // instead.
        lasttilepath = TilePath::columns;
        drawbycolumns<false>(t, first, last);
    } else {
        lasttilepath = TilePath::rows;
        drawbyrows(t, first, last);
    }
}

// Matches by exact values: a clip larger than the screen still counts, but an angle of 2048 does
// not, although it draws the same as 0.
bool isfullscreenpicture(const PermanentTileRec& call) {
    return (call.flags & ROTATE_OPAQUE) != 0 && (call.flags & ROTATE_TRANSLUCENT) == 0 &&
           call.left <= 0 && call.top <= 0 && call.right >= screenwidth - 1 &&
           call.bottom >= screenheight - 1 && call.x == 160 * 65536 && call.y == 100 * 65536 &&
           call.zoom == 65536 && call.angle == 0;
}

// Both rectangles are inclusive, and equal ones count as inside.
bool rectangleinside(int32_t l, int32_t t, int32_t r, int32_t b, const PermanentTileRec& outer) {
    return l >= outer.left && t >= outer.top && r <= outer.right && b <= outer.bottom;
}

// An opaque permanent tile retires the older waiting tiles it covers completely.
void retirecovered(const PermanentTileRec& fresh) {
    const int32_t freshwidth = tilewidth[validtile(fresh.tile)];
    const int32_t freshheight = tileheight[validtile(fresh.tile)];
    const bool plain = fresh.zoom == 65536 && fresh.angle == 0;
    const int32_t fx = fresh.x >> 16, fy = fresh.y >> 16;
    for (int32_t i = permanenthead; i != permanenttail; i = (i + 1) % PERMANENTTILELIMIT) {
        PermanentTileRec& old = permanenttiles[i];
        if (old.pagesleft == 0) continue;
        const int32_t oldwidth = tilewidth[validtile(old.tile)];
        const int32_t oldheight = tileheight[validtile(old.tile)];
        const bool clipinside = rectangleinside(old.left, old.top, old.right, old.bottom, fresh);
        // With the same position, zoom and angle, comparing the sizes and clips is enough,
        // whatever the rotation.
        if (old.x == fresh.x && old.y == fresh.y && old.zoom == fresh.zoom &&
            old.angle == fresh.angle && oldwidth <= freshwidth && oldheight <= freshheight &&
            clipinside) {
            // Retired in place: a zero count makes the replay loops skip the slot, and the ring's
            // indices stay as they are.
            old.pagesleft = 0;
            continue;
        }
        if (plain && old.zoom == 65536 && old.angle == 0 && clipinside) {
            // Compares whole-pixel extents. A fresh 64 x 64 tile at 10, 10 covers an old 16 x 16
            // one at 20, 30, since 36 and 46 both stay within 74.
            const int32_t ox = old.x >> 16, oy = old.y >> 16;
            if (ox >= fx && oy >= fy && ox + oldwidth <= fx + freshwidth &&
                oy + oldheight <= fy + freshheight) {
                old.pagesleft = 0;
            }
        }
    }
}

}  // namespace

void rotatetile(int32_t x, int32_t y, int32_t zoom, int16_t angle, int16_t tile, int8_t shade,
                uint8_t palette, uint8_t flags, int32_t left, int32_t top, int32_t right,
                int32_t bottom) {
    lasttilepath = TilePath::none;
    if (left > right || top > bottom || zoom <= 16) return;
    int32_t drawn = validtile(tile);
    // Checked again after animation, because the offset can lead outside the tile range. The
    // record keeps this animated number, so later pages show the same frame of the animation.
    drawn = validtile(drawn + tileanimoffset(drawn));
    if (tilewidth[drawn] <= 0 || tileheight[drawn] <= 0) return;

    PermanentTileRec call{};
    call.x = x;
    call.y = y;
    call.zoom = zoom;
    call.angle = angle;
    call.tile = static_cast<int16_t>(drawn);
    call.shade = shade;
    call.palette = palette;
    call.flags = flags;
    call.left = left;
    call.top = top;
    call.right = right;
    call.bottom = bottom;

    // With a single page there is nothing to repeat, so the flag is ignored and the tile is drawn
    // at once.
    const bool permanent = (flags & ROTATE_PERMANENT) != 0 && pagecount >= 2;
    if (isfullscreenpicture(call)) clearpermanenttiles();
    if (permanent) {
        // Must come before the tile is queued; otherwise it would find itself in the queue, match
        // its own placement and retire itself.
        if ((flags & ROTATE_OPAQUE) != 0) retirecovered(call);
        // The low seven bits count the pages still to reach, and bit 7 records that the frame was
        // already flipped. With 3 pages this gives 3 or 131, which the two replay functions tell
        // apart.
        call.pagesleft = static_cast<uint8_t>((pagecount & 127) | (frameflipped ? 128 : 0));
        queuepermanenttile(call);
    }
    if (permanent && !frameflipped) return;  // flipframe draws it into the finished page
    lockframe();
    drawtile2d(call);
    unlockframe();
}

void drawpermanenttiles() {
    lockframe();
    for (int32_t i = permanenthead; i != permanenttail; i = (i + 1) % PERMANENTTILELIMIT) {
        const PermanentTileRec& entry = permanenttiles[i];
        // With 3 pages, counts 1 to 3 are drawn, while 131, queued over a flipped frame, is left
        // to drawpermanenttilesnextpage. Later slots are drawn over earlier ones.
        if (entry.pagesleft != 0 && entry.pagesleft <= pagecount) drawtile2d(entry);
    }
    unlockframe();
}

void drawpermanenttilesnextpage() {
    lockframe();
    for (int32_t i = permanenthead; i != permanenttail; i = (i + 1) % PERMANENTTILELIMIT) {
        const PermanentTileRec& entry = permanenttiles[i];
        // 129 is the flag bit plus one remaining page, so 130 is the smallest count that passes.
        if (entry.pagesleft > 129) drawtile2d(entry);
    }
    unlockframe();
}

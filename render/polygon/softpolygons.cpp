// The software back ends: flat fills with outlines, the textured back end's choice between rows
// and columns, the depth buffer, and edge lines.
#include "render/polygon/softpolygons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/classic/surface.h"
#include "render/classic/view.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "render/polygon/softedges.h"
#include "render/polygon/texturewalk.h"
#include "system/frame.h"
#include "world/palette.h"
#include "world/tiles.h"

// Draws screen polygons into the 8-bit frame, either as flat fills with outlines or textured
// against a depth buffer. drawsoftpolygon picks the shade table, mirrors vertices and texture
// planes alike, and passes both on. The textured path first makes the shared depth buffer fit the
// frame, then walks the polygon by columns or by rows. Edge lines do their own clipping and leave
// the depth buffer alone.
int32_t* polydepthbuffer;
int32_t polydepthpitch;
int32_t polydepthheight;

namespace {

// The result already includes viewtop's row offset, so callers add only the difference between a
// row's offset and viewtop's.
uint8_t* viewpixels() { return framebase + rowoffsets[viewtop] + viewleft; }

void flatpolygon(const double* x, const double* y, int count, const uint8_t* shade) {
    int32_t first = 0, last = 0;
    const uint8_t* pixels = tilepixels[surfacetile];
    // The whole polygon takes the shaded colour of the tile's first pixel, or of index 0 when the
    // tile has no art to read.
    const uint8_t colour = shade[pixels != nullptr && tilewidth[surfacetile] > 0 && tileheight[surfacetile] > 0 ? pixels[0] : 0];
    if (buildedges(x, y, count, first, last)) {
        uint8_t* origin = viewpixels();
        for (int32_t r = first; r < last; r++) {
            // buildedges limits the rows to the view but not the columns, so they are cut here.
            const int32_t left = std::max(0, polyrowleft[r]), right = std::min(viewwidth, polyrowright[r]);
            if (left < right) std::memset(origin + (rowoffsets[viewtop + r] - rowoffsets[viewtop]) + left, colour, right - left);
        }
    }
    for (int i = 0; i < count; i++) {
        const int j = i + 1 == count ? 0 : i + 1;
        drawedgeline(static_cast<float>(x[i]), static_cast<float>(y[i]), static_cast<float>(x[j]),
                     static_cast<float>(y[j]), 31);
    }
}

void texturedpolygon(const double* x, const double* y, int count, int32_t method, const uint8_t* shade,
                     TexturePlanes p) {
    if (!fitdepthbuffer()) return;
    int32_t blend = method & METHOD_BLENDMASK;
    if (blend >= METHOD_TRANSLUCENT && blendtable == nullptr) blend = METHOD_MASKED;
    // The walk samples at whole coordinates, so half a step each way moves the sample to the
    // pixel's centre: steps of 2 and 4 add 3 to c. The planes were passed by value, so the
    // caller's stay unshifted.
    for (ScreenPlane* plane : {&p.d, &p.u, &p.v}) plane->c += 0.5 * (plane->x + plane->y);
    TextureWalk t;
    if (!maketexturewalk(t, surfacetile, shade, blendtable, (method & METHOD_CLAMP) != 0)) return;
    // Depth and u are then constant down each column. The comparison is exact, so the slightest
    // change down the screen sends the polygon to the row walk.
    if (p.d.y == 0.0 && p.u.y == 0.0 && t.poweroftwo) {
        texturecolumns(t, p, x, y, count, blend);
        return;
    }
    int32_t first = 0, last = 0;
    if (buildedges(x, y, count, first, last)) texturerows(t, p, first, last, blend);
}

}  // namespace

bool fitdepthbuffer() {
    if (polydepthbuffer != nullptr && polydepthpitch == framepitch && polydepthheight == screenheight) return true;
    freedepthbuffer();
    if (framepitch <= 0 || screenheight <= 0) return false;
    polydepthbuffer = static_cast<int32_t*>(std::calloc(static_cast<size_t>(framepitch) * screenheight, sizeof(int32_t)));
    if (polydepthbuffer == nullptr) return false;
    polydepthpitch = framepitch;
    polydepthheight = screenheight;
    return true;
}

void freedepthbuffer() {
    std::free(polydepthbuffer);
    polydepthbuffer = nullptr;
    // Clearing the pointer and sizes makes a second call harmless and the next fitdepthbuffer
    // allocate afresh.
    polydepthpitch = polydepthheight = 0;
}

void drawsoftpolygon(const double* x, const double* y, int count, int32_t method) {
    if (framebase == nullptr || count < 3 || count > POLYVERTEXLIMIT) return;
    const int32_t palette = shadedpalette(surfacepalette);
    if (lookuptables[palette] == nullptr) return;
    // Each shade has 256 entries, so shade 3 starts at entry 768; the clamp keeps the index inside
    // the table.
    const uint8_t* shade = lookuptables[palette] + std::clamp<int32_t>(surfaceshade, 0, shadecount - 1) * 256;
    double mx[POLYVERTEXLIMIT], my[POLYVERTEXLIMIT];
    // Mirroring reverses the winding, and buildedges tells left edges from right ones by it, so
    // the vertices are read backwards to stay clockwise.
    if (polymirror) {
        for (int i = 0; i < count; i++) {
            mx[i] = viewwidth - x[count - 1 - i];
            my[i] = y[count - 1 - i];
        }
        x = mx;
        y = my;
    }
    if (rendermode == 1) {
        flatpolygon(x, y, count, shade);
        return;
    }
    TexturePlanes planes = polyrotated ? rotateplanes(textureplanes) : textureplanes;
    if (polymirror) {
        for (ScreenPlane* plane : {&planes.d, &planes.u, &planes.v}) {
            // Puts viewwidth - x in place of x, so c must take the old slope before its sign
            // flips. With c = 10, slope 2 and width 320, c becomes 650; x = 100 moves to 220 and
            // still gives 210.
            plane->c += plane->x * viewwidth;
            plane->x = -plane->x;
        }
    }
    texturedpolygon(x, y, count, method, shade, planes);
}

void drawedgeline(float x0, float y0, float x1, float y1, uint8_t colour) {
    if (framebase == nullptr) return;
    // Starts from the lower end, or the right one of a level line, so an edge shared by two
    // polygons lights the same pixels in either direction.
    if (y0 < y1 || (y0 == y1 && x0 < x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 == x1 && y0 == y1) return;
    // Clip the segment to the view's pixel-centre box.
    const double xmax = viewwidth - 0.5, ymax = viewheight - 0.5;
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    // Keeps the t for which p * t <= q: negative p enters the box and raises t0, positive p leaves
    // it and lowers t1. From x0 = -10 with dx = 40, r is 0.25 and the line starts at x = 0.
    auto clipto = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clipto(-dx, x0) || !clipto(dx, xmax - x0) || !clipto(-dy, y0) || !clipto(dy, ymax - y0)) return;
    if (t0 > t1) return;
    const double sx = x0 + dx * t0, sy = y0 + dy * t0, ex = x0 + dx * t1, ey = y0 + dy * t1;
    // Stepping along the longer axis leaves no gaps; zero steps still draw one pixel.
    const int64_t steps = std::max(std::llround(std::fabs(ex - sx)), std::llround(std::fabs(ey - sy)));
    int64_t fx = static_cast<int64_t>(sx * 65536.0) + 0x8000, fy = static_cast<int64_t>(sy * 65536.0) + 0x8000;
    const int64_t stepx = steps > 0 ? static_cast<int64_t>((ex - sx) * 65536.0) / steps : 0;
    const int64_t stepy = steps > 0 ? static_cast<int64_t>((ey - sy) * 65536.0) / steps : 0;
    uint8_t* origin = viewpixels();
    for (int64_t i = 0; i <= steps; i++) {
        const int64_t px = fx >> 16, py = fy >> 16;
        // A line clipped at viewwidth - 0.5 rounds up to viewwidth, one column too far, so each
        // pixel is tested again.
        if (px >= 0 && px < viewwidth && py >= 0 && py < viewheight) {
            origin[rowoffsets[viewtop + py] - rowoffsets[viewtop] + px] = colour;
        }
        fx += stepx;
        fy += stepy;
    }
}

// Floor-aligned sprites: a horizontal rectangle at the sprite's height.
#include <algorithm>

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/maskedclip.h"
#include "render/classic/maskedcolumns.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/sprites.h"
#include "render/classic/stepranges.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

constexpr int FLOORPOINTLIMIT = 12;  // four corners clipped by four planes

struct FloorPoint {
    int64_t lateral, depth;  // camera space, 16 per world unit, depth scaled by viewrange
};

int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }

// Keeps the points with value(p) >= 0 and inserts the crossings (30-bit fraction).
template <typename Value>
int clipplane(const FloorPoint* in, int count, FloorPoint* out, Value value) {
    int n = 0;
    for (int i = 0; i < count && n < FLOORPOINTLIMIT - 1; i++) {
        const FloorPoint& a = in[i];
        const FloorPoint& b = in[(i + 1) % count];
        const int64_t va = value(a), vb = value(b);
        if (va >= 0) out[n++] = a;
        if ((va >= 0) != (vb >= 0)) {
            const int64_t t = (va << 30) / (va - vb);
            out[n++] = {a.lateral + (((b.lateral - a.lateral) * t) >> 30),
                        a.depth + (((b.depth - a.depth) * t) >> 30)};
        }
    }
    return n;
}

// The pixels of a span whose texels lie inside the tile: the range is found first, so that the
// pixels need no test against the tile's edges.
template <MaskedBlend Blend>
void drawspan(uint8_t* dest, int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
              int32_t width, int32_t height, bool mirrorx, bool mirrory, const uint8_t* pixels,
              const uint8_t* shade, const uint8_t* table) {
    int32_t first = 0, last = 0, vfirst = 0, vlast = 0;
    stepsinside(u, du, 0, int64_t{width} << 16, count, first, last);
    stepsinside(v, dv, 0, int64_t{height} << 16, count, vfirst, vlast);
    first = std::max(first, vfirst);
    last = std::min(last, vlast);
    u += first * du;
    v += first * dv;
    for (int32_t i = first; i < last; i++, u += du, v += dv) {
        int64_t column = u >> 16, row = v >> 16;
        if (mirrorx) column = width - 1 - column;
        if (mirrory) row = height - 1 - row;
        const uint8_t texel = pixels[column * height + row];
        if (texel == 255) continue;
        if constexpr (Blend == MaskedBlend::none) {
            dest[i] = shade[texel];
        } else {
            dest[i] = blendpixel<Blend == MaskedBlend::reverse>(table, dest[i], shade[texel]);
        }
    }
}

}  // namespace

void drawfloorsprite(const SpriteRec& sprite, int32_t tile, int32_t depth) {
    const bool mirrorx = (sprite.flags & SPRITE_MIRRORX) != 0;
    const bool mirrory = (sprite.flags & SPRITE_MIRRORY) != 0;
    if ((sprite.flags & SPRITE_ONESIDED) != 0) {
        if (mirrory ? camz <= sprite.z : camz >= sprite.z) return;
    }
    const int64_t h = (int64_t{sprite.z} - camz) * viewaspect / 81920;
    if (h == 0 || h > (int64_t{1} << 21) || h < -(int64_t{1} << 21)) return;
    const int32_t width = tilewidth[tile], height = tileheight[tile];

    // The rectangle's corner at texel (0, 0) and its axes, in world units x 65536.
    int32_t xoffset = tilecentrex(tileattrib[tile]) + sprite.offsetx;
    int32_t yoffset = tilecentrey(tileattrib[tile]) + sprite.offsety;
    if (mirrorx) xoffset = -xoffset;
    if (mirrory) yoffset = -yoffset;
    const int64_t s = sine(sprite.angle), c = sine(sprite.angle + 512);
    const int64_t i = int64_t{width / 2 + xoffset} * sprite.scalex;
    const int64_t j = int64_t{height / 2 + yoffset} * sprite.scaley;
    // One texel along the width is (-s, c) x scalex / 4 / 16384 world units.
    const int64_t uax = -s * sprite.scalex, uay = c * sprite.scalex;   // x 2^16 per texel
    const int64_t vax = -c * sprite.scaley, vay = -s * sprite.scaley;
    const int64_t originx = (int64_t{sprite.x} << 16) + c * j + s * i;
    const int64_t originy = (int64_t{sprite.y} << 16) + s * j - c * i;

    // Corners relative to the camera in camera space.
    FloorPoint corners[4];
    const int64_t cornerx[4] = {originx, originx + uax * width, originx + uax * width + vax * height,
                                originx + vax * height};
    const int64_t cornery[4] = {originy, originy + uay * width, originy + uay * width + vay * height,
                                originy + vay * height};
    for (int k = 0; k < 4; k++) {
        const int64_t dx = cornerx[k] - (int64_t{camx} << 16), dy = cornery[k] - (int64_t{camy} << 16);
        const int64_t d = (camcos * dx + camsin * dy) >> 26;  // 16 per world unit
        const int64_t l = (camcos * dy - camsin * dx) >> 26;
        corners[k] = {l, (d * viewrange) >> 16};
        // Beyond this the clipping products would not fit; no map reaches so far.
        constexpr int64_t FARTHESTCORNER = int64_t{1} << 28;
        if (l > FARTHESTCORNER || l < -FARTHESTCORNER || d > FARTHESTCORNER || d < -FARTHESTCORNER) return;
    }
    if (h < 0) std::swap(corners[1], corners[3]);

    FloorPoint a[FLOORPOINTLIMIT], b[FLOORPOINTLIMIT];
    int n = clipplane(corners, 4, a, [](const FloorPoint& p) { return p.lateral + p.depth; });
    if (n < 3) return;
    n = clipplane(a, n, b, [](const FloorPoint& p) { return p.depth - p.lateral; });
    if (n < 3) return;
    n = clipplane(b, n, a, [&](const FloorPoint& p) { return h * halfviewwidth + p.depth * horizon; });
    if (n < 3) return;
    n = clipplane(a, n, b, [&](const FloorPoint& p) {
        return -(h * halfviewwidth + p.depth * (int64_t{horizon} - viewheight));
    });
    if (n < 3) return;

    // Project and turn the outline into per-column rows.
    int64_t px[FLOORPOINTLIMIT], py[FLOORPOINTLIMIT];
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    for (int k = 0; k < n; k++) {
        const int64_t d = std::max<int64_t>(b[k].depth, 1);
        px[k] = std::clamp<int64_t>(b[k].lateral * viewwidth * 32768 / d + int64_t{viewwidth} * 32768, 0,
                                    int64_t{viewwidth} * 65536);
        py[k] = std::clamp<int64_t>(h * viewwidth * 32768 / d + int64_t{horizon} * 65536, 0,
                                    int64_t{viewheight} * 65536);
        lowest = std::min(lowest, px[k]);
        highest = std::max(highest, px[k]);
    }
    const int32_t x0 = static_cast<int32_t>((lowest + 65535) >> 16);
    const int32_t x1 = static_cast<int32_t>(((highest + 65535) >> 16) - 1);
    if (x0 > x1) return;
    for (int32_t x = x0; x <= x1; x++) {
        itemtop[x] = static_cast<int16_t>(viewheight);
        itembottom[x] = 0;
    }
    for (int k = 0; k < n; k++) {
        int64_t xa = px[k], ya = py[k], xb = px[(k + 1) % n], yb = py[(k + 1) % n];
        if (xa == xb) continue;
        if (xa > xb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        const int64_t slope = ((yb - ya) * 65536) / (xb - xa);
        const int64_t first = (xa + 65535) >> 16, last = ((xb + 65535) >> 16) - 1;
        int64_t row = ya + (((first * 65536 - xa) * slope) >> 16);
        for (int64_t x = first; x <= last; x++, row += slope) {
            if (x < x0 || x > x1) continue;
            const int16_t r = static_cast<int16_t>(std::clamp<int64_t>(row >> 16, 0, viewheight));
            itemtop[x] = std::min(itemtop[x], r);
            itembottom[x] = std::max(itembottom[x], r);
        }
    }
    limittoscreen(x0, x1);
    MaskedItemRec item{ClipTest::floorsprite, &sprite, depth, -1};
    if (!applycliprecords(item, x0, x1)) return;

    marktileused(tile);
    const uint8_t* shades = lookuptables[shadedpalette(sprite.palette)];
    if (shades == nullptr || frameorigin == nullptr) return;
    if (spriteblend(sprite) != MaskedBlend::none && blendtable == nullptr) return;
    const SectorRec* sector = sprite.sector >= 0 && sprite.sector < sectortotal ? &sectors[sprite.sector] : nullptr;
    const int32_t visibility =
        sectorvisibility(mulscale16(spritevisibility, viewrange), sector != nullptr ? sector->visrange : 0);

    // Each row of the view lies at one depth on the horizontal plane; along the row the world
    // point, and so the texel, moves linearly.
    int32_t top = viewheight, bottom = 0;
    for (int32_t x = x0; x <= x1; x++) {
        if (itemtop[x] >= itembottom[x]) continue;
        top = std::min<int32_t>(top, itemtop[x]);
        bottom = std::max<int32_t>(bottom, itembottom[x]);
    }
    const int64_t hvw = std::max(halfviewwidth, 1);
    for (int32_t y = top; y < bottom; y++) {
        const int64_t below = int64_t{y - horizon} * 65536 + 32768;
        if (below == 0 || (below > 0) != (h > 0)) continue;
        const int64_t scaled = h * hvw * 65536 / below * 65536;         // depth x 65536 (view range applied)
        // Rows that meet the plane farther out than any map reaches are left out: their
        // products would not fit.
        constexpr int64_t FARTHEST = int64_t{1} << 44;
        if (scaled > FARTHEST || scaled < -FARTHEST) continue;
        const int64_t unscaled = scaled * 65536 / std::max(viewrange, 1);  // depth x 65536
        if (unscaled > FARTHEST || unscaled < -FARTHEST) continue;
        int32_t level = (mulscale16(static_cast<int32_t>(std::min<int64_t>((unscaled >> 16) * 2, INT32_MAX)), visibility) >> 8) +
                        sprite.shade;
        level = std::clamp<int32_t>(level, 0, shadecount - 1);
        const uint8_t* shade = shades + level * 256;
        // Camera space at a column's centre: lateral = (x + 1/2 - hvw) x depth / hvw.
        auto texelat = [&](int32_t x, int64_t& u, int64_t& v) {
            const int64_t lateral = ((int64_t{x} * 65536 + 32768 - hvw * 65536) / hvw) * (scaled >> 16) >> 16;
            const int64_t d = unscaled >> 16;  // 16 per world unit, x 1
            // Rotated back by the camera's angle: world units x 65536 are camera units x 4096.
            const int64_t wx = ((d * camcos - lateral * camsin) >> 2) + (int64_t{camx} << 16) - originx;
            const int64_t wy = ((d * camsin + lateral * camcos) >> 2) + (int64_t{camy} << 16) - originy;
            // Texel = dot(offset, axis) / |axis|^2, with |axis| = 16384 x scale per texel.
            u = (wx * uax + wy * uay) / (16384LL * 16384 * sprite.scalex * sprite.scalex >> 16);
            v = (wx * vax + wy * vay) / (16384LL * 16384 * sprite.scaley * sprite.scaley >> 16);
        };
        int32_t x = x0;
        while (x <= x1) {
            if (y < itemtop[x] || y >= itembottom[x]) {
                x++;
                continue;
            }
            const int32_t start = x;
            while (x <= x1 && y >= itemtop[x] && y < itembottom[x]) x++;
            int64_t u0, v0, u1, v1;
            texelat(start, u0, v0);
            texelat(start + 1, u1, v1);
            uint8_t* dest = frameorigin + rowoffsets[y] + start;
            const uint8_t* pixels = tilepixels[tile];
            switch (spriteblend(sprite)) {
                case MaskedBlend::none:
                    drawspan<MaskedBlend::none>(dest, x - start, u0, v0, u1 - u0, v1 - v0, width, height, mirrorx, mirrory, pixels, shade, blendtable);
                    break;
                case MaskedBlend::normal:
                    drawspan<MaskedBlend::normal>(dest, x - start, u0, v0, u1 - u0, v1 - v0, width, height, mirrorx, mirrory, pixels, shade, blendtable);
                    break;
                case MaskedBlend::reverse:
                    drawspan<MaskedBlend::reverse>(dest, x - start, u0, v0, u1 - u0, v1 - v0, width, height, mirrorx, mirrory, pixels, shade, blendtable);
                    break;
            }
        }
    }
    callgameservice();
}

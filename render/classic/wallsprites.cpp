// Wall-aligned sprites: an upright rectangle standing on a line through the position.
#include <algorithm>

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/maskedclip.h"
#include "render/classic/maskedcolumns.h"
#include "render/classic/reciprocal.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/sprites.h"
#include "render/classic/surface.h"
#include "render/classic/walls.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {


// Draws a sprite as a flat upright rectangle standing in the world, using the scan slots and
// column arrays that walls use. drawwallsprite finds the two ends of its ground line, turns them
// into camera space and has clipends store the visible piece in the sprite's slot; the column
// range, end depths and projected rows all come from that slot, so clipping must succeed first.
// columntexel and columnscale are shared with wallcolumns and hold good only until they are next
// filled.
int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }

// Clips the line from (l1, d1) to (l2, d2) to the view pyramid as the sector scan does and
// stores it in the sprite's scan slot. False when nothing of it is in view.
bool clipends(int32_t l1, int32_t d1, int32_t l2, int32_t d2) {
    ScanEnds ends{};
    if (!clipscanends(l1, d1, l2, d2, ends)) return false;
    storescan(SPRITESCANSLOT, ends, l1, d1, l2, d2);
    return true;
}

// Divides a by r through a reciprocal; a zero r gives texture position 0 without asking for its
// reciprocal.
int32_t texturevalue(int32_t a, int32_t r) {
    return r != 0 ? mulscale20(a, fastreciprocal(r)) : 0;
}

}  // namespace

void drawwallsprite(const SpriteRec& sprite, int32_t tile, int32_t depth) {
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    const bool mirrorx = (sprite.flags & SPRITE_MIRRORX) != 0;
    int32_t xoffset = tilecentrex(tileattrib[tile]) + sprite.offsetx;
    if (mirrorx) xoffset = -xoffset;
    const int32_t half = xoffset + width / 2;
    const int32_t dx = sine(sprite.angle), dy = sine(sprite.angle - 512);
    const int32_t p0x = sprite.x - mulscale16(sprite.scalex * dx, half);
    const int32_t p0y = sprite.y - mulscale16(sprite.scalex * dy, half);
    const int32_t p1x = p0x + mulscale16(sprite.scalex * dx, width);
    const int32_t p1y = p0y + mulscale16(sprite.scalex * dy, width);

    const int64_t rx0 = int64_t{p0x} - camx, ry0 = int64_t{p0y} - camy;
    const int64_t rx1 = int64_t{p1x} - camx, ry1 = int64_t{p1y} - camy;
    int32_t d0 = static_cast<int32_t>((rx0 * camcosrange + ry0 * camsinrange) >> 6);
    int32_t d1 = static_cast<int32_t>((rx1 * camcosrange + ry1 * camsinrange) >> 6);
    int32_t l0 = static_cast<int32_t>((ry0 * camcos - rx0 * camsin) >> 6);
    int32_t l1 = static_cast<int32_t>((ry1 * camcos - rx1 * camsin) >> 6);
    if (d0 < 1 && d1 < 1) return;
    bool swapped = false;
    // The cross product is positive when the first end lies to the right of the second: l0 = 10,
    // l1 = -10 and both depths 100 give 2000. Zero, a line seen edge-on, is treated the same way.
    if (int64_t{l0} * d1 - int64_t{l1} * d0 >= 0) {  // seen from behind
        if ((sprite.flags & SPRITE_ONESIDED) != 0) return;
        std::swap(l0, l1);
        std::swap(d0, d1);
        swapped = true;
    }
    if (!clipends(l0, d0, l1, d1)) return;
    const int32_t x0 = leftcol[SPRITESCANSLOT], x1 = rightcol[SPRITESCANSLOT];

    // Texture columns: exact every fourth column, halved in between.
    const int32_t q = (d1 - d0) >> 8;
    const int32_t dl = x0 - halfviewwidth;
    int32_t r = mulscale2(dl, q) + mulscale11(l0 - l1, viewwidth);
    int32_t a = static_cast<int32_t>((int64_t{width} * (mulscale10(l0, viewwidth) - mulscale9(d0, dl))) >> 3);
    int32_t value = texturevalue(a, r);
    columntexel[x0] = value;
    for (int32_t x = x0; x < x1; x += 4) {
        r += q;
        a -= mulscale10(d0, width);
        const int32_t next = texturevalue(a, r);
        const int32_t middle = static_cast<int32_t>((int64_t{value} + next) >> 1);
        const int32_t values[4] = {static_cast<int32_t>((int64_t{value} + middle) >> 1), middle,
                                   static_cast<int32_t>((int64_t{middle} + next) >> 1), next};
        // A value of 0 and a next of 1024 fill in 256, 512, 768 and 1024. The last group can reach
        // past x1, and those entries are left unwritten.
        for (int k = 0; k < 4 && x + 1 + k <= x1; k++) columntexel[x + 1 + k] = values[k];
        value = next;
    }
    // Mirroring and a view from behind each reverse the texture, so together they cancel out.
    const bool flip = mirrorx != swapped;
    for (int32_t x = x0; x <= x1; x++) {
        // Drops eight fraction bits and keeps rounding inside the tile: at width 64, 4200 gives
        // column 16, or 47 when flipped.
        const int32_t column = std::clamp(columntexel[x] >> 8, 0, width - 1);
        columntexel[x] = flip ? width - 1 - column : column;
    }
    // Inverse depth is linear across the screen while depth is not, so the inverse is interpolated
    // and fastreciprocal turns each step back.
    const int64_t start = (int64_t{projyscale} << 19) / leftdepth[SPRITESCANSLOT];
    const int64_t end = (int64_t{projyscale} << 19) / rightdepth[SPRITESCANSLOT];
    const int64_t grow = (end - start) / (x1 - x0 + 1);
    int64_t s = start;
    for (int32_t x = x0; x <= x1; x++, s += grow) {
        columnscale[x] = fastreciprocal(static_cast<int32_t>(std::clamp<int64_t>(s, 1, INT32_MAX))) * 4;
    }

    // Vertical extent in world z.
    int32_t yoffset = tilecentrey(tileattrib[tile]) + sprite.offsety;
    if ((sprite.flags & SPRITE_MIRRORY) != 0) yoffset = -yoffset;
    const int32_t sy = sprite.scaley;
    int32_t bottom = sprite.z - yoffset * sy * 4;
    if ((sprite.flags & SPRITE_CENTRED) != 0) {
        bottom = sprite.z + height * sy * 2 - yoffset * sy * 4;
        // An odd height puts the extra texel row below the position: height 5 without an offset
        // reaches 12 * sy below z and 8 * sy above it.
        if ((height & 1) != 0) bottom += sy * 2;
    }
    const int32_t top = bottom - height * sy * 4;
    int32_t visibletop = top, visiblebottom = bottom;
    const SectorRec* sector = sprite.sector >= 0 && sprite.sector < sectortotal ? &sectors[sprite.sector] : nullptr;
    if (sector != nullptr) {
        if ((sector->ceilingflags & PLANE_SKY) == 0) visibletop = std::max(visibletop, sector->ceilingheight);
        if ((sector->floorflags & PLANE_SKY) == 0) visiblebottom = std::min(visiblebottom, sector->floorheight);
    }
    if (visibletop >= visiblebottom) return;
    projectheight(itemtop, SPRITESCANSLOT, visibletop - camz);
    projectheight(itembottom, SPRITESCANSLOT, visiblebottom - camz);

    surfacetile = static_cast<int16_t>(tile);
    surfacepanx = surfacepany = 0;
    surfaceshift = tilesurfaceshift(tile);
    const int32_t shift = surfaceshift - 19;
    const int32_t unit = shift >= 0 ? 512 << shift : 512 >> -shift;
    surfaceyscale = unit / sy;
    // The texture stays fixed to the sprite's own top, however much of it the planes cut off.
    if ((sprite.flags & SPRITE_MIRRORY) != 0) {
        // Mirrored rows are counted from the bottom edge. The offset uses the scale before it is
        // negated, which equals camz - bottom times the negative scale. Unsigned arithmetic lets
        // the product wrap without undefined behaviour.
        surfacezoffset = static_cast<int32_t>(static_cast<uint32_t>(bottom - camz) * static_cast<uint32_t>(surfaceyscale) * 256u);
        surfaceyscale = -surfaceyscale;
    } else {
        surfacezoffset = static_cast<int32_t>(static_cast<uint32_t>(camz - top) * static_cast<uint32_t>(surfaceyscale) * 256u);
    }
    surfacevisibility = sectorvisibility(wallvisibility, sector != nullptr ? sector->visrange : 0);

    limittoscreen(x0, x1);
    MaskedItemRec item{ClipTest::wallsprite, &sprite, depth, SPRITESCANSLOT};
    if (!applycliprecords(item, x0, x1)) return;
    drawmaskedcolumns(x0, x1, columnscale, columntexel, false, spriteblend(sprite));
}

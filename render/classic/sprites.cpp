// Sprite copies of the masked pass: the choice of kind, and face sprites.
#include "render/classic/sprites.h"

#include <algorithm>

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/maskedclip.h"
#include "render/classic/maskedcolumns.h"
#include "render/classic/renderstats.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/voxels.h"
#include "render/polygon/polysprites.h"
#include "render/classic/walls.h"
#include "system/video.h"
#include "world/tiles.h"
#include "world/voxels.h"

namespace {

// Draws one sorted sprite: it picks the renderer and the kind, sets the shared surface state, and
// passes the sprite on as a voxel model, face, wall or floor sprite. A face sprite is projected to
// a screen rectangle with 8 fractional bits, cut to its sector's heights, the screen and the clip
// records, then drawn as masked columns. The per-column limits, texture columns and scales travel
// in shared arrays, so they must be complete before the column drawer is called.
int16_t clampview(int64_t row) { return static_cast<int16_t>(std::clamp<int64_t>(row, -32768, 32767)); }

}  // namespace

// The reverse flag has an effect only together with the translucent flag.
MaskedBlend spriteblend(const SpriteRec& sprite) {
    if ((sprite.flags & SPRITE_TRANSLUCENT) == 0) return MaskedBlend::none;
    return (sprite.flags & SPRITE_REVERSETRANS) != 0 ? MaskedBlend::reverse : MaskedBlend::normal;
}

void drawscenesprite(int32_t index) {
    if (rendermode != 0) {
        polydrawsprite(index);
        return;
    }
    if (index < 0 || index >= sortedcount) return;
    const SpriteRec& sprite = *sortedsprites[index];
    // Zero scales must stop here: drawfacesprite divides by scaley.
    if (sprite.ownerid < 0 || sprite.scalex == 0 || sprite.scaley == 0) return;
    renderstats.sprites++;
    const int32_t depth = spritedepth[index];
    int32_t tile = validtile(sprite.tile);
    int32_t kind = sprite.flags & SPRITE_KINDMASK;
    int32_t model = kind == SPRITE_KIND_VOXEL ? voxelmodelof(tile) : -1;
    // Sprites of other kinds are also drawn as voxels when voxels are enabled in 8-bit mode and
    // the tile has a model. The lookup uses the tile before animation, which is applied only on
    // the path for flat sprites.
    if (kind != SPRITE_KIND_VOXEL && modedepth == 8 && usevoxels != 0 && tilevoxel[tile] >= 0 &&
        tilevoxel[tile] < VOXELMODELLIMIT) {
        kind = SPRITE_KIND_VOXEL;
        model = tilevoxel[tile];
    }
    surfacepalette = shadedpalette(sprite.palette);
    surfaceshade = sprite.shade;
    surfaceflags = sprite.flags;
    if (kind == SPRITE_KIND_VOXEL) {
        if (model >= 0) drawvoxelsprite(sprite, tile, model, depth);
        return;
    }
    // The animated number is validated again because the offset can lead to a different tile,
    // whose size and pixels are then checked in turn.
    tile = validtile(tile + tileanimoffset(tile));
    if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) return;
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    if (tilepixels[tile] == nullptr) return;
    switch (kind) {
        case SPRITE_KIND_FACE: drawfacesprite(sprite, tile, depth, spritescreenx[index]); break;
        case SPRITE_KIND_WALL: drawwallsprite(sprite, tile, depth); break;
        default: drawfloorsprite(sprite, tile, depth); break;
    }
}

void drawfacesprite(const SpriteRec& sprite, int32_t tile, int32_t depth, int32_t screenx) {
    if (depth <= 1024) return;
    const int64_t width = tilewidth[tile], height = tileheight[tile];
    const int64_t xoffset = tilecentrex(tileattrib[tile]) + sprite.offsetx;
    const int64_t yoffset = tilecentrey(tileattrib[tile]) + sprite.offsety;
    const int64_t u = (int64_t{projyscale} << 19) / depth;
    const int64_t v = int64_t{sprite.scalex} * viewaspectinverse;
    // Width on screen in 1/256 pixels. The product of three factors is formed in 128 bits, as it
    // can exceed 64 before the shift.
    const int64_t e = static_cast<int64_t>((static_cast<__int128>(u) * v * width) >> 30);
    if ((width >> 11) >= e || e <= 0) return;
    const int64_t tall = (u * height * sprite.scaley) >> 14;
    // Skips sprites squeezed too small vertically: a tile 64 high needs tall of at least 130, just
    // over half a screen row.
    if (height >= tall >> 1) return;

    const bool mirrorx = (sprite.flags & SPRITE_MIRRORX) != 0;
    const bool centred = (sprite.flags & SPRITE_CENTRED) != 0;
    int64_t left = screenx - e / 2;
    // (u * v) >> 30 is one texel's width on screen, so this moves a tile of odd width half a texel
    // to the right.
    if ((width & 1) != 0) left += (u * v) >> 31;
    const int64_t shiftx = static_cast<int64_t>((static_cast<__int128>(u) * v * xoffset) >> 30);
    left += mirrorx ? shiftx : -shiftx;
    // Places the sprite's bottom edge at its z, raised by the offset, and goes up by its height. A
    // centred sprite is then lowered by half that height.
    int64_t top = ((int64_t{sprite.z} - camz) * u >> 16) + int64_t{horizon} * 256 -
                  ((u * yoffset * sprite.scaley) >> 14) - tall;
    if (centred) {
        top += tall / 2;
        if ((height & 1) != 0) top += (u * sprite.scaley) >> 15;
    }

    // Converts the edges to whole columns. With left = 2600 and e = 512, x0 is 11 and x1 is (2600
    // + 511) >> 8 = 12, giving two columns.
    const int32_t x0 = left < -256 ? 0 : static_cast<int32_t>(std::min<int64_t>((left >> 8) + 1, viewwidth));
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>((left + e - 1) >> 8, viewwidth - 1));
    int64_t y1 = top >> 8, y2 = (top + tall - 1) >> 8;
    const SectorRec* sector = sprite.sector >= 0 && sprite.sector < sectortotal ? &sectors[sprite.sector] : nullptr;
    if (sector != nullptr) {
        // Limits the rows to the sector's flat ceiling and floor, with one row of margin. Sky and
        // sloped planes are exempt, since a sloped plane has no single height to project.
        if ((sector->ceilingflags & (PLANE_SKY | PLANE_SLOPED)) == 0) {
            y1 = std::max<int64_t>(y1, horizon + ((u * (int64_t{sector->ceilingheight} - camz)) >> 24) - 1);
        }
        if ((sector->floorflags & (PLANE_SKY | PLANE_SLOPED)) == 0) {
            y2 = std::min<int64_t>(y2, horizon + ((u * (int64_t{sector->floorheight} - camz)) >> 24) + 1);
        }
    }
    // Setting the low 8 bits compares whole rows, so a sprite must reach at least two. With top =
    // 2560, tall = 256 stays in row 10 and is dropped, while 257 passes.
    if (x0 > x1 || y1 > y2 || (top | 255) >= ((top + tall - 1) | 255)) return;
    for (int32_t x = x0; x <= x1; x++) {
        itemtop[x] = clampview(y1);
        itembottom[x] = clampview(y2 + 1);
    }
    limittoscreen(x0, x1);
    MaskedItemRec item{ClipTest::face, &sprite, depth, -1};
    if (!applycliprecords(item, x0, x1)) return;

    // Texture columns from the left edge; all columns share one depth.
    const int64_t step = (width << 24) / e;
    const int32_t scale = mulscale19(depth, depthscale);
    for (int32_t x = x0; x <= x1; x++) {
        int64_t column = ((int64_t{x} * 256 - left) * step) >> 24;
        column = std::clamp<int64_t>(column, 0, width - 1);
        columntexel[x] = static_cast<int32_t>(mirrorx ? width - 1 - column : column);
        columnscale[x] = scale;
    }
    surfacetile = static_cast<int16_t>(tile);
    surfacepanx = surfacepany = 0;
    surfaceshift = tilesurfaceshift(tile);
    const int32_t shift = surfaceshift - 19;
    // Equals 2 to the power surfaceshift - 10. The two branches keep the shift count from going
    // negative.
    const int32_t unit = shift >= 0 ? 512 << shift : 512 >> -shift;
    surfaceyscale = unit / sprite.scaley;
    // One texel is 4 * scaley units of z, the same proportion as in tall, so the texture lines up
    // with the projected rectangle.
    int32_t bottom = sprite.z - static_cast<int32_t>(yoffset) * sprite.scaley * 4;
    if (centred) {
        bottom += static_cast<int32_t>(height) * sprite.scaley * 2;
        if ((height & 1) != 0) bottom += sprite.scaley * 2;
    }
    const int32_t spriteheight = static_cast<int32_t>(height) * sprite.scaley * 4;
    // Unmirrored, the offset is measured from the sprite's top; mirrored, from its bottom with the
    // scale negated so texels run the other way. The offset must use the scale before negation.
    // Unsigned arithmetic makes the overflow wrap.
    if ((sprite.flags & SPRITE_MIRRORY) != 0) {
        surfacezoffset = static_cast<int32_t>(static_cast<uint32_t>(bottom - camz) * static_cast<uint32_t>(surfaceyscale) * 256u);
        surfaceyscale = -surfaceyscale;
    } else {
        surfacezoffset = static_cast<int32_t>(static_cast<uint32_t>(camz + spriteheight - bottom) *
                                              static_cast<uint32_t>(surfaceyscale) * 256u);
    }
    surfacevisibility = sectorvisibility(wallvisibility, sector != nullptr ? sector->visrange : 0);
    drawmaskedcolumns(x0, x1, columnscale, columntexel, false, spriteblend(sprite));
}

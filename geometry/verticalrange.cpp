// The vertical range: neighbouring planes through nearby portals, then sprites as floors
// and ceilings.
#include "geometry/verticalrange.h"

#include <cstdint>

#include "geometry/cliplines.h"
#include "geometry/heights.h"
#include "geometry/nearsprites.h"
#include "geometry/spriteshapes.h"
#include "world/records.h"
#include "world/spritelists.h"

constexpr int32_t NEIGHBOURREACH = 1025;  // beyond the body, how far portals are looked through
constexpr int32_t OPENMARGIN = 768;       // a neighbour must be open this far past z

namespace {

bool openat(int other, int32_t z) {
    const SectorRec &room = sectors[other];
    const bool ceilingopen = (room.ceilingflags & PLANE_SKY) || room.ceilingheight + OPENMARGIN < z;
    const bool flooropen = (room.floorflags & PLANE_SKY) || z < room.floorheight - OPENMARGIN;
    return ceilingopen && flooropen;
}

void gatherneighbours(int sector, int32_t x, int32_t y, int32_t z, int32_t &ceilingz,
                      int32_t &ceilinghit, int32_t &floorz, int32_t &floorhit, int32_t bodyradius,
                      uint32_t clipmask) {
    const ClipBox reach = boxaround(x, y, bodyradius + NEIGHBOURREACH);
    const ClipBox body = boxaround(x, y, bodyradius + 1);
    const SectorRec &room = sectors[sector];
    for (int wall = room.firstwall; wall < room.firstwall + room.wallcount; ++wall) {
        const WallRec &w = walls[wall];
        const WallRec &p = walls[w.nextpoint];
        const int other = w.othersector;
        if (other < 0) continue;
        if (!segmentnearbox(w.x, w.y, p.x, p.y, reach)) continue;
        if (!infrontof(x, y, w.x, w.y, p.x, p.y)) continue;
        if (w.flags & clipmask & 0xFFFF) continue;
        if (!openat(other, z)) continue;
        addclipsector(other);
        if (!segmentnearbox(w.x, w.y, p.x, p.y, body)) continue;
        int32_t otherceilingz, otherfloorz;
        sectorheightsat(other, x, y, otherceilingz, otherfloorz);
        if (otherceilingz > ceilingz) {
            ceilingz = otherceilingz;
            ceilinghit = HIT_SECTOR + other;
        }
        if (otherfloorz < floorz) {
            floorz = otherfloorz;
            floorhit = HIT_SECTOR + other;
        }
    }
}

// Crossing parity of the origin against the quadrilateral, with the point moved to (0, 0).
bool originin(const CornerRec c[4]) {
    bool inside = false;
    for (int k = 0; k < 4; ++k) {
        const CornerRec &a = c[k];
        const CornerRec &b = c[(k + 1) & 3];
        if ((a.y ^ b.y) >= 0) continue;
        if ((a.x ^ b.x) >= 0) {
            if (a.x >= 0) inside = !inside;
        } else if ((b.y * a.x < a.y * b.x) != (a.y < b.y)) {
            inside = !inside;
        }
    }
    return inside;
}

bool floorspritecovers(int sprite, int32_t x, int32_t y, int32_t bodyradius) {
    const SpriteRec &body = sprites[sprite];
    CornerRec c[4];
    floorspritecorners(sprite, c);
    const int32_t grow = bodyradius + 4;
    const int32_t q = (grow * sineat(body.angle + 256)) >> 14;
    const int32_t u = (grow * sineat(body.angle - 256)) >> 14;
    const CornerRec grown[4] = {{c[0].x + q - x, c[0].y + u - y},
                                {c[1].x - u - x, c[1].y + q - y},
                                {c[2].x - q - x, c[2].y - u - y},
                                {c[3].x + u - x, c[3].y - q - y}};
    return originin(grown);
}

// The top and bottom an upright sprite offers, when it stands within reach of the body. Asked
// of every sprite near every move, so inline.
[[gnu::always_inline]] inline bool uprightextent(int sprite, int32_t x, int32_t y, int32_t bodyradius, int32_t &top,
                                                 int32_t &bottom) {
    const SpriteRec &body = sprites[sprite];
    const int32_t reach = bodyradius + 4 * body.clipradius + 1;
    if (wrappingabs(x - body.x) > reach || wrappingabs(y - body.y) > reach) return false;
    bottom = spritebottom(sprite);
    top = bottom - spriteheight(sprite);
    return true;
}

// The top and bottom a wall- or floor-aligned sprite offers, when it lies under or over the
// body at all.
bool flatextent(int sprite, int32_t x, int32_t y, int32_t z, int32_t bodyradius, int32_t &top, int32_t &bottom) {
    const SpriteRec &body = sprites[sprite];
    switch (spritealignment(sprite)) {
    case ALIGN_WALL: {
        int32_t x1, y1, x2, y2;
        wallspritesegment(sprite, x1, y1, x2, y2);
        if (boxtouchesline(x, y, x1, y1, x2, y2, bodyradius + 1) == 0) return false;
        bottom = spritebottom(sprite);
        top = bottom - spriteheight(sprite);
        return true;
    }
    case ALIGN_FLOOR:
        if ((body.flags & SPRITE_ONESIDED) && ((body.z < z) != ((body.flags & SPRITE_MIRRORY) != 0)))
            return false;
        if (!floorspritecovers(sprite, x, y, bodyradius)) return false;
        top = bottom = body.z;
        return true;
    default: return false;
    }
}

// Whether the walk of the lists meets the sprite before what gave `hit`: a plane, found before
// any sprite, or a sprite.
bool walksbefore(int sprite, int32_t hit) {
    return (hit & HIT_KINDMASK) == HIT_SPRITE && walkkey(sprite) < walkkey(hit & (SPRITELIMIT - 1));
}

}  // namespace

void verticalrange(int32_t x, int32_t y, int32_t z, int sector, int32_t &ceilingz,
                   int32_t &ceilinghit, int32_t &floorz, int32_t &floorhit, int32_t bodyradius,
                   uint32_t clipmask) {
    if (sector < 0 || sector >= sectortotal) {
        ceilingz = INT32_MIN;
        floorz = INT32_MAX;
        ceilinghit = floorhit = -1;
        return;
    }
    sectorheightsat(sector, x, y, ceilingz, floorz);
    ceilinghit = floorhit = HIT_SECTOR + sector;
    startclipping(sector);
    for (int k = 0; k < clipsectorcount; ++k)
        gatherneighbours(clipsectors[k], x, y, z, ceilingz, ceilinghit, floorz, floorhit, bodyradius,
                         clipmask);

    const uint32_t spritemask = clipmask >> 16;
    // The walk takes the first sprite in its order among those offering the same plane; the
    // grid meets them in any order and settles such ties by the walk's order.
    bool settleties = false;
    auto offer = [&](int sprite) {
        int32_t top, bottom;
        if (!(static_cast<uint16_t>(sprites[sprite].flags) & spritemask)) return;
        if (spritealignment(sprite) == ALIGN_UPRIGHT ? !uprightextent(sprite, x, y, bodyradius, top, bottom)
                                                     : !flatextent(sprite, x, y, z, bodyradius, top, bottom))
            return;
        if (bottom < z && (bottom > ceilingz || (settleties && bottom == ceilingz && walksbefore(sprite, ceilinghit)))) {
            ceilingz = bottom;
            ceilinghit = HIT_SPRITE + sprite;
        }
        if (top > z && (top < floorz || (settleties && top == floorz && walksbefore(sprite, floorhit)))) {
            floorz = top;
            floorhit = HIT_SPRITE + sprite;
        }
    };
    const int64_t around = int64_t{bodyradius} + 4 * GRIDSMALLCLIP + 1;
    NearCells cells;
    if (bodyradius >= 0 && nearcellsof(x - around, y - around, x + around, y + around, cells)) {
        settleties = true;
        marknearsectors();
        visitnearsprites(cells, offer);
        clearnearsectors();
        return;
    }
    for (int k = 0; k < clipsectorcount; ++k)
        for (int sprite = sectorfirstsprite[clipsectors[k]]; sprite >= 0; sprite = sectornextsprite[sprite])
            offer(sprite);
}

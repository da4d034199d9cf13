// Sprite shapes for collision, from the sprite's scale, offsets, angle and tile.
#include "geometry/spriteshapes.h"

#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

// Places a sprite's tile in the world as a segment or a quadrilateral. Both shapes step from the
// sprite's position to a first point, then add edge vectors for the rest. The angle mask wraps
// negative and large angles, so a quarter turn of 512 can be added or subtracted freely.
int32_t sineat(int32_t angle) { return sinetable[angle & 2047]; }

namespace {

int32_t tilexcentre(int tile) { return tileinart(tile) ? tilecentrex(tileattrib[tile]) : 0; }
int32_t tileycentre(int tile) { return tileinart(tile) ? tilecentrey(tileattrib[tile]) : 0; }

}  // namespace

void wallspritesegment(int sprite, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2) {
    const SpriteRec &body = sprites[sprite];
    const int32_t width = spritetilewidth(sprite);
    int32_t offset = body.offsetx + tilexcentre(body.tile);
    // Mirroring flips only the offset; the segment keeps its direction.
    if (body.flags & SPRITE_MIRRORX) offset = -offset;
    const int32_t centre = width / 2 + offset;
    // The shift by 16 drops the sine's 14 fraction bits and divides by 4. At angle 0, scale 64 and
    // width 64 with no offset, alongy is -1048576, so y1 is y + 512 and y2 is y - 512.
    const int32_t alongx = body.scalex * sineat(body.angle);
    const int32_t alongy = body.scalex * sineat(body.angle - 512);
    x1 = body.x - ((alongx * centre) >> 16);
    y1 = body.y - ((alongy * centre) >> 16);
    x2 = x1 + ((alongx * width) >> 16);
    y2 = y1 + ((alongy * width) >> 16);
}

void floorspritecorners(int sprite, CornerRec corners[4]) {
    const SpriteRec &body = sprites[sprite];
    const int32_t width = spritetilewidth(sprite);
    const int32_t height = spritetileheight(sprite);
    int32_t offsetx = tilexcentre(body.tile) + body.offsetx;
    int32_t offsety = tileycentre(body.tile) + body.offsety;
    if (body.flags & SPRITE_MIRRORX) offsetx = -offsetx;
    if (body.flags & SPRITE_MIRRORY) offsety = -offsety;
    // At angle 0, scale 64, a 64 by 64 tile without offsets gives u = v = 2048 and first corner (x
    // + 512, y - 512).
    const int64_t u = body.scalex * (offsetx + width / 2);
    const int64_t v = body.scaley * (offsety + height / 2);
    const int64_t fullwidth = body.scalex * width;
    const int64_t fullheight = body.scaley * height;
    const int64_t s = sineat(body.angle);
    const int64_t c = sineat(body.angle + 512);
    corners[0] = {body.x + static_cast<int32_t>((s * u + c * v) >> 16),
                  body.y + static_cast<int32_t>((s * v - c * u) >> 16)};
    const int32_t acrossx = -static_cast<int32_t>((s * fullwidth) >> 16);
    const int32_t acrossy = static_cast<int32_t>((c * fullwidth) >> 16);
    const int32_t downx = -static_cast<int32_t>((c * fullheight) >> 16);
    const int32_t downy = -static_cast<int32_t>((s * fullheight) >> 16);
    // Reusing the same rounded edges keeps opposite sides exactly equal.
    corners[1] = {corners[0].x + acrossx, corners[0].y + acrossy};
    corners[2] = {corners[1].x + downx, corners[1].y + downy};
    corners[3] = {corners[0].x + downx, corners[0].y + downy};
}

// The line map of view modes 1 and 2: portal walls where heights change, sprites, solid walls.
#include <algorithm>

#include "game/interpolation.h"
#include "game/loop.h"
#include "game/screen/screen.h"
#include "game/screen/parts.h"
#include "geometry/fixedpoint.h"
#include "render/classic/frame.h"
#include "render/classic/lines2d.h"
#include "render/classic/rotatetile.h"
#include "render/classic/texturedmap.h"
#include "render/classic/view.h"
#include "world/mapseen.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

// Draws the map around the camera, turned so that the camera's direction points up the screen.
// drawlinemap builds one MapProjection from the camera and passes it to the helpers, which turn
// world points into screen lines. The layers go down in order: filled floors in mode 2, portal
// walls, sprites, then solid walls, so later ones cover earlier ones. Only walls and sprites whose
// bit is set in the seen maps are drawn.
constexpr uint8_t PORTALCOLOUR = 152, TEXTUREDPORTALCOLOUR = 12, SPRITECOLOUR = 56;
constexpr uint8_t BLOCKINGSPRITECOLOUR = 248, OWNSPRITECOLOUR = 31, WALLCOLOUR = 24;
constexpr int16_t WALLKINDBITS = 48;  // wall flags 16 and 32: masked or blocking portal

// A full turn is 2048 units, and the mask also wraps negative angles: -512 becomes 1536. Adding
// 512 to the angle gives the cosine, subtracting 512 the negated cosine.
int32_t sine(int32_t angle) { return sinetable[angle & 2047]; }

// Each byte holds eight flags, lowest bit first: index 10 is bit 2 of byte 1. The index is not
// checked, so callers must keep it in range.
bool bit(const uint8_t* bits, int32_t i) { return (bits[i >> 3] & (1 << (i & 7))) != 0; }

// The sector the viewed player walks in, not the camera's, decides whether upright sprites
// show on the filled map: a chase camera may stand in a sector not yet seen.
bool walkedsectorseen(int p) {
    const int32_t sector = players[p].sector;
    return sector >= 0 && sector < SECTORLIMIT && bit(mapsectorseen, sector);
}

// World to screen, both in 20.12 fixed point.
struct MapProjection {
    // (cx, cy) is the world point shown at the screen centre. xv and yv hold the rotation
    // multiplied by the zoom; xv2 and yv2 are the same corrected by the view aspect, and serve the
    // screen's y axis only.
    int64_t cx, cy, xv, yv, xv2, yv2;
    int32_t zoom;
    void point(int64_t px, int64_t py, int32_t& sx, int32_t& sy) const {
        const int64_t ox = px - cx, oy = py - cy;
        // Half the screen in 20.12 is size * 4096 / 2, hence 2048: a width of 320 gives 655360,
        // which is pixel 160. The products are formed in 64 bits because a world offset times a
        // zoomed sine can exceed 32.
        sx = static_cast<int32_t>(int64_t{screenwidth} * 2048 + ((ox * xv - oy * yv) >> 16));
        sy = static_cast<int32_t>(int64_t{screenheight} * 2048 + ((ox * yv2 + oy * xv2) >> 16));
    }
    void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) const {
        int32_t a, b, c, d;
        point(x1, y1, a, b);
        point(x2, y2, c, d);
        drawline2d(a, b, c, d, colour);
    }
};

void drawportalwalls(int p, const MapProjection& map, bool textured) {
    for (int32_t s = 0; s < sectortotal; s++) {
        const SectorRec& sector = sectors[s];
        for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount && w < walltotal; w++) {
            const WallRec& wall = walls[w];
            const int32_t otherwall = wall.otherwall, othersector = wall.othersector;
            // Solid walls have no other sector and drop out here; drawlinemap draws them last.
            if (otherwall < 0 || otherwall >= walltotal || othersector < 0 || othersector >= sectortotal) continue;
            if (!bit(mapwallseen, w)) continue;
            // A portal is two walls, one on each side. When both have been seen, only the one with
            // the higher number draws the line; when one has been seen, that one draws it.
            if (otherwall > w && bit(mapwallseen, otherwall)) continue;
            const SectorRec& other = sectors[othersector];
            const bool kinds = ((wall.flags | walls[otherwall].flags) & WALLKINDBITS) != 0;
            // A portal between equal floors and ceilings shows no line unless either side is
            // masked or blocking.
            if (sector.ceilingheight == other.ceilingheight && sector.floorheight == other.floorheight && !kinds)
                continue;
            uint8_t colour = PORTALCOLOUR;
            if (textured) {
                const bool open = sector.floorheight != sector.ceilingheight && other.floorheight != other.ceilingheight;
                // On the filled map a mere ceiling difference between two open sectors gets no
                // line. A floor step, a closed sector or a masked or blocking wall still can.
                if (open && !kinds && sector.floorheight == other.floorheight) continue;
                // Where floor tile or shade differs, the filled floors already show the edge, so
                // the line is left out.
                if (sector.floortile != other.floortile || sector.floorshade != other.floorshade) continue;
                colour = TEXTUREDPORTALCOLOUR;
            }
            const WallRec& next = walls[wall.nextpoint];
            map.line(wall.x, wall.y, next.x, next.y, colour);
        }
    }
}

void drawmapsprite(int p, const MapProjection& map, int32_t number, int32_t fraction, bool textured,
                   const CameraRec& camera) {
    const SpriteRec& sprite = sprites[number];
    const bool own = number == players[p].sprite;
    uint8_t colour = (sprite.flags & SPRITE_BLOCKING) != 0 ? BLOCKINGSPRITECOLOUR : SPRITECOLOUR;
    if (own) colour = OWNSPRITECOLOUR;
    int32_t x = sprite.x, y = sprite.y;
    // A mask of -1 keeps the current position, and 0 interpolates by the plain tick fraction. Any
    // other mask spreads the movement over mask + 1 ticks, with a phase offset by the sprite
    // number.
    const int32_t mask = refreshmask(sprite.status);
    if (mask != -1) {
        int32_t f = fraction;
        if (mask != 0) {
            // With mask 3, phase 2 and fraction 32768 this gives 32768 + 8192 = 40960, or 0.625 of
            // the way: two and a half ticks out of four.
            f = static_cast<int32_t>(((worldticks - number) & mask) * int64_t{65536} / (mask + 1) + fraction / (mask + 1));
        }
        x = spritebetween(spriteprevious[number].x, sprite.x, f);
        y = spritebetween(spriteprevious[number].y, sprite.y, f);
    }
    int32_t px, py;
    map.point(x, y, px, py);
    const int32_t b = sprite.angle;
    // An out of range tile falls back to tile 0, because the number indexes the tile tables below.
    const int32_t tile = sprite.tile >= 0 && sprite.tile < TILELIMIT ? sprite.tile : 0;
    switch (sprite.flags & SPRITE_KINDMASK) {
        case SPRITE_KIND_FACE:
            if (!textured) {
                // (ax, ay) is the sprite's direction turned into screen space. The arrow is a
                // shaft from the point opposite the tip, and two strokes to the tip from points at
                // right angles to it.
                const int64_t u = sine(b) >> 7, v = sine(b + 512) >> 7;
                int64_t ax = (v * map.xv - u * map.yv) >> 16, ay = (v * map.yv + u * map.xv) >> 16;
                // The player's own arrow points straight up. At zoom 1024 its tip lies 32 * 1024 =
                // 32768 above the centre, 8 pixels in 20.12 before the aspect correction.
                if (own) {
                    ax = 0;
                    ay = -32 * int64_t{map.zoom};
                }
                const int64_t ax2 = (ax * viewaspect) >> 16, ay2 = (ay * viewaspect) >> 16;
                const int32_t tipx = static_cast<int32_t>(px + ax), tipy = static_cast<int32_t>(py + ay2);
                drawline2d(static_cast<int32_t>(px - ax), static_cast<int32_t>(py - ay2), tipx, tipy, colour);
                drawline2d(static_cast<int32_t>(px - ay), static_cast<int32_t>(py + ax2), tipx, tipy, colour);
                drawline2d(static_cast<int32_t>(px + ay), static_cast<int32_t>(py - ax2), tipx, tipy, colour);
            } else if (map.zoom > 96 && walkedsectorseen(p)) {
                const int32_t zoom = mulscale16(sprite.scaley * map.zoom, viewaspect);
                // rotatetile gets 16.16 positions, so 20.12 values shift left by 4. The player's
                // own sprite is pinned to the screen centre, which is size << 15, and stays
                // unrotated.
                const int32_t sx = own ? screenwidth << 15 : px << 4, sy = own ? screenheight << 15 : py << 4;
                const int16_t angle = own ? 0 : static_cast<int16_t>((b - camera.angle) & 2047);
                rotatetile(sx, sy, zoom, angle, static_cast<int16_t>(tile), sprite.shade, sprite.palette,
                           static_cast<uint8_t>((sprite.flags & SPRITE_TRANSLUCENT) >> 1), viewleft, viewtop,
                           viewright, viewbottom);
            }
            break;
        case SPRITE_KIND_WALL: {
            int32_t k = tilecentrex(tileattrib[tile]) + sprite.offsetx;
            if ((sprite.flags & SPRITE_MIRRORX) != 0) k = -k;
            // l is the distance in tile pixels from the line's start to the sprite's position. A
            // 64 wide tile with no offset starts 32 before it and ends 32 after it, at right
            // angles to the sprite's angle.
            const int32_t w = tilewidth[tile], l = w / 2 + k;
            const int32_t sn = sine(b) * sprite.scalex, cs = sine(b - 512) * sprite.scalex;
            const int32_t x1 = x - mulscale16(sn, l), y1 = y - mulscale16(cs, l);
            map.line(x1, y1, x1 + mulscale16(sn, w), y1 + mulscale16(cs, w), colour);
            break;
        }
        case SPRITE_KIND_FLOOR: {
            if (textured) break;
            int32_t k = tilecentrex(tileattrib[tile]) + sprite.offsetx;
            if ((sprite.flags & SPRITE_MIRRORX) != 0) k = -k;
            int32_t m = tilecentrey(tileattrib[tile]) + sprite.offsety;
            if ((sprite.flags & SPRITE_MIRRORY) != 0) m = -m;
            const int32_t w = tilewidth[tile], h = tileheight[tile];
            const int64_t s = sine(b), c = sine(b + 512);
            // The first corner is offset from the sprite by half the tile size plus the centre
            // shift. The others follow by stepping the full width W along one axis and the full
            // height H along the other.
            const int64_t i = int64_t{w / 2 + k} * sprite.scalex, j = int64_t{h / 2 + m} * sprite.scaley;
            const int32_t W = w * sprite.scalex, H = h * sprite.scaley;
            int64_t xs[4], ys[4];
            xs[0] = x + ((c * j + s * i) >> 16);
            ys[0] = y + ((s * j - c * i) >> 16);
            xs[1] = xs[0] - mulscale16(static_cast<int32_t>(s), W);
            ys[1] = ys[0] + mulscale16(static_cast<int32_t>(c), W);
            xs[2] = xs[1] - mulscale16(static_cast<int32_t>(c), H);
            ys[2] = ys[1] - mulscale16(static_cast<int32_t>(s), H);
            xs[3] = xs[0] - mulscale16(static_cast<int32_t>(c), H);
            ys[3] = ys[0] - mulscale16(static_cast<int32_t>(s), H);
            // The modulo joins corner 3 back to corner 0 and closes the outline.
            for (int e = 0; e < 4; e++) map.line(xs[e], ys[e], xs[(e + 1) % 4], ys[(e + 1) % 4], colour);
            break;
        }
        default: break;
    }
}

}  // namespace

void drawlinemap(int p, const CameraRec& camera, int32_t fraction) {
    const bool textured = players[p].viewmode == 2;
    MapProjection map{};
    // The zoom grows with the view: a mapzoom of 768 at view size 640 becomes 1536.
    map.zoom = static_cast<int32_t>(int64_t{camera.mapzoom} * viewsize / 320);
    map.cx = camera.x;
    map.cy = camera.y;
    map.xv = int64_t{sine(-camera.angle)} * map.zoom;
    map.yv = int64_t{sine(-camera.angle - 512)} * map.zoom;
    map.xv2 = (map.xv * viewaspect) >> 16;
    map.yv2 = (map.yv * viewaspect) >> 16;
    // The filled floors must come first, or they would cover the lines and sprites.
    if (textured) {
        clearviewwindow(0);
        drawtexturedmap(camera.x, camera.y, map.zoom, camera.angle);
    }

    drawportalwalls(p, map, textured);
    for (int32_t s = 0; s < sectortotal; s++) {
        // The budget ends the walk after SPRITELIMIT steps even if the list links back on itself.
        int32_t budget = SPRITELIMIT;
        for (int32_t i = sectorfirstsprite[s]; i >= 0 && i < SPRITELIMIT && budget-- > 0; i = sectornextsprite[i]) {
            if (!bit(mapspriteseen, i) || (sprites[i].flags & SPRITE_INVISIBLE) != 0) continue;
            drawmapsprite(p, map, i, fraction, textured, camera);
        }
    }
    for (int32_t s = 0; s < sectortotal; s++) {
        const SectorRec& sector = sectors[s];
        for (int32_t w = sector.firstwall; w < sector.firstwall + sector.wallcount && w < walltotal; w++) {
            const WallRec& wall = walls[w];
            if (wall.othersector >= 0 || !bit(mapwallseen, w)) continue;
            const int32_t tile = wall.tile >= 0 && wall.tile < TILELIMIT ? wall.tile : 0;
            // A wall whose tile has no size gets no line.
            if (tilewidth[tile] <= 0 || tileheight[tile] <= 0) continue;
            const WallRec& next = walls[wall.nextpoint];
            map.line(wall.x, wall.y, next.x, next.y, WALLCOLOUR);
        }
    }
}

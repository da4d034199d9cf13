// The shot trace through sectors, walls and sprites.
#include "geometry/traceshot.h"

#include <cstdlib>

#include "geometry/cliplines.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteshapes.h"
#include "geometry/squareroot.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

constexpr int32_t FARTHEST = 0x1FFFFFFF;

// The ray and the nearest point found so far.
struct ShotRay {
    int32_t x, y, z, vx, vy, vz;
    ShotHitRec *hit;
    int64_t bestlength;  // Manhattan length of the best point from the start
};

// 64-bit: with coordinates near 2^30 a 32-bit |dx| + |dy| wraps negative and a far point
// would read as nearer than everything.
int64_t manhattan(int64_t dx, int64_t dy) { return std::llabs(dx) + std::llabs(dy); }

void takepoint(ShotRay &ray, int64_t dx, int64_t dy, int32_t z, int sector, int wall, int sprite) {
    ShotHitRec &hit = *ray.hit;
    hit.hitsector = static_cast<int16_t>(sector);
    hit.hitwall = static_cast<int16_t>(wall);
    hit.hitsprite = static_cast<int16_t>(sprite);
    hit.hitx = static_cast<int32_t>(ray.x + dx);
    hit.hity = static_cast<int32_t>(ray.y + dy);
    hit.hitz = z;
    ray.bestlength = manhattan(dx, dy);
}

// A plane point is taken when strictly nearer than the best and inside the sector.
void offerplanepoint(ShotRay &ray, int64_t dx, int64_t dy, int64_t z, int sector) {
    if (manhattan(dx, dy) >= ray.bestlength) return;
    const int64_t px = ray.x + dx, py = ray.y + dy;
    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return;
    if (pointinsector(static_cast<int32_t>(px), static_cast<int32_t>(py), sector) != 1) return;
    takepoint(ray, dx, dy, static_cast<int32_t>(z), sector, -1, -1);
}

// 128-bit: t reaches 2^60 for a far plane, and its product with a 32-bit step would
// overflow 64 bits and throw the point anywhere.
int64_t alongray(int64_t t, int32_t v, int shift) {
    return static_cast<int64_t>((static_cast<__int128>(t) * v) >> shift);
}

// A sloped plane through `height` at the first wall, rising by `slope` across it.
void traceslopedplane(ShotRay &ray, int sector, int32_t height, int16_t slope) {
    const SectorRec &room = sectors[sector];
    const WallRec &first = walls[room.firstwall];
    const WallRec &second = walls[first.nextpoint];
    const int32_t dx = second.x - first.x;
    const int32_t dy = second.y - first.y;
    const int32_t length =
        intsqrt(static_cast<uint32_t>(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy));
    // A first wall of no length gives the plane no direction: it cannot be hit.
    if (length == 0) return;
    const int32_t k = slope * 32768 / length;
    const int32_t i = -dy * k;
    const int32_t j = dx * k;
    const int64_t den = (static_cast<int64_t>(ray.vz) << 8) -
                        ((static_cast<int64_t>(ray.vy) * j + static_cast<int64_t>(ray.vx) * i) >> 15);
    if (den == 0) return;
    const int64_t num = (static_cast<int64_t>(height - ray.z) << 8) +
                        ((static_cast<int64_t>(ray.y - first.y) * j +
                          static_cast<int64_t>(ray.x - first.x) * i) >> 15);
    // Signs compared by their top bits: a zero num counts as positive, so a ray starting on
    // the plane and leaving it does not meet it there.
    if ((num ^ den) < 0) return;
    if ((std::llabs(num) >> 1) >= std::llabs(den)) return;
    const auto t = static_cast<int64_t>((static_cast<__int128>(num) << 30) / den);
    offerplanepoint(ray, alongray(t, ray.vx, 30), alongray(t, ray.vy, 30),
                    ray.z + alongray(t, ray.vz, 30), sector);
}

// A flat plane at `height`; `upward` for a ceiling, met only by a ray going up from below it.
void traceflatplane(ShotRay &ray, int sector, int32_t height, bool upward) {
    const int64_t rise = static_cast<int64_t>(height) - ray.z;
    if (upward ? !(ray.vz < 0 && rise <= 0) : !(ray.vz > 0 && rise >= 0)) return;
    if ((std::llabs(rise) >> 1) >= std::llabs(static_cast<int64_t>(ray.vz))) return;
    const int64_t t = (rise << 30) / ray.vz;
    offerplanepoint(ray, alongray(t, ray.vx, 30), alongray(t, ray.vy, 30), height, sector);
}

void traceplanes(ShotRay &ray, int sector) {
    const SectorRec &room = sectors[sector];
    if (room.ceilingflags & PLANE_SLOPED) traceslopedplane(ray, sector, room.ceilingheight, room.ceilingslope);
    else traceflatplane(ray, sector, room.ceilingheight, true);
    if (room.floorflags & PLANE_SLOPED) traceslopedplane(ray, sector, room.floorheight, room.floorslope);
    else traceflatplane(ray, sector, room.floorheight, false);
}

// Start in front of (x1, y1)→(x2, y2) or on it. Like the crossing below, 32-bit products that
// wrap the same way on every machine.
bool startinfront(const ShotRay &ray, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return (y2 - ray.y) * (x1 - ray.x) >= (x2 - ray.x) * (y1 - ray.y);
}

// Where the ray crosses the segment, as offsets from the start; false when it does not.
bool raycrossing(const ShotRay &ray, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int64_t &dx,
                 int64_t &dy, int64_t &dz) {
    const int32_t ax = x1 - ray.x, ay = y1 - ray.y;
    const int32_t ex = x1 - x2, ey = y1 - y2;
    const int32_t d = ray.vx * ey - ray.vy * ex;
    const int32_t t = ey * ax - ex * ay;
    const int32_t u = ray.vx * ay - ray.vy * ax;
    if (d > 0) {
        if (t < 0 || u < 0 || u >= d) return false;
    } else if (d < 0) {
        if (t > 0 || u > 0 || u <= d) return false;
    } else {
        return false;
    }
    // 128-bit so that a crossing far along a long ray keeps its place instead of overflowing.
    const __int128 f = (static_cast<__int128>(t) << 16) / d;
    dx = static_cast<int64_t>((f * ray.vx) >> 16);
    dy = static_cast<int64_t>((f * ray.vy) >> 16);
    dz = static_cast<int64_t>((f * ray.vz) >> 16);
    return true;
}

void tracewalls(ShotRay &ray, int sector, uint32_t clipmask) {
    const SectorRec &room = sectors[sector];
    const int end = room.firstwall + room.wallcount;
    for (int w = room.firstwall; w < end; w++) {
        const WallRec &wall = walls[w];
        const WallRec &next = walls[wall.nextpoint];
        if (!startinfront(ray, wall.x, wall.y, next.x, next.y)) continue;
        int64_t dx, dy, dz;
        if (!raycrossing(ray, wall.x, wall.y, next.x, next.y, dx, dy, dz)) continue;
        if (manhattan(dx, dy) >= ray.bestlength) continue;
        const auto ix = static_cast<int32_t>(ray.x + dx);
        const auto iy = static_cast<int32_t>(ray.y + dy);
        const auto iz = static_cast<int32_t>(ray.z + dz);
        const int other = wall.othersector;
        if (other >= 0 && !(wall.flags & (clipmask & 0xFFFF))) {
            int32_t ceilingz, floorz;
            sectorheightsat(other, ix, iy, ceilingz, floorz);
            // Through the opening the ray goes on; below or above it, it struck the step or lintel.
            if (ceilingz < iz && iz < floorz) {
                addclipsector(other);
                continue;
            }
        }
        takepoint(ray, dx, dy, iz, sector, w, -1);
    }
}

// Crossing parity of the quadrilateral's edges, taken relative to the point.
bool pointinquad(int32_t x, int32_t y, const CornerRec corners[4]) {
    bool inside = false;
    for (int a = 0; a < 4; a++) {
        const CornerRec &from = corners[a];
        const CornerRec &to = corners[(a + 1) & 3];
        const int32_t ax = from.x - x, ay = from.y - y;
        const int32_t bx = to.x - x, by = to.y - y;
        if ((ay ^ by) >= 0) continue;
        if ((ax ^ bx) >= 0) {
            if (ax >= 0) inside = !inside;
        } else if ((by * ax < ay * bx) != (ay < by)) {
            inside = !inside;
        }
    }
    return inside;
}

// Ties go to sprites: a sprite at the best distance replaces what was found there.
bool spritenearenough(const ShotRay &ray, int64_t dx, int64_t dy) { return manhattan(dx, dy) <= ray.bestlength; }

void tracewallsprite(ShotRay &ray, int sector, int sprite) {
    int32_t x1, y1, x2, y2;
    wallspritesegment(sprite, x1, y1, x2, y2);
    if ((sprites[sprite].flags & SPRITE_ONESIDED) && !startinfront(ray, x1, y1, x2, y2)) return;
    int64_t dx, dy, dz;
    if (!raycrossing(ray, x1, y1, x2, y2, dx, dy, dz)) return;
    const int32_t bottom = spritebottom(sprite);
    const int32_t height = spriteheight(sprite);
    const int64_t z = ray.z + dz;
    if (!(bottom - height < z && z < bottom)) return;
    if (!spritenearenough(ray, dx, dy)) return;
    takepoint(ray, dx, dy, static_cast<int32_t>(z), sector, -1, sprite);
}

void tracefloorsprite(ShotRay &ray, int sector, int sprite) {
    const SpriteRec &s = sprites[sprite];
    if (ray.vz == 0) return;
    const int64_t rise = static_cast<int64_t>(s.z) - ray.z;
    if ((rise ^ ray.vz) < 0) return;
    if ((s.flags & SPRITE_ONESIDED) && (s.z < ray.z) == !(s.flags & SPRITE_MIRRORY)) return;
    const int64_t dx = static_cast<int64_t>(ray.vx) * rise / ray.vz;
    const int64_t dy = static_cast<int64_t>(ray.vy) * rise / ray.vz;
    const int64_t px = ray.x + dx, py = ray.y + dy;
    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return;
    CornerRec corners[4];
    floorspritecorners(sprite, corners);
    if (!pointinquad(static_cast<int32_t>(px), static_cast<int32_t>(py), corners)) return;
    if (!spritenearenough(ray, dx, dy)) return;
    takepoint(ray, dx, dy, s.z, sector, -1, sprite);
}

// The closest approach and the length are 32-bit; the quotients of products are 64-bit.
void traceuprightsprite(ShotRay &ray, int sector, int sprite) {
    const SpriteRec &s = sprites[sprite];
    const int32_t sx = s.x - ray.x, sy = s.y - ray.y;
    const int32_t m = sx * ray.vx + sy * ray.vy;
    const int32_t length = ray.vx * ray.vx + ray.vy * ray.vy;
    if (m <= 0 || length == 0) return;
    const int32_t bottom = spritebottom(sprite);
    const int32_t height = spriteheight(sprite);
    const int64_t hz = ray.z + static_cast<int64_t>(ray.vz) * m / length;
    if (!(bottom - height <= hz && hz <= bottom)) return;
    const int32_t n = sy * ray.vx - sx * ray.vy;
    const auto offx = static_cast<int32_t>(static_cast<int64_t>(ray.vx) * n / length);
    const auto offy = static_cast<int32_t>(static_cast<int64_t>(ray.vy) * n / length);
    const int32_t width = spritetilewidth(sprite) * s.scalex;
    if ((width * width) >> 7 < offx * offx + offy * offy) return;
    const int64_t dx = static_cast<int64_t>(ray.vx) * m / length;
    const int64_t dy = static_cast<int64_t>(ray.vy) * m / length;
    if (!spritenearenough(ray, dx, dy)) return;
    takepoint(ray, dx, dy, static_cast<int32_t>(hz), sector, -1, sprite);
}

void tracesprites(ShotRay &ray, int sector, uint32_t clipmask) {
    const auto hittable = static_cast<int16_t>(clipmask >> 16);
    int steps = 0;
    for (int i = sectorfirstsprite[sector]; i >= 0 && i < SPRITELIMIT && steps < SPRITELIMIT;
         i = sectornextsprite[i], ++steps) {
        const SpriteRec &s = sprites[i];
        if (!(s.flags & hittable)) continue;
        switch (s.flags & SPRITE_KINDMASK) {
            case SPRITE_KIND_WALL: tracewallsprite(ray, sector, i); break;
            case SPRITE_KIND_FLOOR: tracefloorsprite(ray, sector, i); break;
            default: traceuprightsprite(ray, sector, i); break;
        }
    }
}

}  // namespace

int traceshot(int32_t x, int32_t y, int32_t z, int sector, int32_t vx, int32_t vy, int32_t vz,
              ShotHitRec &hit, uint32_t clipmask) {
    hit.hitsector = -1;
    hit.hitwall = -1;
    hit.hitsprite = -1;
    hit.hitx = FARTHEST;
    hit.hity = FARTHEST;
    hit.hitz = z;
    if (sector < 0 || sector >= sectortotal) return -1;
    // The bound is measured in 64 bits: from a start near -2^30 the 32-bit length of the way
    // to the farthest point wraps negative and no hit at all would be taken.
    ShotRay ray{x, y, z, vx, vy, vz, &hit, manhattan(static_cast<int64_t>(FARTHEST) - x,
                                                      static_cast<int64_t>(FARTHEST) - y)};
    startclipping(sector);
    for (int k = 0; k < clipsectorcount; k++) {
        const int s = clipsectors[k];
        traceplanes(ray, s);
        tracewalls(ray, s, clipmask);
        tracesprites(ray, s, clipmask);
    }
    return 0;
}

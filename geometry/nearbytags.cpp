// The nearby-tag search through portals.
#include "geometry/nearbytags.h"

#include <cstdlib>

#include "geometry/cliplines.h"
#include "geometry/spriteshapes.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"

namespace {

// The search ray: its start, height, direction, full vector and its current, shrinking end.
struct TagRay {
    int32_t x, y, z;
    int32_t cosine, sine;
    int32_t vx, vy;
    int32_t endx, endy;
    int mode;
};

bool carriestag(int16_t primarytag, int16_t secondarytag, int mode) {
    return ((mode & NEARTAG_PRIMARY) && primarytag != 0) || ((mode & NEARTAG_SECONDARY) && secondarytag != 0);
}

int32_t distancealong(const TagRay &ray, int32_t px, int32_t py) {
    return static_cast<int32_t>((static_cast<int64_t>(px - ray.x) * ray.cosine +
                                 static_cast<int64_t>(py - ray.y) * ray.sine) >> 14);
}

// 64-bit: near 2^30 a 32-bit |dx| + |dy| wraps negative, and a sprite behind the ray end
// would read as nearer than it.
int64_t manhattan(int64_t dx, int64_t dy) { return std::llabs(dx) + std::llabs(dy); }

// Where the segment from the start to the current end crosses the wall segment. The products
// are 32-bit and wrap; only the fraction along the segment is 64-bit.
bool segmentcrossing(const TagRay &ray, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t &ix,
                     int32_t &iy) {
    const int32_t vx = ray.endx - ray.x;
    const int32_t vy = ray.endy - ray.y;
    const int32_t ax = x1 - ray.x, ay = y1 - ray.y;
    const int32_t ex = x1 - x2, ey = y1 - y2;
    const int32_t d = vx * ey - vy * ex;
    const int32_t t = ax * ey - ex * ay;
    const int32_t u = vx * ay - ax * vy;
    if (d > 0) {
        if (t < 0 || t >= d || u < 0 || u >= d) return false;
    } else if (d < 0) {
        if (t <= d || t > 0 || u <= d || u > 0) return false;
    } else {
        return false;
    }
    const int64_t f = (static_cast<int64_t>(t) << 24) / d;
    ix = static_cast<int32_t>(ray.x + ((f * vx) >> 24));
    iy = static_cast<int32_t>(ray.y + ((f * vy) >> 24));
    return true;
}

void searchwalls(TagRay &ray, int sector, NearTagRec &near) {
    const SectorRec &room = sectors[sector];
    const int end = room.firstwall + room.wallcount;
    for (int w = room.firstwall; w < end; w++) {
        const WallRec &wall = walls[w];
        const WallRec &next = walls[wall.nextpoint];
        const int other = wall.othersector;
        const bool sectorfind =
            other >= 0 && carriestag(sectors[other].primarytag, sectors[other].secondarytag, ray.mode);
        const bool wallfind = carriestag(wall.primarytag, wall.secondarytag, ray.mode);
        if (!sectorfind && !wallfind && other < 0) continue;
        if (!infrontof(ray.x, ray.y, wall.x, wall.y, next.x, next.y)) continue;
        int32_t ix, iy;
        if (!segmentcrossing(ray, wall.x, wall.y, next.x, next.y, ix, iy)) continue;
        if (sectorfind || wallfind) {
            if (sectorfind) near.nearsector = static_cast<int16_t>(other);
            if (wallfind) near.nearwall = static_cast<int16_t>(w);
            near.neardistance = distancealong(ray, ix, iy);
            ray.endx = ix;
            ray.endy = iy;
        }
        if (other >= 0) addclipsector(other);
    }
}

void searchsprites(TagRay &ray, int sector, NearTagRec &near) {
    // 32-bit like the shot trace's sprite test; only the divided products are 64-bit.
    const int32_t length = ray.vx * ray.vx + ray.vy * ray.vy;
    if (length == 0) return;
    int steps = 0;
    for (int i = sectorfirstsprite[sector]; i >= 0 && i < SPRITELIMIT && steps < SPRITELIMIT;
         i = sectornextsprite[i], ++steps) {
        const SpriteRec &s = sprites[i];
        if (!carriestag(s.primarytag, s.secondarytag, ray.mode)) continue;
        const int32_t sx = s.x - ray.x, sy = s.y - ray.y;
        const int32_t m = sy * ray.vy + sx * ray.vx;
        if (m <= 0) continue;
        const int32_t bottom = spritebottom(i);
        if (!(bottom - spriteheight(i) <= ray.z && ray.z <= bottom)) continue;
        const int32_t n = sy * ray.vx - sx * ray.vy;
        const auto offx = static_cast<int32_t>(static_cast<int64_t>(ray.vx) * n / length);
        const auto offy = static_cast<int32_t>(static_cast<int64_t>(ray.vy) * n / length);
        const int32_t width = spritetilewidth(i) * s.scalex;
        if ((width * width) >> 7 < offx * offx + offy * offy) continue;
        const auto px = static_cast<int32_t>(ray.x + static_cast<int64_t>(ray.vx) * m / length);
        const auto py = static_cast<int32_t>(ray.y + static_cast<int64_t>(ray.vy) * m / length);
        if (manhattan(static_cast<int64_t>(px) - ray.x, static_cast<int64_t>(py) - ray.y) >=
            manhattan(static_cast<int64_t>(ray.endx) - ray.x, static_cast<int64_t>(ray.endy) - ray.y)) {
            continue;
        }
        near.nearsprite = static_cast<int16_t>(i);
        near.neardistance = distancealong(ray, px, py);
        ray.endx = px;
        ray.endy = py;
    }
}

}  // namespace

int findnearbytags(int32_t x, int32_t y, int32_t z, int sector, int32_t angle, NearTagRec &near,
                   int32_t range, int mode) {
    near = {-1, -1, -1, 0};
    // A negative mode searches by its low bits like any other.
    if (sector < 0 || sector >= sectortotal || mode == 0 || mode > 3) return 0;
    TagRay ray{};
    ray.x = x;
    ray.y = y;
    ray.z = z;
    ray.cosine = sinetable[(angle + 512) & 2047];
    ray.sine = sinetable[angle & 2047];
    // 64-bit: above a range of 131072 the 32-bit product wraps and the ray would point
    // elsewhere.
    ray.vx = static_cast<int32_t>((static_cast<int64_t>(range) * ray.cosine) >> 14);
    ray.vy = static_cast<int32_t>((static_cast<int64_t>(range) * ray.sine) >> 14);
    ray.endx = x + ray.vx;
    ray.endy = y + ray.vy;
    ray.mode = mode;
    startclipping(sector);
    for (int k = 0; k < clipsectorcount; k++) {
        searchwalls(ray, clipsectors[k], near);
        searchsprites(ray, clipsectors[k], near);
    }
    return 0;
}

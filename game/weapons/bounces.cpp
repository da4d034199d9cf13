// Projectiles bouncing off floors and ceilings, walls of tag 8 and bumper sprites.
#include "game/weapons/projectiles.h"

#include <algorithm>

#include "game/actors/actors.h"
#include "game/actors/targets.h"
#include "game/effects/effects.h"
#include "geometry/angles.h"
#include "geometry/cliplines.h"
#include "geometry/heights.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/tables.h"

namespace {

constexpr int16_t WALL_BOUNCETAG = 8;
constexpr int32_t PLANEBOUNCEVOLUME = 255;

// Mirrors the horizontal velocity about the direction (dx, dy): v' = 2 (v.d) d / |d|^2 - v.
void mirrorabout(SpriteRec &s, int64_t dx, int64_t dy) {
    const int64_t length = dx * dx + dy * dy;
    if (length == 0) return;
    const int64_t along = s.velx * dx + s.vely * dy;
    s.velx = static_cast<int16_t>(2 * along * dx / length - s.velx);
    s.vely = static_cast<int16_t>(2 * along * dy / length - s.vely);
}

// Reflects the velocity off the plane of the sector (its ceiling when the projectile is in
// the upper half of the room, else its floor), tilted by the plane's slope across its first
// wall. Heights are 16 times finer than x and y, and a slope of 4096 rises 45 degrees.
void reflectoffplane(SpriteRec &s, int sector) {
    const SectorRec &room = sectors[sector];
    int32_t ceilingz, floorz;
    sectorheightsat(sector, s.x, s.y, ceilingz, floorz);
    const bool ceiling = s.z < ceilingz + ((int64_t{floorz} - ceilingz) >> 1);
    const int16_t flags = ceiling ? room.ceilingflags : room.floorflags;
    const int32_t slope = (flags & PLANE_SLOPED) ? (ceiling ? room.ceilingslope : room.floorslope) : 0;
    int32_t d = 0;
    if (room.wallcount > 0) {
        const WallRec &first = walls[room.firstwall];
        d = vectorangle(walls[first.nextpoint].x - first.x, walls[first.nextpoint].y - first.y);
    }
    // The plane's normal, in units where height and distance count alike.
    const int64_t nx = (int64_t{slope} * sinetable[d & 2047]) >> 14;
    const int64_t ny = -((int64_t{slope} * sinetable[(d + 512) & 2047]) >> 14);
    const int64_t nz = 4096;
    const int64_t vx = int64_t{s.velx} * 16, vy = int64_t{s.vely} * 16, vz = s.velz;
    const int64_t dot = vx * nx + vy * ny + vz * nz;
    const int64_t square = nx * nx + ny * ny + nz * nz;
    s.velx = static_cast<int16_t>((vx - 2 * dot * nx / square) / 16);
    s.vely = static_cast<int16_t>((vy - 2 * dot * ny / square) / 16);
    s.velz = static_cast<int16_t>(vz - 2 * dot * nz / square);
}

}  // namespace

bool bounceprojectile(int q, int32_t result, int32_t speedsquared) {
    SpriteRec &s = sprites[q];
    const int32_t kind = result & HIT_KINDMASK;
    const int32_t index = result & 0x3FFF;
    if (kind == HIT_SECTOR) {
        if (index >= sectortotal) return false;
        reflectoffplane(s, index);
        playsound("bouncy.wav", soundpitch(4096, 127), PLANEBOUNCEVOLUME);
    } else if (kind == HIT_WALL) {
        if (index >= walltotal || walls[index].primarytag != WALL_BOUNCETAG) return false;
        if (s.tile == GRENADETILE && speedsquared < GRENADESTOPSPEED) return false;
        const WallRec &wall = walls[index];
        const int16_t vx = s.velx, vy = s.vely;
        mirrorabout(s, int64_t{walls[wall.nextpoint].x} - wall.x, int64_t{walls[wall.nextpoint].y} - wall.y);
        if (s.tile == GRENADETILE) {
            s.velx = static_cast<int16_t>(s.velx - (s.velx >> 3));
            s.vely = static_cast<int16_t>(s.vely - (s.vely >> 3));
            s.velz = static_cast<int16_t>(s.velz - (s.velz >> 3));
        }
        const int64_t changex = s.velx - vx, changey = s.vely - vy;
        playsound("bouncy.wav", soundpitch(4096, 127),
                  static_cast<int32_t>(std::min<int64_t>(SOUNDFULLVOLUME, (changex * changex + changey * changey) >> 8)));
    } else if (kind == HIT_SPRITE) {
        if (!spriteinuse(index) || sprites[index].tile != BUMPERTILE) return false;
        const SpriteRec &bumper = sprites[index];
        if ((bumper.flags & SPRITE_KINDMASK) == SPRITE_KIND_FACE) {
            s.velx = static_cast<int16_t>(-s.velx);
            s.vely = static_cast<int16_t>(-s.vely);
        } else {
            mirrorabout(s, sinetable[(bumper.angle + 512) & 2047], sinetable[bumper.angle & 2047]);
        }
        playsound("bouncy.wav", soundpitch(4096, 127), SOUNDFULLVOLUME);
    } else {
        return false;
    }
    s.ownerid = -1;
    return true;
}

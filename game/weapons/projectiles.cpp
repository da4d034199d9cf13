// Projectiles in flight: the move, the seeker's pickups and steering, the grenade's roll, fall,
// wobble, friction and going off.
#include "game/weapons/projectiles.h"

#include <cstdlib>

#include "game/actors/actors.h"
#include "game/actors/moveactor.h"
#include "game/actors/pickups.h"
#include "game/actors/targets.h"
#include "game/effects/effects.h"
#include "game/effects/warps.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/weapons/explode.h"
#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/random.h"
#include "geometry/squareroot.h"
#include "geometry/traceshot.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

constexpr int32_t SEEKERPULL = 128;
constexpr int32_t SEEKERSPEED = 512;
constexpr int32_t ROLLHEIGHT = 2048;  // a grenade this near a sloped floor rolls down it

bool flies(int16_t tile) {
    return tile == SMALLSHOTTILE || tile == GRENADETILE || tile == SEEKERTILE || tile == LARGESHOTTILE;
}

// The seeker's distance to a point. Sums of squares past 32 bits are taken by quarters until
// they fit and the root doubled back, so that a far point is not held at 65535 away: its pull
// would then grow with the distance instead of staying 128 long.
int64_t seekerdistance(int32_t dx, int32_t dy, int32_t dz) {
    int64_t sum = int64_t{dx} * dx + int64_t{dy} * dy + int64_t{dz} * dz / 256;
    int shift = 0;
    while (sum > int64_t{UINT32_MAX}) {
        sum >>= 2;
        ++shift;
    }
    return int64_t{intsqrt(static_cast<uint32_t>(sum))} << shift;
}

// Considers one thing to steer for, keeping the nearest seen so far.
void consider(int q, int32_t x, int32_t y, int32_t z, bool seen, int64_t &bestdistance, int32_t &bx,
              int32_t &by, int32_t &bz) {
    if (!seen) return;
    const SpriteRec &s = sprites[q];
    const int32_t dx = x - s.x, dy = y - s.y, dz = z - s.z;
    const int64_t distance = seekerdistance(dx, dy, dz);
    if (bestdistance >= 0 && distance >= bestdistance) return;
    bestdistance = distance;
    bx = dx;
    by = dy;
    bz = dz;
}

void steerseeker(int q) {
    SpriteRec &s = sprites[q];
    const int owner = ownerplayer(s.ownerid);
    if (owner >= 0) collectpickups(owner, s.sector, s.x, s.y, s.z);
    int64_t best = -1;
    int32_t dx = 0, dy = 0, dz = 0;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) {
        if (order[k] == owner) continue;
        const PlayerRec &player = players[order[k]];
        consider(q, player.x, player.y, player.z, seesplayer(q, order[k]), best, dx, dy, dz);
    }
    for (const int status : {STATUS_MONSTER, STATUS_SLEEPER}) {
        int steps = 0;
        for (int i = statusfirstsprite[status]; i >= 0 && steps < SPRITELIMIT; i = statusnextsprite[i], ++steps) {
            if (sprites[i].tile != MONSTERTILE) continue;
            consider(q, sprites[i].x, sprites[i].y, sprites[i].z, seessprite(q, i), best, dx, dy, dz);
        }
    }
    if (best > 0) {
        s.velx = static_cast<int16_t>(s.velx + int64_t{dx} * SEEKERPULL / best);
        s.vely = static_cast<int16_t>(s.vely + int64_t{dy} * SEEKERPULL / best);
        s.velz = static_cast<int16_t>(s.velz + int64_t{dz} * SEEKERPULL / best);
    }
    const int32_t length = intsqrt(heldsquares(int64_t{s.velx} * s.velx + int64_t{s.vely} * s.vely +
                                               int64_t{s.velz} * s.velz / 256));
    // A seeker brought to a standstill keeps still rather than divide by nothing.
    if (length == 0) return;
    s.velx = static_cast<int16_t>(s.velx * SEEKERSPEED / length);
    s.vely = static_cast<int16_t>(s.vely * SEEKERSPEED / length);
    s.velz = static_cast<int16_t>(s.velz * SEEKERSPEED / length);
    s.angle = static_cast<int16_t>(vectorangle(s.velx, s.vely));
}

void rolldownslope(int q) {
    SpriteRec &s = sprites[q];
    const SectorRec &room = sectors[s.sector];
    if (!(room.floorflags & PLANE_SLOPED) || room.wallcount <= 0) return;
    if (s.z < floorheightat(s.sector, s.x, s.y) - ROLLHEIGHT) return;
    const WallRec &first = walls[room.firstwall];
    const WallRec &second = walls[first.nextpoint];
    const int32_t d = vectorangle(second.x - first.x, second.y - first.y);
    s.velx = static_cast<int16_t>(s.velx + ((sinetable[(d - 1024) & 2047] * room.floorslope) >> 22));
    s.vely = static_cast<int16_t>(s.vely + ((sinetable[(d + 512) & 2047] * room.floorslope) >> 22));
}

// The grenade's fall and bounce between its floor and ceiling; false once it has gone off.
bool fallandslow(int q, int32_t &speedsquared) {
    SpriteRec &s = sprites[q];
    const int32_t gap = 64 * tileheightof(GRENADETILE);
    s.z += s.velz;
    s.velz = static_cast<int16_t>(s.velz + GRENADEGRAVITY);
    if (s.z < actorceilingz + gap) {
        s.z = actorceilingz + gap;
        s.velz = static_cast<int16_t>(-(s.velz >> 1));
    } else if (s.z > actorfloorz - gap) {
        s.z = actorfloorz - gap;
        s.velz = static_cast<int16_t>(-(s.velz >> 1));
    }
    speedsquared = s.velx * s.velx + s.vely * s.vely;
    if (speedsquared < GRENADESTOPSPEED) {
        explode(q);
        return false;
    }
    if (speedsquared < GRENADEWOBBLESPEED) {
        const int32_t scale = 98304 / (speedsquared + 2048);
        s.scalex = s.scaley = static_cast<uint8_t>(scale);
        s.offsetx = static_cast<int8_t>((nextrandom() & 15) - 8);
        s.offsety = static_cast<int8_t>((nextrandom() & 15) - 8);
    }
    // Rolling friction, surer the slower it rolls; the product wraps 32 bits, so 64 it is.
    if (int64_t{nextrandom()} * speedsquared < (int64_t{1} << 30)) {
        s.velx = static_cast<int16_t>(s.velx - (s.velx > 0) + (s.velx < 0));
        s.vely = static_cast<int16_t>(s.vely - (s.vely > 0) + (s.vely < 0));
        s.velz = static_cast<int16_t>(s.velz - (s.velz > 0) + (s.velz < 0));
    }
    return true;
}

void fly(int q) {
    SpriteRec &s = sprites[q];
    const bool grenade = s.tile == GRENADETILE;
    const int16_t sector = s.sector;
    const int32_t dz = grenade ? 0 : (s.velz * 3) >> 2;
    int32_t result = moveactorsprite(q, s.velx * PROJECTILESTEP, s.vely * PROJECTILESTEP, dz, 1024, 1024,
                                     SHOTCLIPMASK);
    if (result != -1 && s.sector != sector && sectors[s.sector].primarytag == SECTOR_WARP) {
        sendthroughwarp(q);
        result = 0;
    }
    if (s.tile == SEEKERTILE) steerseeker(q);
    int32_t speedsquared = s.velx * s.velx + s.vely * s.vely;
    if (grenade && result != -1) {
        rolldownslope(q);
        if (!fallandslow(q, speedsquared)) return;
    }
    if (result == 0) return;
    if (result != -1 && bounceprojectile(q, result, speedsquared)) return;
    strikewithprojectile(q, result);
}

}  // namespace

void runprojectiles() {
    int steps = 0;
    for (int i = statusfirstsprite[STATUS_PROJECTILE]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        const int next = statusnextsprite[i];
        if (((worldticks - i) & 1) == 0 && flies(sprites[i].tile)) fly(i);
        i = next;
    }
}

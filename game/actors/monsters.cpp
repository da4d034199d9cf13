// Monsters awake and asleep: targets, shots with a lead, walking, turning, waking and dying.
#include "game/actors/monsters.h"

#include "game/actors/actors.h"
#include "game/actors/moveactor.h"
#include "game/actors/spawn.h"
#include "game/actors/targets.h"
#include "game/effects/effects.h"
#include "game/effects/warps.h"
#include "game/loop.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "geometry/slidemove.h"
#include "geometry/random.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"
#include "world/tables.h"

namespace {

constexpr int16_t AIMCYCLEMASK = 0x1800;  // `gameword` bits 11-12: which lead the next shot takes
constexpr int AIMCYCLESHIFT = 11;
constexpr int16_t GOALMASK = 0x07FF;      // `gameword` bits 0-10: the wander goal angle
constexpr int32_t TURNSTEP = 32;
constexpr int32_t LEADDIVISOR = 1572864;  // a walking vector times a lead, down to world units
constexpr int16_t WOUNDEDFLAG = SPRITE_TRANSLUCENT;
constexpr int16_t DEADMONSTERFLAGS = 0x7C;  // what a dead monster keeps of its flags
constexpr int32_t WOUNDEDHEALTH = 25;

int32_t sinat(int32_t angle) { return sinetable[angle & 2047]; }
int32_t cosat(int32_t angle) { return sinetable[(angle + 512) & 2047]; }

// The lead of the monster's shot for its aim cycle: back by half the distance, none, or the
// whole distance.
int32_t lead(int32_t cycle, int32_t distance) {
    if (cycle == 1) return -distance / 2;
    if (cycle == 3) return 0;
    return distance;
}

void fireatplayer(int m, int target) {
    SpriteRec &monster = sprites[m];
    const PlayerRec &player = players[target];
    playsound("monshoot.wav", soundpitch(5080, 127), SOUNDFULLVOLUME);
    const int32_t cycle = (monster.gameword & AIMCYCLEMASK) >> AIMCYCLESHIFT;
    monster.gameword = static_cast<int16_t>((monster.gameword & ~AIMCYCLEMASK) |
                                            (((cycle + 1) << AIMCYCLESHIFT) & AIMCYCLEMASK));
    const int32_t distance = flatdistance(player.x - monster.x, player.y - monster.y);
    const int32_t ahead = lead(cycle, distance);
    int32_t vx, vy;
    walkingvector(target, vx, vy);
    // Where the player will be: a copy of him walked ahead by his own moves. The products are
    // taken in 64 bits, as a fast walk times a long lead would wrap 32.
    int32_t aimx = player.x, aimy = player.y;
    int16_t aimsector = player.sector;
    const auto leadx = static_cast<int32_t>(int64_t{vx} * ahead / LEADDIVISOR);
    const auto leady = static_cast<int32_t>(int64_t{vy} * ahead / LEADDIVISOR);
    slidemove(aimx, aimy, player.z, aimsector, leadx * 16384, leady * 16384, PLAYERRADIUS, PLAYERHEADROOM,
              PLAYERFOOTROOM, MOVECLIPMASK);
    const int32_t offsetx = aimx - monster.x, offsety = aimy - monster.y;
    const int32_t angle = vectorangle(offsetx, offsety) + (nextrandom() & 7) - 4;
    const int shot = spawnsprite(monster.sector, STATUS_PROJECTILE, monster.x, monster.y, monster.z, SMALLSHOTTILE);
    monster.gameword = static_cast<int16_t>(monster.gameword & ~GOALMASK);
    if (shot < 0) return;
    SpriteRec &q = sprites[shot];
    q.flags = SPRITE_CENTRED;
    q.clipradius = 16;
    q.scalex = monster.scalex;
    q.scaley = monster.scaley;
    q.angle = static_cast<int16_t>(angle & 2047);
    q.velx = static_cast<int16_t>(cosat(angle) >> 6);
    q.vely = static_cast<int16_t>(sinat(angle) >> 6);
    const int64_t rise = int64_t{player.z} - monster.z + 2048;
    if (offsetx != 0)
        q.velz = static_cast<int16_t>(q.velx * rise / offsetx);
    else if (offsety != 0)
        q.velz = static_cast<int16_t>(q.vely * rise / offsety);
    q.ownerid = static_cast<int16_t>(m);
}

// A step forward at the monster's speed. False when it is blocked, or would step down more
// than MONSTERDROP (the step is then taken back).
bool walkon(int m) {
    SpriteRec &monster = sprites[m];
    int32_t speed = (monster.scalex * monster.scaley) >> 7;
    if (speed < 4) speed = 4;
    const int32_t x = monster.x, y = monster.y, z = monster.z;
    const int16_t sector = monster.sector;
    const int32_t result = moveactorsprite(m, cosat(monster.angle) * speed, sinat(monster.angle) * speed, 0,
                                           1024, 1024, MOVECLIPMASK);
    if (result == -1) return false;
    if (monster.z + MONSTERDROP < actorfloorz) {
        monster.x = x;
        monster.y = y;
        monster.z = z;
        notespritemoved(m);
        if (monster.sector != sector) movespritetosector(m, sector);
        return false;
    }
    monster.z = actorfloorz - 2 * tileheightof(monster.tile) * monster.scaley;
    if (monster.sector != sector && sectors[monster.sector].primarytag == SECTOR_WARP) sendthroughwarp(m);
    return result == 0;
}

// Turns 32 toward the wander goal, the shorter way, snapping onto it; a monster already facing
// its goal first picks a new one around the target.
void turn(int m, int target) {
    SpriteRec &monster = sprites[m];
    int32_t goal = monster.gameword & GOALMASK;
    if (monster.angle == goal) {
        const int32_t toward = target >= 0 ? vectorangle(players[target].x - monster.x, players[target].y - monster.y) : goal;
        goal = (toward + (nextrandom() & 1023) - 512) & GOALMASK;
        monster.gameword = static_cast<int16_t>((monster.gameword & ~GOALMASK) | goal);
    }
    const int32_t difference = (goal - monster.angle) & 2047;
    if (difference == 0) return;
    if (difference & 1024) {
        monster.angle = static_cast<int16_t>(2048 - difference <= TURNSTEP ? goal : (monster.angle - TURNSTEP) & 2047);
    } else {
        monster.angle = static_cast<int16_t>(difference <= TURNSTEP ? goal : (monster.angle + TURNSTEP) & 2047);
    }
}

void runmonster(int m) {
    SpriteRec &monster = sprites[m];
    const int32_t r = nextrandom();
    const int target = nearestplayer(monster.x, monster.y);
    if ((r & 63) == 23 && target >= 0) {
        if (!seesplayer(m, target)) {
            if ((r & 0xF00) == 0xB00) {
                movespritetostatus(m, STATUS_SLEEPER);
                return;
            }
        } else {
            fireatplayer(m, target);
        }
    }
    const bool walked = walkon(m);
    if (!walked || (r & 63) == 1) turn(m, target);
}

}  // namespace

void runawakemonsters() {
    int steps = 0;
    for (int i = statusfirstsprite[STATUS_MONSTER]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        const int next = statusnextsprite[i];
        runmonster(i);
        i = next;
    }
}

void runsleepingmonsters() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    int steps = 0;
    for (int i = statusfirstsprite[STATUS_SLEEPER]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        const int next = statusnextsprite[i];
        if (((worldticks - i) & 15) == 0) {
            const SpriteRec &monster = sprites[i];
            for (int k = 0; k < count; k++) {
                const PlayerRec &player = players[order[k]];
                const int64_t facing = int64_t{cosat(monster.angle)} * (player.x - monster.x) +
                                       int64_t{sinat(monster.angle)} * (player.y - monster.y);
                if (facing < 0 || !seesplayer(i, order[k])) continue;
                // Every player it sees is greeted, each with a pitch of its own.
                movespritetostatus(i, STATUS_MONSTER);
                playsound("iseeyou.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
            }
        }
        i = next;
    }
}

void killmonster(int sprite) {
    SpriteRec &monster = sprites[sprite];
    monster.flags = static_cast<int16_t>(monster.flags & DEADMONSTERFLAGS);
    monster.z += 2 * tileheightof(monster.tile) * monster.scaley;
    monster.tile = HEALTHHEARTTILE;
    movespritetostatus(sprite, STATUS_DROPPEDITEM);
}

void woundmonster(int sprite, int32_t damage, int32_t x, int32_t y, int32_t z) {
    SpriteRec &monster = sprites[sprite];
    monster.primarytag = static_cast<int16_t>(monster.primarytag - damage);
    if (monster.primarytag <= 0) {
        playsound("mondie.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
        const int16_t sector = monster.sector;
        killmonster(sprite);
        spawnflash(sector, x, y, z - 8192);
        return;
    }
    playsound("hurt.wav", soundpitch(3840, 511), SOUNDFULLVOLUME);
    if (monster.primarytag <= WOUNDEDHEALTH) monster.flags |= WOUNDEDFLAG;
}

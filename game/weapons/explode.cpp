// An explosion: flash, sparks, damage and the blast's push, kills in range.
#include "game/weapons/explode.h"

#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/actors/monsters.h"
#include "game/actors/spawn.h"
#include "game/actors/targets.h"
#include "game/effects/effects.h"
#include "game/player/input.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "geometry/random.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"

namespace {

constexpr int64_t BLASTRANGE = 4194304;  // dx^2 + dy^2 + (dz >> 4)^2 below this is in range
constexpr int32_t SPARKRISE = 2048;

// The blast's reach to a point, or -1 when out of range. The squares are summed in 64 bits so
// that a far point cannot wrap into range.
int64_t reach(const SpriteRec &q, int32_t x, int32_t y, int32_t z) {
    const int64_t dx = int64_t{x} - q.x, dy = int64_t{y} - q.y, dz = (int64_t{z} - q.z) >> 4;
    const int64_t sum = dx * dx + dy * dy + dz * dz;
    return sum < BLASTRANGE ? sum : -1;
}

void flashandsparks(int q) {
    const SpriteRec &s = sprites[q];
    const int flash = spawnflash(s.sector, s.x, s.y, s.z);
    if (flash >= 0) {
        sprites[flash].angle = s.angle;
        sprites[flash].ownerid = s.ownerid;
    }
    for (int k = 0; k < EXPLOSIONSPARKS; k++) {
        const int i = spawnsprite(s.sector, STATUS_SPARK, s.x, s.y, s.z - SPARKRISE, FLASHTILE);
        if (i < 0) return;
        SpriteRec &spark = sprites[i];
        spark.flags = SPRITE_TRANSLUCENT;
        spark.shade = -4;
        spark.clipradius = 32;
        spark.scalex = spark.scaley = 24;
        spark.velx = static_cast<int16_t>((nextrandom() >> 7) - 256);
        spark.vely = static_cast<int16_t>((nextrandom() >> 7) - 256);
        spark.velz = static_cast<int16_t>((nextrandom() >> 2) - 8192);
        spark.primarytag = 96;
    }
}

// The blast pushes this machine's player away from it: the push, turned into his own frame,
// adds to his forward and sideways speeds.
void push(const SpriteRec &q, const PlayerRec &player, int32_t damage) {
    const int32_t away = vectorangle(player.x - q.x, player.y - q.y);
    localforwardspeed += (damage * sinetable[(away - player.angle + 512) & 2047]) >> 14;
    localstrafespeed += (damage * sinetable[(player.angle - away) & 2047]) >> 14;
}

void hurtplayers(int q) {
    const SpriteRec &s = sprites[q];
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) {
        const PlayerRec &player = players[order[k]];
        const int64_t sum = reach(s, player.x, player.y, player.z);
        if (sum < 0 || !seesplayer(q, order[k])) continue;
        const auto damage = static_cast<int32_t>((32768 / ((sum >> 16) + 4)) >> 5);
        if (order[k] == localplayer) push(s, player, damage);
        adjusthealth(order[k], -damage);
    }
}

// Every sprite of the status list in range and in sight of the blast.
template <typename Hit>
void eachinrange(int q, int status, Hit hit) {
    const SpriteRec &s = sprites[q];
    int steps = 0;
    for (int i = statusfirstsprite[status]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        const int next = statusnextsprite[i];
        if (i != q && reach(s, sprites[i].x, sprites[i].y, sprites[i].z) >= 0 && seessprite(q, i)) hit(i);
        i = next;
    }
}

}  // namespace

void explode(int q) {
    flashandsparks(q);
    hurtplayers(q);
    for (const int status : {STATUS_MONSTER, STATUS_SLEEPER})
        eachinrange(q, status, [](int i) {
            if (sprites[i].tile == MONSTERTILE) killmonster(i);
        });
    eachinrange(q, STATUS_CREATURE, [](int i) { blowupcreature(i); });
    playsound("blowup.wav", soundpitch(3776, 127), SOUNDFULLVOLUME);
    removesprite(q);
}

// Weapon 0: a traced shot with spread, and what it does to what it strikes.
#include "game/weapons/weapons.h"

#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/actors/monsters.h"
#include "game/actors/moveactor.h"
#include "game/actors/spawn.h"
#include "game/actors/targets.h"
#include "game/effects/effects.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "game/weapons/walltargets.h"
#include "geometry/random.h"
#include "geometry/traceshot.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/tables.h"

namespace {

// Settles weapon 0 within a single call, with no projectile in flight. fireinstantshot spreads the
// aim, has traceshot fill a ShotHitRec, and then chooses the outcome from that record. A target
// wall or water ends the shot early with its own effect; otherwise the weapon's sound plays, a
// struck sprite is hurt by strike, and puff marks the point. A negative index in the record means
// nothing of that kind was hit.
constexpr int16_t POOLTILE = 34;
constexpr int32_t SHOTDAMAGE = 10;
constexpr int32_t PUFFDROP = 2048;    // a puff starts this far below the hit point
constexpr int32_t PUFFBACKOFF = 48;   // and is moved back toward the shooter this far

bool waterhit(const ShotHitRec &hit, int32_t z) {
    if (hit.hitwall >= 0) return walls[hit.hitwall].tile == POOLTILE;
    // Larger z is lower, so a hit above the shooter's z is taken for a ceiling and its sector's
    // floor tile is not consulted.
    if (hit.hitsprite >= 0 || hit.hitsector < 0 || hit.hitz < z) return false;
    const int16_t floor = sectors[hit.hitsector].floortile;
    return floor == POOLTILE || floor == 166;
}

void splash(const ShotHitRec &hit, int32_t angle, int16_t owner) {
    playsound("splash.wav", soundpitch(3840, 511), SOUNDFULLVOLUME);
    const int i = spawnsprite(hit.hitsector, STATUS_SPLASH, hit.hitx, hit.hity, hit.hitz, SPLASHTILE);
    if (i < 0) return;
    SpriteRec &s = sprites[i];
    s.flags = SPRITE_TRANSLUCENT;
    s.clipradius = 32;
    s.scalex = s.scaley = 64;
    s.angle = static_cast<int16_t>(angle & 2047);
    s.primarytag = 63;
    s.ownerid = owner;
}

void strike(int sprite, const ShotHitRec &hit) {
    const SpriteRec &s = sprites[sprite];
    if (s.tile == MONSTERTILE) {
        if (s.primarytag > 0) woundmonster(sprite, SHOTDAMAGE, hit.hitx, hit.hity, hit.hitz);
    } else if (s.tile == CREATURETILE) {
        // Copied first because s refers to the live sprite, which blowupcreature may change before
        // the flash needs its sector.
        const int16_t sector = s.sector;
        blowupcreature(sprite);
        spawnflash(sector, hit.hitx, hit.hity, hit.hitz - 8192);
    } else if (s.tile == PLAYERTILE) {
        const int p = playerofsprite(sprite);
        playsound("ouch.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
        // A player tile that belongs to no player still makes the sound but has no health to lose.
        if (p >= 0) adjusthealth(p, -SHOTDAMAGE);
    }
}

void puff(const ShotHitRec &hit, int32_t angle, int16_t owner) {
    const int i = spawnsprite(hit.hitsector, STATUS_PUFF, hit.hitx, hit.hity, hit.hitz + PUFFDROP, FLASHTILE);
    if (i < 0) return;
    SpriteRec &s = sprites[i];
    s.flags = SPRITE_TRANSLUCENT;
    s.shade = -4;
    s.clipradius = 32;
    s.scalex = s.scaley = 16;
    s.angle = static_cast<int16_t>(angle & 2047);
    s.primarytag = 63;
    s.ownerid = owner;
    // The angle's cosine and sine are both negated, which reverses the shot's direction and draws
    // the puff away from the surface.
    moveactorsprite(i, -PUFFBACKOFF * sinetable[(angle + 512) & 2047], -PUFFBACKOFF * sinetable[angle & 2047], 0,
                    1024, 1024, SHOTCLIPMASK);
}

}  // namespace

void fireinstantshot(int shooter, int32_t x, int32_t y, int32_t z, int32_t angle, int32_t horizon, int sector) {
    // The random part runs from -16 to 15, in units of 2048 to a full turn, so the shot strays by
    // less than 3 degrees either way.
    const int32_t aim = angle + (nextrandom() & 31) - 16;
    // For random values of 0 to 65535 the spread runs from -16384 to 16383. At horizon 110 the
    // second term is -20000, which tilts the shot upward.
    const int32_t slope = ((nextrandom() - 32768) >> 1) + (100 - horizon) * 2000;
    ShotHitRec hit;
    traceshot(x, y, z, sector, sinetable[(aim + 512) & 2047], sinetable[aim & 2047], slope, hit, SHOTCLIPMASK);
    const auto owner = static_cast<int16_t>(shooter + SHOOTERID);
    // The index is checked before it is used on walls. This return comes before the weapon's sound
    // and the puff, so neither follows a hit on a target.
    if (hit.hitwall >= 0 && walls[hit.hitwall].tile == TARGETWALLTILE) {
        markwalltarget(hit.hitwall);
        return;
    }
    if (waterhit(hit, z)) {
        splash(hit, aim, owner);
        return;
    }
    playsound(weaponsounds[WEAPON_INSTANT].name, soundpitch(4032, 127), weaponsounds[WEAPON_INSTANT].volume);
    if (spriteinuse(hit.hitsprite)) strike(hit.hitsprite, hit);
    // A shot that met nothing has no point to leave a puff at.
    if (hit.hitsector >= 0) puff(hit, aim, owner);
}

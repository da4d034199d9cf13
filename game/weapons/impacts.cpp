// What a projectile does to the wall or sprite it strikes.
#include "game/weapons/projectiles.h"

#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/actors/monsters.h"
#include "game/actors/targets.h"
#include "game/effects/effects.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "game/weapons/explode.h"
#include "game/weapons/walltargets.h"
#include "geometry/cliplines.h"
#include "geometry/random.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

// Decides what becomes of a projectile whose move ended in a hit it did not bounce off.
// strikewithprojectile unpacks the hit code, lets large shots and grenades explode, and sends the
// others to a wall effect or to strikesprite, which picks the outcome by the tag, owner and tile
// of the sprite struck. Each path ends the flight: the projectile is removed or, for some seekers,
// turned into a pickup. A caller must therefore not go on treating q as a projectile.
constexpr int32_t PODBREAKSCALE = 37;  // a pod grown past this hatches a creature
constexpr int16_t DROPPEDFLAGS = 0x7C;

// The pickup a seeker that struck a target may turn into, by r = random AND 63; 0 for none.
int16_t prizefor(int32_t r) {
    // The limits are exclusive: 0 to 9 gives the first prize, 10 chances in 64, while 32 to 63,
    // half of the rolls, give none.
    if (r < 10) return HEALTHSMALLTILE;
    if (r < 17) return HEALTHMEDIUMTILE;
    if (r < 20) return HEALTHLARGETILE;
    if (r < 24) return HEALTHHEARTTILE;
    if (r < 26) return AMMOGTILE;
    if (r < 28) return AMMOMTILE;
    if (r < 31) return AMMOBTILE;
    if (r < 32) return FLIGHTTILE;
    return 0;
}

void disappear(int q) { removesprite(q); }

void turnintoprize(int q) {
    const int16_t prize = prizefor(nextrandom() & 63);
    if (prize == 0) {
        disappear(q);
        return;
    }
    SpriteRec &s = sprites[q];
    s.tile = prize;
    s.flags = static_cast<int16_t>(s.flags & DROPPEDFLAGS);
    s.velx = s.vely = s.velz = 0;
    // The same sprite is reused, so it has to leave the projectile list; runprojectiles has
    // already read its next link by then.
    movespritetostatus(q, STATUS_DROPPEDITEM);
}

// The health a seeker drains, which its owner gains.
int32_t drain(const SpriteRec &q) { return (q.scalex * q.scaley * 3) >> 9; }
// At scale 64 by 64 this gives 4096 >> 8 = 16, while drain gives 12288 >> 9 = 24.
int32_t damage(const SpriteRec &q) { return (q.scalex * q.scaley) >> 8; }

void strikeplayer(int q, int victim) {
    const SpriteRec &s = sprites[q];
    playsound("ouch.wav", soundpitch(4096, 127), SOUNDFULLVOLUME);
    if (s.tile == SEEKERTILE) {
        const int32_t d = drain(s);
        const int owner = ownerplayer(s.ownerid);
        // With no owning player nobody gains the health, but the victim still loses it.
        if (owner >= 0) adjusthealth(owner, d);
        adjusthealth(victim, -d);
    } else {
        adjusthealth(victim, -damage(s));
    }
    disappear(q);
}

void strikemonster(int q, int monster) {
    const SpriteRec &s = sprites[q];
    SpriteRec &m = sprites[monster];
    if (s.tile == SEEKERTILE) {
        const int32_t d = drain(s);
        const int owner = ownerplayer(s.ownerid);
        if (owner >= 0) adjusthealth(owner, d);
        // A seeker harms a monster twice: the drain comes straight off primarytag, then
        // woundmonster is called with the ordinary damage as well. The tag may thus already be
        // zero or less when that call is made.
        m.primarytag = static_cast<int16_t>(m.primarytag - d);
    }
    woundmonster(monster, damage(s), s.x, s.y, s.z);
    disappear(q);
}

void strikepod(int q, int pod) {
    SpriteRec &p = sprites[pod];
    playsound("blowup.wav", soundpitch(5080, 127), SOUNDFULLVOLUME);
    p.scalex = static_cast<uint8_t>(p.scalex + 2);
    p.scaley = static_cast<uint8_t>(p.scaley + 2);
    // Each hit adds 2, so a pod at 36 goes to 38 and hatches. From then on it is found on the
    // creature list, and the next hit takes the CREATURETILE branch of strikesprite.
    if (p.scaley > PODBREAKSCALE) {
        p.tile = CREATURETILE;
        movespritetostatus(pod, STATUS_CREATURE);
    }
    disappear(q);
}

void strikesprite(int q, int hit) {
    const SpriteRec &s = sprites[q];
    const SpriteRec &target = sprites[hit];
    const int owner = ownerplayer(s.ownerid);
    const bool ownsprite = (owner >= 0 && players[owner].sprite == hit) || ownersprite(s.ownerid) == hit;
    // Tested ahead of ownership and tile, so a tagged target yields a prize whatever else it is.
    // Other shots at it fall through to the tests below.
    if (target.primarytag == SPRITE_TARGETTAG && s.tile == SEEKERTILE) {
        playsound("niceshot.wav", soundpitch(4096, 127), SOUNDFULLVOLUME);
        turnintoprize(q);
        return;
    }
    // Its own shooter, which may have walked into its way, takes no harm from it.
    const int victim = ownsprite ? -1 : playerofsprite(hit);
    if (victim >= 0) {
        strikeplayer(q, victim);
        return;
    }
    if (ownsprite) {
        playsound("bullseye.wav", soundpitch(4096, 127), SOUNDFULLVOLUME);
        disappear(q);
        return;
    }
    // A monster whose primarytag is zero or less is not wounded again; the hit ends in the plain
    // sound at the bottom.
    if (target.tile == MONSTERTILE && target.primarytag > 0) {
        strikemonster(q, hit);
        return;
    }
    if (target.tile == PODTILE) {
        strikepod(q, hit);
        return;
    }
    if (target.tile == CREATURETILE) {
        blowupcreature(hit);
        disappear(q);
        return;
    }
    playsound("bullseye.wav", soundpitch(4096, 127), SOUNDFULLVOLUME);
    disappear(q);
}

}  // namespace

void strikewithprojectile(int q, int32_t result) {
    const SpriteRec &s = sprites[q];
    // -1 has all its bits set and would pass the mask as a kind, so it is singled out before
    // masking.
    const int32_t kind = result == -1 ? 0 : result & HIT_KINDMASK;
    const int32_t index = result & 0x3FFF;
    const bool sprite = kind == HIT_SPRITE && spriteinuse(index);
    // Comes before the wall test, so a large shot or grenade that hits a target wall explodes
    // without marking it.
    if (s.tile == LARGESHOTTILE || s.tile == GRENADETILE) {
        if (sprite && sprites[index].primarytag == SPRITE_TARGETTAG) {
            playsound("niceshot.wav", soundpitch(3776, 127), SOUNDFULLVOLUME);
            disappear(q);
        } else {
            explode(q);
        }
        return;
    }
    if (kind == HIT_WALL && index < walltotal) {
        if (walls[index].tile == TARGETWALLTILE)
            markwalltarget(index);
        else
            playsound("bullseye.wav", soundpitch(4096, 127), SOUNDFULLVOLUME);
        disappear(q);
        return;
    }
    if (sprite) {
        strikesprite(q, index);
        return;
    }
    disappear(q);
}

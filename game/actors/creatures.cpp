// Creatures: growth, breeding with genes and mutation, shots, walking, turning and blowing up.
#include "game/actors/creatures.h"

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
#include "geometry/cliplines.h"
#include "geometry/random.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"
#include "world/tables.h"

namespace {

// Runs the creatures' status list: a creature grows a little on each call until full size, and
// from then on takes a turn every sixteenth tick. In a turn it may breed, fire, walk, change
// direction and blow up, as the gene bits in its primarytag allow. One random byte, r, decides
// several of these steps, so their chances are linked.
constexpr int32_t BREEDCHANCE = 48;    // of 256: a breeder breeds when it sees a player
// Compared with the same r as BREEDCHANCE, so this is 2 of all 256 values, not 2 of the 48 that
// breed.
constexpr int32_t BLINDCHANCE = 2;     // of 256: a blind breeder breeds without sight
// Values 208 to 255 fire, 48 of 256; the calm limit leaves 16. Breeding needs r below 48, so one
// turn never does both.
constexpr int32_t FIRECHANCE = 208;    // r at or above this fires
constexpr int32_t CALMFIRECHANCE = 240;
constexpr int32_t CREATURECLEARANCE = -2048;
constexpr int32_t SHOTHEIGHT = 6144;   // a creature's shot starts this far above its floor

// The mask wraps any angle into the 2048 steps of a turn, negative ones too: -1 becomes 2047.
int32_t sinat(int32_t angle) { return sinetable[angle & 2047]; }
int32_t cosat(int32_t angle) { return sinetable[(angle + 512) & 2047]; }

// The child copies the parent's genes and looks but starts at birth size, so it has to grow before
// its first turn. When no sprite can be spawned, nothing is born.
void breed(int c) {
    const SpriteRec &parent = sprites[c];
    const int child = spawnsprite(parent.sector, STATUS_CREATURE, parent.x, parent.y, parent.z, parent.tile);
    if (child < 0) return;
    SpriteRec &s = sprites[child];
    s.flags = parent.flags;
    s.shade = parent.shade;
    s.palette = parent.palette;
    s.clipradius = parent.clipradius;
    s.offsetx = parent.offsetx;
    s.offsety = parent.offsety;
    s.primarytag = parent.primarytag;
    s.secondarytag = parent.secondarytag;
    s.gameword = parent.gameword;
    s.scalex = s.scaley = CREATUREBIRTHSIZE;
    s.angle = static_cast<int16_t>(nextrandom() & 2047);
    s.ownerid = static_cast<int16_t>(c);
    notespritemoved(child);
}

// Called on the parent after the child has copied it, so a change shows only in later children.
// Cases 0 to 8 act, which leaves 23 of 32 draws without effect.
void mutate(int c) {
    SpriteRec &s = sprites[c];
    switch (nextrandom() & 31) {
        case 0: s.flags ^= 0x0002; break;
        case 1: s.flags ^= 0x0200; break;
        case 2: s.shade = static_cast<int8_t>(s.shade + 1); break;
        case 3: s.shade = static_cast<int8_t>(s.shade - 1); break;
        case 4: s.palette ^= 0x10; break;
        case 5:
        case 6:
        case 7: s.primarytag = static_cast<int16_t>(s.primarytag ^ (1 << (nextrandom() & 7))); break;
        case 8: s.primarytag = static_cast<int16_t>(nextrandom() & 255); break;
        default: break;
    }
}

void fireat(int c, int target) {
    const SpriteRec &creature = sprites[c];
    const PlayerRec &player = players[target];
    playsound("zipguns.wav", soundpitch(5080, 127), SOUNDFULLVOLUME);
    const int16_t sector = creature.sector;
    const int32_t z = sectors[sector].floorheight - SHOTHEIGHT;
    // The random part is -8 to 7 steps, a slight spread around the exact direction.
    const int32_t angle = vectorangle(player.x - creature.x, player.y - creature.y) + (nextrandom() & 15) - 8;
    const int shot = spawnsprite(sector, STATUS_PROJECTILE, creature.x, creature.y, z, SMALLSHOTTILE);
    if (shot < 0) return;
    SpriteRec &q = sprites[shot];
    q.clipradius = 16;
    q.scalex = q.scaley = 32;
    q.angle = static_cast<int16_t>(angle & 2047);
    q.velx = static_cast<int16_t>(cosat(angle) >> 6);
    q.vely = static_cast<int16_t>(sinat(angle) >> 6);
    const int32_t distance = flatdistance(player.x - creature.x, player.y - creature.y);
    // Slope times 256, with 2048 added to aim below the player's z, as z grows downwards. For a
    // player level with the shot at distance 4095 it gives 2048 * 256 / 4096 = 128.
    q.velz = static_cast<int16_t>(((int64_t{player.z} - z) + 2048) * 256 / (int64_t{distance} + 1));
    q.ownerid = static_cast<int16_t>(c);
}

int16_t randomangle() { return static_cast<int16_t>(nextrandom() & 2047); }

// Needs a valid player index; callers ask insight() first, which is false for a negative target.
int16_t angletoward(int c, int target) {
    return static_cast<int16_t>(vectorangle(players[target].x - sprites[c].x, players[target].y - sprites[c].y));
}

void runfullgrown(int c) {
    SpriteRec &creature = sprites[c];
    const int target = nearestplayer(creature.x, creature.y);
    const int32_t r = nextrandom() & 255;
    const int16_t genes = creature.primarytag;
    // Sight depends only on the walls, the sectors' heights and the two positions: nothing a
    // creature's turn changes but its own move, so one test serves until the creature moves.
    int sight = -1;
    // Here -1 means not tested yet, while 0 and 1 are the remembered answer.
    auto insight = [&] {
        if (sight < 0) sight = target >= 0 && seesplayer(c, target);
        return sight != 0;
    };

    if ((genes & GENE_BREEDS) && r < BREEDCHANCE) {
        const bool blindly = (genes & GENE_BLIND) && r < BLINDCHANCE;
        if (blindly || insight()) {
            breed(c);
            mutate(c);
        }
    }
    const int32_t firefrom = (genes & GENE_CALM) ? CALMFIRECHANCE : FIRECHANCE;
    if (r >= firefrom && insight()) fireat(c, target);

    // Adding 2 keeps a creature whose speed bits are all zero moving, at 512.
    int32_t speed = ((genes & GENE_SPEEDMASK) + 2) * 256;
    if (genes & GENE_BACKWARD) speed = -speed;
    const int16_t sector = creature.sector;
    int32_t result = moveactorsprite(c, cosat(creature.angle) * speed, sinat(creature.angle) * speed, 0,
                                     CREATURECLEARANCE, CREATURECLEARANCE, MOVECLIPMASK);
    if (result != -1) creature.z = actorfloorz;
    // Only entering a warp sector triggers it, so a creature already standing in one is not sent
    // again. Clearing the result drops any hit and so ends the turn early.
    if (creature.sector != sector && sectors[creature.sector].primarytag == SECTOR_WARP) {
        sendthroughwarp(c);
        result = 0;
    }
    sight = -1;

    if (genes & GENE_RESTLESS) {
        // The masked bits take 32 values and 30 of them lie below 0x78, so a restless creature
        // looks for the player in 2 of 32 cases.
        if ((r & 0x7C) < 0x78)
            creature.angle = randomangle();
        else
            creature.angle = insight() ? angletoward(c, target) : randomangle();
    }
    if (result == 0) return;
    creature.angle = (r & 2) && insight() ? angletoward(c, target) : randomangle();
    // The test for -1 is needed because all its bits are set, so masking would still yield a kind
    // and a sprite number.
    const bool hitcreature = (result & HIT_KINDMASK) == HIT_SPRITE && result != -1 &&
                             sprites[result & (SPRITELIMIT - 1)].tile == CREATURETILE;
    // Only 30 and 31 pass, 2 of 32; a result of -1 blows the creature up regardless of chance.
    if ((hitcreature && (r & 31) > 29) || ((genes & GENE_VOLATILE) && (r & 31) > 29) || result == -1)
        blowupcreature(c);
}

}  // namespace

void runcreatures() {
    int steps = 0;
    for (int i = statusfirstsprite[STATUS_CREATURE]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        // Read before the turn, because blowing up moves the sprite to another list and changes
        // its links.
        const int next = statusnextsprite[i];
        SpriteRec &creature = sprites[i];
        if (creature.scaley >= CREATUREBIRTHSIZE) {
            if (creature.scaley < CREATUREFULLSIZE) {
                creature.scalex++;
                creature.scaley++;
            } else if (((worldticks - i) & 15) == 0) {
                // Subtracting the sprite number spreads the turns over the ticks: sprite 3 acts on
                // ticks 3, 19 and 35.
                runfullgrown(i);
            }
        }
        i = next;
    }
}

// Turns the same sprite into debris instead of spawning a new one. The vertical speed runs from
// -3072 to 1023, so most pieces start upwards.
void blowupcreature(int sprite) {
    SpriteRec &s = sprites[sprite];
    playsound("blowup.wav", soundpitch(5080, 127), SOUNDFULLVOLUME);
    s.tile = DEBRISTILE;
    s.flags = 0;
    s.velx = static_cast<int16_t>((nextrandom() & 255) - 128);
    s.vely = static_cast<int16_t>((nextrandom() & 255) - 128);
    s.velz = static_cast<int16_t>((nextrandom() & 4095) - 3072);
    movespritetostatus(sprite, STATUS_DEBRIS);
}

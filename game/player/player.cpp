// The player's tick in its fixed order, and health changes.
#include "game/player/player.h"

#include "game/effects/effects.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/statusbar.h"
#include "game/weapons/weapons.h"
#include "game/effects/usesector.h"
#include "geometry/cliplines.h"
#include "geometry/pushclear.h"
#include "geometry/slidemove.h"
#include "geometry/spriteposition.h"
#include "geometry/verticalrange.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/tables.h"

namespace {

// Runs one player through a world tick. processplayer walks him first, then pushes him clear of
// walls and measures the ceiling and floor once; that Range feeds the dead body's sinking, the
// eye's movement and the crush test. The sprite then follows the eye, and using, firing and the
// view mode come last. predictplayermove puts a caller's record through the same walk, push-out,
// turn and eye steps, without sound or damage. Health below zero marks a dead player and doubles
// as the countdown to his respawn. Heights grow downward, so rising subtracts from z.
constexpr int32_t HORIZONSTEP = 4;
constexpr int32_t HORIZONMAX = 200;
constexpr int32_t MAPZOOMMIN = 48;
constexpr int32_t MAPZOOMMAX = 4096;
constexpr int32_t DEADSINK = 12;          // a dead body's fall gains this per tick
constexpr int32_t DEADHEALTHSTEP = 3;     // a dead player's health drops this per tick
constexpr int32_t POOLEYE = 2048;         // eye above a pool's floor
constexpr int32_t POOLDEPTH = 2560;       // the eye within this of the floor is in the pool
constexpr int32_t POOLCURRENT = -49152;   // the pool's pull on both axes
constexpr int16_t POOLSOUNDTICKS = 120;
constexpr int32_t LOWCEILINGROOM = 4096;  // under a lower ceiling the eye goes halfway
constexpr int32_t GRAVITY = 48;
constexpr int32_t CRUSHROOM = 2048;       // floor to ceiling below this crushes
constexpr int32_t CRUSHDAMAGE = -3;
// More than PLAYERMAXHEALTH, so a wedged player dies whatever his health: 999 - 1000 is below 1.
constexpr int32_t WEDGEDDAMAGE = -1000;

// The mask wraps an angle into the 2048 steps of a full turn, negative ones too: -512 becomes
// 1536.
int32_t sinat(int32_t angle) { return sinetable[angle & 2047]; }

bool running(const MoveRec &m) { return (m.buttons & BUTTON_RUN) != 0; }

// m has to be tickmove[p], because walkingvector fetches the move again by player number.
void walk(int p, const MoveRec &m) {
    PlayerRec &player = players[p];
    if (m.forward == 0 && m.strafe == 0) {
        player.moving = 0;
        return;
    }
    int32_t dx, dy;
    walkingvector(p, dx, dy);
    slidemove(player.x, player.y, player.z, player.sector, dx, dy, PLAYERRADIUS, PLAYERHEADROOM,
              PLAYERFOOTROOM, MOVECLIPMASK);
    player.moving = 1;
}

struct Range {
    int32_t ceilingz, ceilinghit, floorz, floorhit;
};

// The heights of the ceiling and floor around the player, and what they are.
Range rangearound(const PlayerRec &player) {
    Range range;
    verticalrange(player.x, player.y, player.z, player.sector, range.ceilingz, range.ceilinghit,
                  range.floorz, range.floorhit, PLAYERRADIUS, MOVECLIPMASK);
    return range;
}

Range pushoutandmeasure(int p) {
    PlayerRec &player = players[p];
    SpriteRec *body = hasplayersprite(p) ? &sprites[player.sprite] : nullptr;
    // MOVECLIPMASK includes blocking sprites, so the player's own body would count as an obstacle
    // or a floor while he is pushed and measured. It blocks again before returning.
    if (body) body->flags = static_cast<int16_t>(body->flags & ~SPRITE_BLOCKING);
    // Outside every sector there is nothing to be pushed out of; step 13's damage applies.
    if (player.sector >= 0 &&
        pushclear(player.x, player.y, player.z, player.sector, PLAYERRADIUS, PLAYERHEADROOM,
                  PLAYERFOOTROOM, MOVECLIPMASK) < 0)
        adjusthealth(p, WEDGEDDAMAGE);
    const Range range = rangearound(player);
    if (body) body->flags = static_cast<int16_t>(body->flags | SPRITE_BLOCKING);
    return range;
}

void sinkdead(int p, const Range &range) {
    PlayerRec &player = players[p];
    if (hasplayersprite(p)) {
        // Health has already dropped to -4 on the first dead tick, giving scale 60; at -124 it
        // reaches 0 and the clamp keeps it there until the respawn.
        const int32_t scale = (player.health + 125) >> 1;
        sprites[player.sprite].scalex = sprites[player.sprite].scaley =
            static_cast<uint8_t>(scale > 0 ? scale : 0);
    }
    player.verticalvelocity += DEADSINK;
    player.horizon = player.horizon > HORIZONSTEP ? player.horizon - HORIZONSTEP : 0;
    player.z += player.verticalvelocity;
    if (player.z > range.floorz - PLAYERFOOTROOM) {
        player.z = range.floorz - PLAYERFOOTROOM;
        // On the floor this outweighs the 4 just taken off, so the view tilts down during the fall
        // and then climbs by 1 a tick: 100, 96, 101.
        player.horizon = player.horizon + 5 < HORIZONMAX ? player.horizon + 5 : HORIZONMAX;
        player.verticalvelocity = 0;
    }
}

// A turn of 16 adds 4 running or 3 walking. The shift rounds down, so a turn of -1 still moves one
// step while 1 moves none. The mask keeps the angle in 0..2047.
void turn(PlayerRec &player, const MoveRec &m) {
    if (m.turn != 0)
        player.angle = static_cast<int16_t>((player.angle + ((m.turn * (running(m) ? 4 : 3)) >> 4)) & 2047);
}

void look(PlayerRec &player, const MoveRec &m) {
    if ((m.buttons & BUTTON_LOOKDOWN) && player.horizon > 0) player.horizon -= HORIZONSTEP;
    if ((m.buttons & BUTTON_LOOKUP) && player.horizon < HORIZONMAX) player.horizon += HORIZONSTEP;
}

// The eye's goal height; in a pool the current also pushes the player, and the pool's sound
// counts down unless the move is only a prediction.
int32_t eyegoal(PlayerRec &player, const Range &range, bool predicted) {
    int32_t goal = range.floorz - PLAYEREYEHEIGHT;
    // Standing on a sprite above a pool's floor does not count as being in the pool.
    const bool onsprite = (range.floorhit & HIT_KINDMASK) == HIT_SPRITE;
    if (player.sector >= 0 && sectors[player.sector].primarytag == SECTOR_POOL && !onsprite &&
        player.z >= range.floorz - POOLDEPTH) {
        // Resting 2048 above the floor stays within POOLDEPTH, so a player who is in remains in
        // until he rises.
        goal = range.floorz - POOLEYE;
        // The current also runs in predictions; otherwise the predicted position would drift from
        // the real one.
        slidemove(player.x, player.y, player.z, player.sector, POOLCURRENT, POOLCURRENT,
                  PLAYERRADIUS, PLAYERHEADROOM, PLAYERFOOTROOM, MOVECLIPMASK);
        if (!predicted && player.pooltimer >= 0) {
            // The timer loses 3 a tick and wraps by adding 120, so from 0 it goes to 117 with a
            // sound and sounds again 40 ticks later. A negative timer stays silent.
            player.pooltimer = static_cast<int16_t>(player.pooltimer - 3);
            if (player.pooltimer < 0) {
                player.pooltimer = static_cast<int16_t>(player.pooltimer + POOLSOUNDTICKS);
                playsound("slime.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);  // at the player
            }
        }
    }
    // With the floor at 0 and the ceiling at -10240, the goal -8192 lies above the limit -6144, so
    // the eye aims for -5120.
    if (goal < range.ceilingz + LOWCEILINGROOM) goal = (range.ceilingz + range.floorz) >> 1;
    return goal;
}

// In flight the buttons change the velocity, because fall ignores the goal then. Otherwise they
// shift the goal, and a rise counts only with the eye at or below standing height, so there is no
// second jump in mid-air.
void riseandsink(PlayerRec &player, const MoveRec &m, const Range &range, bool flying,
                 int32_t &goal) {
    const bool run = running(m);
    if (m.buttons & BUTTON_RISE) {
        if (flying)
            player.verticalvelocity -= run ? 384 : 192;
        else if (player.z >= range.floorz - PLAYEREYEHEIGHT)
            goal -= run ? 10240 : 4096;
    }
    if (m.buttons & BUTTON_SINK) {
        if (flying)
            player.verticalvelocity += run ? 384 : 192;
        else
            goal += run ? 6144 : 3072;
    }
}

void fall(PlayerRec &player, bool flying, int32_t goal) {
    int32_t &v = player.verticalvelocity;
    if (flying) {
        v -= v >> 2;
        // The quarter taken off rounds to 0 for speeds 1 to 3, so this extra unit toward zero is
        // what finally stops the drift.
        v += (v < 0) - (v > 0);
    } else if (goal <= player.z) {
        // Replaces the old velocity with 3/32 of the way up to the goal, which ends a fall without
        // a bounce. Rounding down makes even a gap of 1 move by 1, so the goal is reached exactly.
        v = ((goal - player.z) * 3) >> 5;
    } else {
        v += GRAVITY;
    }
    player.z += v;
}

void keepbetweenplanes(PlayerRec &player, const Range &range) {
    if (player.z > range.floorz - PLAYERFOOTROOM) {
        player.z = range.floorz - PLAYERFOOTROOM;
        player.verticalvelocity = 0;
    }
    // Tested last, so the ceiling wins where the gap is under 2048 and both clearances cannot fit.
    if (player.z < range.ceilingz + PLAYERHEADROOM) {
        player.z = range.ceilingz + PLAYERHEADROOM;
        player.verticalvelocity = 0;
    }
}

// Looking up and down, then rising, sinking and falling toward the eye's goal between the planes.
void moveeye(PlayerRec &player, const MoveRec &m, const Range &range, bool predicted) {
    look(player, m);
    int32_t goal = eyegoal(player, range, predicted);
    const bool flying = gameclock < player.flightend;
    if (player.health >= 0) riseandsink(player, m, range, flying, goal);
    // A dead body only sinks: the eye's spring toward its goal would hold it up.
    if (player.health >= 0) fall(player, flying, goal);
    keepbetweenplanes(player, range);
}

void zoommap(PlayerRec &player, const MoveRec &m) {
    if (player.viewmode == 3) return;
    // Steps are a sixteenth of the current zoom, so the change looks even at any scale: 768 goes
    // to 720.
    if ((m.buttons & BUTTON_ZOOMOUT) && player.mapzoom > MAPZOOMMIN) player.mapzoom -= player.mapzoom >> 4;
    if ((m.buttons & BUTTON_ZOOMIN) && player.mapzoom < MAPZOOMMAX) player.mapzoom += player.mapzoom >> 4;
}

}  // namespace

// The walking vector of a player in `player`'s state moving by m.
void walkingvectorof(const PlayerRec &player, const MoveRec &m, int32_t &dx, int32_t &dy) {
    const int32_t speed = running(m) ? 6 : 3;
    const int32_t cosine = sinat(player.angle + 512);
    const int32_t sine = sinat(player.angle);
    // The sine a quarter turn back is minus the cosine, which makes strafing perpendicular to the
    // heading.
    const int32_t sideways = sinat(player.angle - 512);
    // At walking speed 3, a forward of 8 gives three times the cosine after the shift.
    dx = ((cosine * m.forward * speed) >> 3) + ((sine * m.strafe * speed) >> 3);
    dy = ((sine * m.forward * speed) >> 3) + ((sideways * m.strafe * speed) >> 3);
    if (gameclock < player.flightend) {
        dx *= 2;
        dy *= 2;
    }
}

void walkingvector(int p, int32_t &dx, int32_t &dy) { walkingvectorof(players[p], tickmove[p], dx, dy); }

// The steps keep processplayer's order, since another order would predict a different place. The
// state need not be in players, so the vector comes from walkingvectorof.
void predictplayermove(PlayerRec &state, const MoveRec &m) {
    if (m.forward != 0 || m.strafe != 0) {
        int32_t dx, dy;
        walkingvectorof(state, m, dx, dy);
        slidemove(state.x, state.y, state.z, state.sector, dx, dy, PLAYERRADIUS, PLAYERHEADROOM, PLAYERFOOTROOM,
                  MOVECLIPMASK);
    }
    if (state.sector >= 0)
        pushclear(state.x, state.y, state.z, state.sector, PLAYERRADIUS, PLAYERHEADROOM, PLAYERFOOTROOM, MOVECLIPMASK);
    const Range range = rangearound(state);
    turn(state, m);
    moveeye(state, m, range, true);
}

bool hasplayersprite(int p) { return players[p].sprite >= 0 && players[p].sprite < SPRITELIMIT; }

bool adjusthealth(int p, int32_t delta) {
    PlayerRec &player = players[p];
    // The dead are skipped, so later damage neither disturbs their countdown nor repeats the death
    // sound.
    if (player.health > 0) {
        player.health += delta;
        if (player.health > PLAYERMAXHEALTH) player.health = PLAYERMAXHEALTH;
        if (player.health < 1) {
            // However large the damage, the countdown starts at -1; dropping 3 a tick, it passes
            // RESPAWNHEALTH at -160, on the 53rd tick.
            player.health = -1;
            playsound("death.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);  // at the player
            if (hasplayersprite(p)) sprites[player.sprite].tile = DEADPLAYERTILE;
        }
        drawhealthfield(p);
    }
    return player.health < 1;
}

void processplayer(int p) {
    if (p < 0 || p >= MAXPLAYERS) return;
    PlayerRec &player = players[p];
    const MoveRec &m = tickmove[p];

    walk(p, m);
    const Range range = pushoutandmeasure(p);
    turn(player, m);

    if (player.health < 0) {
        player.health -= DEADHEALTHSTEP;
        if (player.health < RESPAWNHEALTH)
            respawnplayer(p);
        else
            sinkdead(p, range);
    }
    moveeye(player, m, range, false);
    zoommap(player, m);

    if (hasplayersprite(p)) {
        setspriteposition(player.sprite, player.x, player.y, player.z + PLAYEREYEHEIGHT);
        sprites[player.sprite].angle = player.angle;
    }
    // Repeats each tick while he is squeezed or outside every sector: 100 health lasts 34 ticks.
    if (player.health >= 0 && (player.sector < 0 || range.floorz < range.ceilingz + CRUSHROOM)) {
        playsound("ouch.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
        adjusthealth(p, CRUSHDAMAGE);
    }

    playeruse(p);
    playerfire(p);

    // Only bits set now and clear last tick remain, so holding the button changes the view once.
    // previousbuttons must be updated after this.
    const uint16_t rose = static_cast<uint16_t>(m.buttons & ~player.previousbuttons);
    player.previousbuttons = m.buttons;
    if (rose & BUTTON_VIEWMODE) player.viewmode = static_cast<uint8_t>(player.viewmode % 3 + 1);
}

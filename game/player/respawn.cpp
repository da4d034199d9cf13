// Respawning a dead player: the spot, the reset of his record and the sparks.
#include "game/player/player.h"

#include "game/effects/effects.h"
#include "game/player/input.h"
#include "game/interpolation.h"
#include "game/player/players.h"
#include "game/screen/statusbar.h"
#include "geometry/heights.h"
#include "geometry/pushclear.h"
#include "geometry/random.h"
#include "geometry/sectorsearch.h"
#include "sound/playsound.h"
#include "system/keyboard.h"
#include "world/mapseen.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

namespace {

// Returns a dead player to the game. respawnplayer resets his record, asks findrespawnspot for a
// place, then moves his existing sprite there and throws sparks from it. The search draws random
// sectors and tests the average of their wall points, leaving its outputs alone until a spot
// passes every test. Sector choice, facing and spark speeds all draw from nextrandom, so the
// number and order of draws affect later results.
constexpr int RESPAWNATTEMPTS = 257;
constexpr int32_t RESPAWNROOM = 2048;   // floor to ceiling a spot needs, exclusive
constexpr int32_t RESPAWNWIDTH = 256;   // the sector's box must be wider in both directions
constexpr int32_t RESPAWNEYEDROP = 256; // the new eye starts this far above the floor
constexpr int32_t SPARKSPEED = 8192;

bool respawnsector(int s) {
    const SectorRec &room = sectors[s];
    return room.floorheight - room.ceilingheight > RESPAWNROOM && room.primarytag == 0 &&
           room.secondarytag == 0 && !(room.floorflags & PLANE_SKY);
}

// Guards the drawing loop in findrespawnspot, which ends only on a sector that qualifies.
bool anyrespawnsector() {
    for (int s = 0; s < sectortotal; ++s)
        if (respawnsector(s)) return true;
    return false;
}

void makespark(int sprite) {
    const SpriteRec &body = sprites[sprite];
    const int spark = addsprite(body.sector, SPARKSTATUS);
    // Without a free sprite the spark is simply left out.
    if (spark < 0) return;
    SpriteRec &s = sprites[spark];
    s.x = body.x;
    s.y = body.y;
    s.z = body.z + 2048;
    s.flags = SPRITE_TRANSLUCENT;
    s.shade = -4;
    s.palette = 0;
    s.clipradius = 32;
    s.scalex = s.scaley = 24;
    s.offsetx = s.offsety = 0;
    s.tile = SPARKTILE;
    s.angle = body.angle;
    s.ownerid = body.ownerid;
    // Nine random bits less 256 give a sideways speed of -256..255.
    s.velx = static_cast<int16_t>((nextrandom() & 511) - 256);
    s.vely = static_cast<int16_t>((nextrandom() & 511) - 256);
    // A single random bit sends the spark up or down at the same speed.
    s.velz = static_cast<int16_t>((nextrandom() & 16384) ? SPARKSPEED : -SPARKSPEED);
    s.primarytag = 96;
    s.secondarytag = 0;
    s.gameword = 0;
    notespritemoved(spark);
    spriteprevious[spark] = {s.x, s.y, s.z};
    matchspriteseentosector(spark, s.sector);
}

}  // namespace

void findrespawnspot(int32_t &x, int32_t &y, int16_t &sector) {
    // Drawing sectors until one qualifies would never end on a map without one.
    if (sectortotal <= 0 || !anyrespawnsector()) return;
    for (int attempt = 0; attempt < RESPAWNATTEMPTS; ++attempt) {
        int s;
        do {
            // Scales a 16-bit draw to a sector number: 32768 with 10 sectors gives 5.
            s = (nextrandom() * sectortotal) >> 16;
        } while (!respawnsector(s));
        const SectorRec &room = sectors[s];
        int32_t sumx = 0, sumy = 0;
        int32_t minx = walls[room.firstwall].x, maxx = minx;
        int32_t miny = walls[room.firstwall].y, maxy = miny;
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
            sumx += walls[w].x;
            sumy += walls[w].y;
            if (walls[w].x < minx) minx = walls[w].x;
            if (walls[w].x > maxx) maxx = walls[w].x;
            if (walls[w].y < miny) miny = walls[w].y;
            if (walls[w].y > maxy) maxy = walls[w].y;
        }
        // Prevents a division by zero below and uses up one attempt, as the other rejections do.
        if (room.wallcount <= 0) continue;
        int32_t spotx = sumx / room.wallcount;
        int32_t spoty = sumy / room.wallcount;
        if (maxx - minx <= RESPAWNWIDTH || maxy - miny <= RESPAWNWIDTH) continue;
        // In a sector with a bent outline the average of the corners can lie outside it.
        if (pointinsector(spotx, spoty, s) != 1) continue;
        // pushclear may shift the point and sector, so it works on copies; a failed attempt leaves
        // the caller's values intact.
        int16_t spotsector = static_cast<int16_t>(s);
        if (pushclear(spotx, spoty, room.floorheight - PLAYEREYEHEIGHT, spotsector, PLAYERRADIUS,
                      PLAYERHEADROOM, PLAYERFOOTROOM, MOVECLIPMASK) < 0)
            continue;
        x = spotx;
        y = spoty;
        sector = spotsector;
        return;
    }
}

void respawnplayer(int p) {
    PlayerRec &player = players[p];
    player.verticalvelocity = 0;
    // Movement speeds and key states belong to this machine's player; another player's respawn
    // must not touch them.
    if (p == localplayer) {
        localforwardspeed = localstrafespeed = localturnspeed = 0;
        // Selects the first weapon at the next sample.
        keystate[KEYCODE_NUMBERONE + 1] = 1;
    }
    player.deaths++;
    player.health = PLAYERSTARTHEALTH;
    player.ammob = player.ammog = player.ammom = 0;
    player.flightend = 0;
    // If no spot is found, he comes back where he died.
    findrespawnspot(player.x, player.y, player.sector);
    // The eye starts far below its standing height of 8192, and moveeye raises it from there.
    // Without a sector there is no floor to measure, so z stays.
    if (player.sector >= 0) player.z = floorheightat(player.sector, player.x, player.y) - RESPAWNEYEDROP;
    player.horizon = LEVELHORIZON;
    player.angle = static_cast<int16_t>(nextrandom() & 2047);
    drawstatuspanel(p);
    // The record is complete by now; only the body, the sound and the sparks need a sprite.
    if (!hasplayersprite(p)) return;
    SpriteRec &body = sprites[player.sprite];
    body.angle = player.angle;
    body.x = player.x;
    body.y = player.y;
    body.z = player.z + PLAYEREYEHEIGHT;
    body.tile = PLAYERTILE;
    // Undoes the shrinking done by sinkdead.
    body.scalex = body.scaley = 64;
    movespritetosector(player.sprite, player.sector);
    playsound("zipguns.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);  // at the sprite
    // Comes after the body has moved, because makespark copies its position and sector.
    for (int k = 0; k < RESPAWNSPARKS; ++k) makespark(player.sprite);
}

// The continuous sector effects of one tick, in their fixed order.
#include "game/effects/effects.h"
#include "game/effects/movers.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/effects/usesector.h"
#include "game/effects/warps.h"
#include "world/records.h"

namespace {

// Runs the sector effects of a tick, first those triggered by players, then lights, warps, panning
// and spinning, and last the moving geometry. One player order is fetched at the start and shared
// by the steps that deal with players. Warps come before the movers, so platforms, doors and
// trains already see a warped player in the new sector.
void runtriggers(const int16_t order[MAXPLAYERS], int count) {
    for (int k = 0; k < count; k++) {
        const PlayerRec &player = players[order[k]];
        if (player.sector < 0 || player.sector >= sectortotal) continue;
        SectorRec &room = sectors[player.sector];
        if (room.primarytag == SECTOR_TRIGGERONCE) {
            activatetag(room.secondarytag);
            // Clearing the tags after the activation makes this a single event, and the entry test
            // below then sees primarytag 0.
            room.primarytag = 0;
            room.secondarytag = 0;
        }
        if (room.primarytag == SECTOR_TRIGGERENTRY && player.sector != player.previoussector)
            activatetag(room.secondarytag);
    }
}

// A triangle wave over 128 clock units: shades 0 up to 15 and back down.
void runwarplight() {
    // For example, gameclock 80 gives 20, which is folded to shade 11.
    int32_t v = (gameclock >> 2) & 31;
    if (v > 15) v = 31 - v;
    const auto shade = static_cast<int8_t>(v);
    for (int k = 0; k < warpcount; k++) {
        SectorRec &room = sectors[warpsectors[k]];
        room.ceilingshade = shade;
        room.floorshade = shade;
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++) walls[w].shade = shade;
    }
}

void runwarps(const int16_t order[MAXPLAYERS], int count) {
    for (int k = 0; k < count; k++) {
        PlayerRec &player = players[order[k]];
        if (player.sector < 0 || player.sector >= sectortotal || player.sprite < 0) continue;
        // Comparing with previoussector sends a player only on entering, not on each tick spent
        // standing in a warp sector.
        if (sectors[player.sector].primarytag != SECTOR_WARP || player.sector == player.previoussector) continue;
        SpriteRec &body = sprites[player.sprite];
        sendthroughwarp(player.sprite);
        player.x = body.x;
        player.y = body.y;
        player.angle = body.angle;
        player.sector = body.sector;
        player.z = body.z;
        // The player takes the height the warp gave the sprite; the sprite is then raised by the
        // eye height, the same offset placeplayersprite keeps.
        body.z += PLAYEREYEHEIGHT;
    }
}

void runscrolling() {
    const auto sideways = static_cast<uint8_t>(gameclock >> 2);
    for (int k = 0; k < scrollsectorcount; k++) {
        const SectorRec &room = sectors[scrollsectors[k]];
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++) walls[w].panx = sideways;
    }
    // The complement counts down as the clock counts up: clock 5 gives 250 and clock 6 gives 249,
    // wrapping within a byte.
    const auto upward = static_cast<uint8_t>(~gameclock);
    for (int k = 0; k < scrollwallcount; k++) walls[scrollwalls[k]].pany = upward;
}

void runspinners() {
    for (int k = 0; k < spinnercount; k++) {
        SpriteRec &s = sprites[spinners[k]];
        s.angle = static_cast<int16_t>((s.angle + 12) & 2047);
    }
}

void runpools() {
    const auto pan = static_cast<uint8_t>(gameclock >> 2);
    for (int k = 0; k < poolcount; k++) {
        sectors[poolsectors[k]].floorpanx = pan;
        sectors[poolsectors[k]].floorpany = pan;
    }
}

}  // namespace

void runsectoreffects() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    runtriggers(order, count);
    runwarplight();
    runwarps(order, count);
    runscrolling();
    runspinners();
    runpools();
    runplatforms(order, count);
    runswingdoors(order, count);
    runcarousels();
    runtrains(order, count);
}

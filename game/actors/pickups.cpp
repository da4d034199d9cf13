// Taking pickups by their table, and their countdowns until they come back.
#include "game/actors/pickups.h"

#include <algorithm>
#include <cstdlib>

#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "game/screen/statusbar.h"
#include "game/weapons/ammo.h"
#include "sound/playsound.h"
#include "system/keyboard.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

// Gives players the pickups they touch and later brings the taken ones back. A sector's sprites
// are filtered by touches, then give applies the effect and fills in the sound pitch and the
// countdown. Dropped items are removed, while others are hidden and put in STATUS_TAKENPICKUP with
// their countdown in gameword. That status list is all runrespawns works from, so the hidden flag,
// the status and the countdown must be set together.
constexpr int16_t RESPAWNSTEP = 3;
// A size of 400 times 120 is 48000, which would turn negative in 16 bits and bring the pickup back
// on the next tick.
constexpr int32_t LONGESTCOUNTDOWN = 32767;  // a countdown held in the 16-bit game word

// The local player picking up ammunition also selects its weapon, as its number key would.
void selectweapon(int p, int weapon) {
    // Only this machine's keyboard state is touched, so another player's pickup does not switch
    // the local weapon.
    if (p == localplayer) keystate[KEYCODE_NUMBERONE + weapon] = 1;
}

// Ammunition of a pickup of `size`: half of it, the weapon selected and the ammunition sound.
void giveammo(int p, AmmoKind kind, int weapon, int32_t size, int32_t &pitch) {
    // Scales of 64 x 64 make a size of 128, so 64 rounds.
    changeammo(p, kind, size / 2);
    selectweapon(p, weapon);
    pitch = 3520;
}

// Gives player p what the pickup holds; false for a tile that is no pickup. `pitch` and
// `countdown` are the table's sound base and respawn countdown.
bool give(int p, const SpriteRec &s, int32_t &pitch, int32_t &countdown) {
    const int32_t area = s.scalex * s.scaley;
    const int32_t size = s.scalex + s.scaley;
    switch (s.tile) {
        case HEALTHSMALLTILE:
            adjusthealth(p, 5);
            pitch = 4032;
            countdown = 7200;
            return true;
        case HEALTHLARGETILE:
            adjusthealth(p, 25);
            pitch = 4032;
            countdown = 21600;
            return true;
        case HEALTHHEARTTILE:
            // At scales 64 x 64 the area is 4096: 16 health, pitch 4096 and a countdown of 11520.
            // An area below 256 would give 0, so at least 1 is given.
            adjusthealth(p, std::max(1, area >> 8));
            pitch = 4352 - (area >> 4);
            countdown = size * 90;
            return true;
        case HEALTHMEDIUMTILE:
            adjusthealth(p, 15);
            pitch = 4032;
            countdown = 14400;
            return true;
        case AMMOBTILE:
            giveammo(p, AMMO_B, 2, size, pitch);
            countdown = size * 60;
            return true;
        case FLIGHTTILE: {
            PlayerRec &player = players[p];
            // Counting from the later of the running end and now adds a second pickup to the
            // flight time left, and keeps a flight long over from swallowing the new time.
            player.flightend = std::max(player.flightend, gameclock) + size * 60;
            updateflightfield(p);
            pitch = 4032;
            countdown = size * 120;
            return true;
        }
        case AMMOGTILE:
            giveammo(p, AMMO_G, 4, size, pitch);
            countdown = size * 120;
            return true;
        case AMMOMTILE:
            giveammo(p, AMMO_M, 3, size, pitch);
            countdown = size * 90;
            return true;
        default: return false;
    }
}

bool touches(const SpriteRec &s, int32_t x, int32_t y, int32_t z) {
    const int64_t reach = std::llabs(int64_t{s.x} - x) + std::llabs(int64_t{s.y} - y);
    if (reach >= PICKUPREACH) return false;
    const int32_t height = s.tile >= 0 && s.tile < TILELIMIT ? tileheight[s.tile] : 0;
    // With a tile 32 high, z may be from 24 below to 56 above the pickup's z, in steps of 256,
    // because the range is centred on half the tile's height.
    return std::abs(height / 2 - s.z / 256 + z / 256) < PICKUPHEIGHT;
}

}  // namespace

void collectpickups(int p, int sector, int32_t x, int32_t y, int32_t z) {
    if (p < 0 || p >= MAXPLAYERS || sector < 0 || sector >= sectortotal) return;
    int steps = 0;
    for (int i = sectorfirstsprite[sector]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        // Read before the sprite is handled, since removesprite may unlink it. The step count ends
        // the walk even if the links form a ring.
        const int next = sectornextsprite[i];
        SpriteRec &s = sprites[i];
        int32_t pitch = 0, countdown = 0;
        // give must come last: it changes the player at once, so it may run only for a shown
        // pickup within reach.
        if (!(s.flags & SPRITE_INVISIBLE) && touches(s, x, y, z) && give(p, s, pitch, countdown)) {
            playsound("getstuff.wav", soundpitch(pitch, 127), SOUNDFULLVOLUME);
            if (s.status == STATUS_DROPPEDITEM) {
                removesprite(i);
            } else {
                s.flags = static_cast<int16_t>(s.flags | SPRITE_INVISIBLE);
                s.gameword = static_cast<int16_t>(std::min(countdown, LONGESTCOUNTDOWN));
                movespritetostatus(i, STATUS_TAKENPICKUP);
            }
        }
        i = next;
    }
}

void checkpickups(int p, int sector) {
    if (p < 0 || p >= MAXPLAYERS) return;
    collectpickups(p, sector, players[p].x, players[p].y, players[p].z);
}

void runrespawns() {
    int steps = 0;
    for (int i = statusfirstsprite[STATUS_TAKENPICKUP]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        const int next = statusnextsprite[i];
        SpriteRec &s = sprites[i];
        s.gameword = static_cast<int16_t>(s.gameword - RESPAWNSTEP);
        // Zero still counts as waiting: 7200 reaches 0 after 2400 ticks and the pickup shows on
        // the next one.
        if (s.gameword < 0) {
            playsound("warp.wav", soundpitch(6080, 127), SOUNDFULLVOLUME);
            s.flags = static_cast<int16_t>(s.flags & ~SPRITE_INVISIBLE);
            s.gameword = -1;
            movespritetostatus(i, STATUS_INERT);
        }
        i = next;
    }
}

void checkpickupsaround(int p) {
    if (p < 0 || p >= MAXPLAYERS) return;
    const int sector = players[p].sector;
    if (sector < 0 || sector >= sectortotal) return;
    checkpickups(p, sector);
    const SectorRec &room = sectors[sector];
    // Two portals to the same sector check it twice, but the second pass finds what was taken
    // hidden or gone.
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++)
        if (walls[w].othersector >= 0) checkpickups(p, walls[w].othersector);
}

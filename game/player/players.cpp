// Storage of the player list and records, and the per-tick copies used for interpolation.
#include "game/player/players.h"

#include "game/interpolation.h"
#include "game/screen/messages.h"
#include "game/player/moves.h"
#include "world/mapseen.h"
#include "world/palette.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

// Holds the player records and prepares them for play. resetplayersforlevel copies player 0's
// start to each slot and drops the sprites, after which spawnplayer gives a player a new body and
// colour lookup. The remember functions copy current values to the previous ones, which drawing
// between ticks starts from.
PlayerRec players[MAXPLAYERS];
int16_t viewedplayer = 0;

void rememberplayerposition(PlayerRec &player) {
    player.previousx = player.x;
    player.previousy = player.y;
    player.previousz = player.z;
    player.previousangle = player.angle;
    player.previoushorizon = player.horizon;
    player.previousmapzoom = player.mapzoom;
}

void rememberplayerpositions() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; ++k) rememberplayerposition(players[order[k]]);
}

// Separate from the position copy, which leaves previoussector alone.
void rememberplayersectors() {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; ++k) players[order[k]].previoussector = players[order[k]].sector;
}

namespace {

// The colours 192..223 of players 1..7 move to a block of their own; other players keep them.
constexpr int PLAYERCOLOURFIRST = 192;
constexpr int PLAYERCOLOURCOUNT = 32;
// Each entry starts a block of 32 colours. The last equals PLAYERCOLOURFIRST, so player 7 keeps
// his colours.
constexpr int PLAYERCOLOURSTARTS[7] = {128, 32, 224, 64, 96, 160, 192};  // players 1..7

void buildplayerlookup(int p) {
    uint8_t remap[256];
    // Starts as the identity, so colours outside the player range stay put. For player 1, colour
    // 200 then becomes 128 + 8 = 136.
    for (int c = 0; c < 256; ++c) remap[c] = static_cast<uint8_t>(c);
    if (p >= 1 && p <= 7)
        for (int i = 0; i < PLAYERCOLOURCOUNT; ++i)
            remap[PLAYERCOLOURFIRST + i] = static_cast<uint8_t>(PLAYERCOLOURSTARTS[p - 1] + i);
    makelookup(p, remap, 0, 0, 0, true);
}

}  // namespace

// Player 0 must already hold the level's start position. Vertical velocity, previousbuttons,
// moving and pooltimer carry over from earlier play; a replay clears them itself before loading
// the level.
void resetplayersforlevel() {
    messagelength = 0;
    const PlayerRec start = players[0];
    for (PlayerRec &player : players) {
        player.sprite = -1;
        player.deaths = 0;
        player.flightend = 0;
        player.ammob = player.ammom = player.ammog = 0;
        player.viewmode = 3;
        player.health = PLAYERSTARTHEALTH;
        player.lastfire = 0;
        player.angle = start.angle;
        player.x = start.x;
        player.y = start.y;
        player.z = start.z;
        player.sector = start.sector;
        player.horizon = LEVELHORIZON;
        player.mapzoom = PLAYERSTARTMAPZOOM;
        // Has to follow the assignments above, or the first frames would sweep from the old
        // position, horizon and zoom.
        rememberplayerposition(player);
        player.previoussector = player.sector;
        player.drinktimer = 0;
        player.drinkwall = -1;
    }
    movequeueplay = 0;
    interpolationcount = 0;
    interpolationfixedcount = 0;
    lastsentmove = {};
    for (int p = 0; p < MAXPLAYERS; ++p) {
        playermove[p] = {};
        tickmove[p] = {};
        lastbroadcastmove[p] = {};
        movequeuefill[p] = 0;
    }
}

void spawnplayer(int p) {
    if (p < 0 || p >= MAXPLAYERS) return;
    PlayerRec &player = players[p];
    // A player who already has a sprite keeps it untouched; only his lookup is rebuilt below.
    if (player.sprite < 0) {
        const int sprite = addsprite(player.sector, PLAYERSTATUS);
        // When no sprite can be added, player.sprite stays -1 and the player goes on without a
        // body.
        if (sprite >= 0) {
            player.sprite = static_cast<int16_t>(sprite);
            SpriteRec &body = sprites[sprite];
            body.x = player.x;
            body.y = player.y;
            body.z = player.z + PLAYEREYEHEIGHT;
            body.flags = SPRITE_BLOCKING | SPRITE_HITTABLE;
            body.tile = PLAYERTILE;
            body.shade = 0;
            // Selects the lookup that buildplayerlookup makes under the same number.
            body.palette = static_cast<uint8_t>(p);
            body.clipradius = 32;
            body.scalex = body.scaley = 64;
            body.offsetx = body.offsety = 0;
            body.angle = player.angle;
            body.ownerid = static_cast<int16_t>(p + 4096);
            body.velx = body.vely = body.velz = 0;
            body.primarytag = body.secondarytag = body.gameword = 0;
            notespritemoved(sprite);
            // With previous and current place equal, the new sprite is not drawn sliding in from
            // elsewhere.
            spriteprevious[sprite] = {body.x, body.y, body.z};
            matchspriteseentosector(sprite, body.sector);
        }
    }
    buildplayerlookup(p);
}

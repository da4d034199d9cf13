// Targets, sight and owners for the actors.
#include "game/actors/targets.h"

#include <cstdlib>

#include "game/player/players.h"
#include "geometry/lineofsight.h"
#include "geometry/squareroot.h"
#include "net/playerlist.h"
#include "world/records.h"
#include "world/tiles.h"

// Answers what actors ask about their surroundings: who is nearest, who is in sight and who owns a
// sprite. Searches over players go through playerorder, and 0, false or -1 stands for no answer.
// The sight tests check sectors but take sprite and player numbers as given, so callers must pass
// valid ones.
int32_t tilewidthof(int tile) { return tile >= 0 && tile < TILELIMIT ? tilewidth[tile] : 0; }
int32_t tileheightof(int tile) { return tile >= 0 && tile < TILELIMIT ? tileheight[tile] : 0; }

bool spriteinuse(int sprite) {
    return sprite >= 0 && sprite < SPRITELIMIT && sprites[sprite].status >= 0 &&
           sprites[sprite].status < STATUSLIMIT;
}

// Smaller z is higher. The scale plays no part: a tile 40 high puts the eye 5120 up at any scaley.
int32_t spriteeye(int sprite) { return sprites[sprite].z - 128 * tileheightof(sprites[sprite].tile); }

int nearestplayer(int32_t x, int32_t y) {
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    int best = -1;
    int64_t bestdistance = 0;
    for (int k = 0; k < count; k++) {
        const PlayerRec &player = players[order[k]];
        const int64_t distance = std::llabs(int64_t{player.x} - x) + std::llabs(int64_t{player.y} - y);
        if (best < 0 || distance < bestdistance) {
            best = order[k];
            bestdistance = distance;
        }
    }
    return best;
}

bool seesplayer(int sprite, int p) {
    const SpriteRec &s = sprites[sprite];
    const PlayerRec &player = players[p];
    if (s.sector < 0 || s.sector >= sectortotal || player.sector < 0 || player.sector >= sectortotal)
        return false;
    // The player's z already is his eye height, so only the sprite's needs raising.
    return lineofsight(s.x, s.y, spriteeye(sprite), s.sector, player.x, player.y, player.z, player.sector) != 0;
}

bool seessprite(int sprite, int other) {
    const SpriteRec &s = sprites[sprite];
    const SpriteRec &o = sprites[other];
    if (s.sector < 0 || s.sector >= sectortotal || o.sector < 0 || o.sector >= sectortotal) return false;
    return lineofsight(s.x, s.y, spriteeye(sprite), s.sector, o.x, o.y, spriteeye(other), o.sector) != 0;
}

int ownerplayer(int16_t ownerid) {
    // 4098 names player 2, while a plain sprite number such as 300 comes out negative and gives
    // -1.
    const int p = ownerid - 4096;
    return p >= 0 && p < MAXPLAYERS && listedplayer(p) ? p : -1;
}

int ownersprite(int16_t ownerid) { return spriteinuse(ownerid) ? ownerid : -1; }

int playerofsprite(int sprite) {
    // Without this, -1 could match a player whose own sprite field is -1.
    if (sprite < 0) return -1;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++)
        if (players[order[k]].sprite == sprite) return order[k];
    return -1;
}

uint32_t heldsquares(int64_t sum) {
    if (sum < 0) return 0;
    // For dx 70000 and dy 0 the sum is 4900000000. Cut to 32 bits it would be 605032704, a
    // distance of only about 24600.
    return sum > int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(sum);
}

int32_t flatdistance(int32_t dx, int32_t dy) {
    return intsqrt(heldsquares(int64_t{dx} * dx + int64_t{dy} * dy));
}

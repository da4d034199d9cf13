// A player's use key: fountains, doors and lifts, switches, pods and sprite switches.
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/player/moves.h"
#include "game/player/player.h"
#include "game/player/players.h"
#include "game/effects/usesector.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/spritelists.h"

// Handles the use key for one player per tick. A search around the player fills this shared record
// with the nearest tagged sector, wall and sprite, and the steps after it act on those indices,
// where a negative one means nothing was found. Drinking goes on while the key is held; doors,
// switches and sprites answer only to a fresh press. A fountain in use shows another picture until
// the player lets go or turns to something else.
NearTagRec lastuse = {-1, -1, -1, 0};

namespace {

constexpr int16_t FOUNTAINTILE = 90;
constexpr int16_t DRINKINGTILE = 91;
constexpr int32_t DRINKTICKS = 120;
constexpr int32_t DRINKHEALTH = 2;

// Turns the fountain picture `from` into `to`: the masked tile when it shows it, else the tile.
bool changefountain(WallRec &wall, int16_t from, int16_t to) {
    if (wall.maskedtile == from) wall.maskedtile = to;
    else if (wall.tile == from) wall.tile = to;
    else return false;
    return true;
}

// The next picture of a switch: the one-shot switch 15 -> 78 (and back) loses its tags, the
// lever 66 <-> 69 and the button 147 <-> 146 keep them. False for other pictures.
bool flipswitch(int16_t &picture, int16_t &primarytag, int16_t &secondarytag) {
    switch (picture) {
        case 15: picture = 78; break;
        case 78: picture = 15; break;
        case 66: picture = 69; return true;
        case 69: picture = 66; return true;
        case 147: picture = 146; return true;
        case 146: picture = 147; return true;
        default: return false;
    }
    primarytag = 0;
    secondarytag = 0;
    return true;
}

void releasefountain(PlayerRec &player, bool usepressed) {
    if (player.drinkwall < 0 || player.health < 0) return;
    if (lastuse.nearwall >= 0 && walls[lastuse.nearwall].primarytag == WALL_FOUNTAIN && usepressed) return;
    changefountain(walls[player.drinkwall], DRINKINGTILE, FOUNTAINTILE);
    player.drinkwall = -1;
}

void drink(int p) {
    PlayerRec &player = players[p];
    if (lastuse.nearwall >= 0 && walls[lastuse.nearwall].primarytag == WALL_FOUNTAIN) {
        // This succeeds only while the fountain still shows its idle picture, so holding the key
        // does not restart the sound or claim the wall again.
        if (changefountain(walls[lastuse.nearwall], FOUNTAINTILE, DRINKINGTILE)) {
            playsound("water.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
            player.drinkwall = lastuse.nearwall;
        }
    }
    if (player.drinkwall < 0) return;
    // Each tick of drinking takes 3 from the timer and each refill adds 120, so health is given
    // once in 40 ticks.
    player.drinktimer -= 3;
    while (player.drinktimer < 0) {
        player.drinktimer += DRINKTICKS;
        playsound("water.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);
        adjusthealth(p, DRINKHEALTH);
    }
}

void usesprite(int sprite) {
    SpriteRec &s = sprites[sprite];
    if (s.primarytag == SPRITE_PODTAG && s.tile == PODTILE) {
        s.tile = CREATURETILE;
        s.flags |= SPRITE_TRANSLUCENT;
        s.scalex = 38;
        s.scaley = 38;
        movespritetostatus(sprite, STATUS_CREATURE);
    }
    if (s.primarytag == SPRITE_SWITCHTAG) {
        // The tag must be used before flipswitch, which sets it to 0 for the one-shot pictures.
        activatetag(s.secondarytag);
        flipswitch(s.tile, s.primarytag, s.secondarytag);
        playsound("switch.wav", soundpitch(3968, 255), SOUNDFULLVOLUME);
    }
}

}  // namespace

void playeruse(int p) {
    PlayerRec &player = players[p];
    const uint16_t buttons = tickmove[p].buttons;
    const bool usepressed = (buttons & BUTTON_USE) != 0;
    releasefountain(player, usepressed);
    if (!usepressed) return;
    findnearbytags(player.x, player.y, player.z, player.sector, player.angle, lastuse, USERANGE,
                   NEARTAG_PRIMARY | NEARTAG_SECONDARY);
    // With no tagged sector in reach, the one the player stands in is used if it has a tag, so a
    // lift can be worked from on top.
    if (lastuse.nearsector < 0 && player.sector >= 0 && player.sector < sectortotal &&
        (sectors[player.sector].primarytag != 0 || sectors[player.sector].secondarytag != 0))
        lastuse.nearsector = player.sector;
    drink(p);
    if (player.previousbuttons & BUTTON_USE) return;
    // A sector with a secondary tag does not answer to the key directly; it is worked through
    // activatetag by a switch, trigger or train with the same tag.
    if (lastuse.nearsector >= 0 && sectors[lastuse.nearsector].secondarytag == 0) usesector(lastuse.nearsector);
    if (lastuse.nearwall >= 0 && walls[lastuse.nearwall].primarytag == WALL_SWITCH) {
        WallRec &wall = walls[lastuse.nearwall];
        activatetag(wall.secondarytag);
        flipswitch(wall.maskedtile, wall.primarytag, wall.secondarytag);
        playsound("switch.wav", soundpitch(3968, 255), SOUNDFULLVOLUME);
    }
    if (lastuse.nearsprite >= 0) usesprite(lastuse.nearsprite);
}

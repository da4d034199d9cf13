// A player's fire button: the rules of each weapon before it fires.
#include "game/weapons/ammo.h"
#include "game/weapons/weapons.h"

#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "geometry/random.h"

namespace {

// The ammunition a weapon takes, or -1 for none.
int ammofor(int weapon) {
    if (weapon == WEAPON_GRENADE) return AMMO_B;
    if (weapon == WEAPON_LARGESHOT) return AMMO_M;
    if (weapon == WEAPON_SEEKER) return AMMO_G;
    return -1;
}

}  // namespace

void playerfire(int p) {
    PlayerRec &player = players[p];
    const uint16_t buttons = tickmove[p].buttons;
    if (!(buttons & BUTTON_FIRE)) return;
    const int weapon = buttons >> BUTTON_WEAPONSHIFT;
    const int kind = ammofor(weapon);
    const bool empty = kind >= 0 && ammunition(p, static_cast<AmmoKind>(kind)) <= 0;
    // Out of ammunition, this machine's player falls back on a weapon that needs none.
    if (p == localplayer && empty) localweapon = weapon == WEAPON_GRENADE ? WEAPON_INSTANT : WEAPON_SMALLSHOT;
    if (player.health < 0 && (nextrandom() & 127) <= -player.health) return;
    const bool held = (player.previousbuttons & BUTTON_FIRE) != 0;
    if (weapon == WEAPON_INSTANT) {
        if (player.lastfire + INSTANTFIREGAP >= gameclock) return;
        player.lastfire = gameclock;
    } else if (weapon == WEAPON_SMALLSHOT) {
        if (held) return;
    } else if (kind >= 0) {
        if (held || empty) return;
        changeammo(p, static_cast<AmmoKind>(kind), -1);
    }
    fireweapon(p, player.x, player.y, player.z, player.angle, player.horizon, player.sector, weapon);
}

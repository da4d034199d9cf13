// Turrets: tagged sprites that fire a grenade when their tag is activated.
#include "game/weapons/weapons.h"

#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "world/records.h"
#include "world/spritelists.h"

void fireturrets(int tag) {
    int steps = 0;
    for (int i = statusfirstsprite[STATUS_INERT]; i >= 0 && steps < SPRITELIMIT; i = statusnextsprite[i], ++steps) {
        const SpriteRec &s = sprites[i];
        if (s.secondarytag != tag || s.primarytag != SPRITE_TURRETTAG) continue;
        fireweapon(i, s.x, s.y, s.z, s.angle, 100, s.sector, WEAPON_GRENADE);
    }
}

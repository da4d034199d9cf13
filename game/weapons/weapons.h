// The five weapons: what each throws, what it needs and how it sounds.
#pragma once

#include <cstdint>

constexpr int WEAPONCOUNT = 8;  // numbers a move can select; 5..7 do nothing
constexpr int WEAPON_INSTANT = 0;   // a traced shot with spread
constexpr int WEAPON_SMALLSHOT = 1;
constexpr int WEAPON_GRENADE = 2;   // needs ammunition B
constexpr int WEAPON_LARGESHOT = 3; // needs M
constexpr int WEAPON_SEEKER = 4;    // needs G

constexpr int32_t INSTANTFIREGAP = 8;  // clock units weapon 0 waits between shots while held
constexpr int32_t SHOOTERID = 4096;    // a shot's `ownerid` is its shooter + this

// The firing sound of each weapon that throws something, with its volume; none for 5..7.
struct WeaponSoundRec {
    const char *name;
    int32_t volume;
};
extern const WeaponSoundRec weaponsounds[WEAPONCOUNT];

// Fires weapon `weapon` for `shooter` (a player number, or a turret's sprite number) from
// (x, y, z) in `sector` along `angle`, aimed up or down by `horizon` (100 is level). Weapon 0
// traces its shot at once; 1..4 throw a projectile (status 6). 5..7 do nothing.
void fireweapon(int shooter, int32_t x, int32_t y, int32_t z, int32_t angle, int32_t horizon, int sector,
                int weapon);

// Weapon 0: the traced shot and everything it can strike.
void fireinstantshot(int shooter, int32_t x, int32_t y, int32_t z, int32_t angle, int32_t horizon,
                     int sector);

// Player p's fire button at this tick: the local fall-back selection without ammunition,
// dead players' random shots, weapon 0's rate and one shot per press for 1..4.
void playerfire(int p);

// Every status-0 sprite tagged as a turret (`primarytag` 2) whose `secondarytag` is `tag`
// fires weapon 2 from where it stands, level.
void fireturrets(int tag);

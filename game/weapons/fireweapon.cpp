// Firing a weapon: the traced shot of weapon 0, or the projectile each other weapon throws.
#include "game/weapons/weapons.h"

#include "game/actors/actors.h"
#include "game/actors/spawn.h"
#include "game/effects/effects.h"
#include "sound/playsound.h"
#include "world/records.h"
#include "world/tables.h"

// Turns a pull of the trigger into either a traced hit or a flying sprite. fireweapon checks the
// sector and weapon number, hands weapon 0 to fireinstantshot, and for the others plays the sound
// and lets throwprojectile fill a new sprite. Both tables are indexed by weapon number, so the
// order of their rows matters. The new sprite joins the STATUS_PROJECTILE list, which
// runprojectiles walks to move it.
const WeaponSoundRec weaponsounds[WEAPONCOUNT] = {
    {"shoot.wav", 256}, {"shoot2.wav", 128}, {"shoot3.wav", 192}, {"shoot3.wav", 192},
    {"shoot4.wav", 128}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0},
};
static_assert(sizeof weaponsounds / sizeof weaponsounds[0] == WEAPONCOUNT);

namespace {

constexpr int32_t FIRINGPITCH = 4096;  // the wave's own rate, before the usual random rise

// What a weapon of 1..4 throws.
struct ProjectileRec {
    int16_t tile;
    int16_t flags;
    uint8_t clipradius;
    uint8_t scale;
    int32_t (*velocity)(int32_t component);  // from the sine of the angle
    int32_t levelhorizon;                    // the horizon of a level throw
    int verticalshift;                       // (levelhorizon - horizon) << this
};

// Row 0 is a blank so that weapon numbers index the table directly. For a sine of 16384 the rows
// give speeds of 512, 320, 1024 and 512.
const ProjectileRec projectiles[5] = {
    {},
    {SMALLSHOTTILE, SPRITE_CENTRED | SPRITE_BLOCKING, 16, 64, [](int32_t c) { return c >> 5; }, 100, 6},
    {GRENADETILE, SPRITE_CENTRED, 12, 16, [](int32_t c) { return (c * 5) >> 8; }, 80, 6},
    {LARGESHOTTILE, SPRITE_CENTRED | SPRITE_BLOCKING, 16, 32, [](int32_t c) { return c >> 4; }, 100, 7},
    {SEEKERTILE, SPRITE_CENTRED | SPRITE_BLOCKING, 16, 64, [](int32_t c) { return c >> 5; }, 100, 6},
};

void throwprojectile(int shooter, int32_t x, int32_t y, int32_t z, int32_t angle, int32_t horizon, int sector,
                     int weapon) {
    const ProjectileRec &kind = projectiles[weapon];
    const int i = spawnsprite(sector, STATUS_PROJECTILE, x, y, z, kind.tile);
    if (i < 0) return;
    SpriteRec &q = sprites[i];
    q.flags = kind.flags;
    q.clipradius = kind.clipradius;
    q.scalex = q.scaley = kind.scale;
    q.angle = static_cast<int16_t>(angle & 2047);
    q.velx = static_cast<int16_t>(kind.velocity(sinetable[(angle + 512) & 2047]));
    q.vely = static_cast<int16_t>(kind.velocity(sinetable[angle & 2047]));
    // Smaller z is higher, so a horizon above levelhorizon throws upward: for a small shot at
    // horizon 120, (100 - 120) * 64 = -1280. A grenade gets that same rise at horizon 100, its
    // level being 80.
    q.velz = static_cast<int16_t>((kind.levelhorizon - horizon) * (1 << kind.verticalshift));
    q.ownerid = static_cast<int16_t>(shooter + SHOOTERID);
}

}  // namespace

void fireweapon(int shooter, int32_t x, int32_t y, int32_t z, int32_t angle, int32_t horizon, int sector,
                int weapon) {
    // Keeps weapon inside the five rows of projectiles and away from the sound rows whose name is
    // null.
    if (sector < 0 || sector >= sectortotal || weapon < 0 || weapon > WEAPON_SEEKER) return;
    if (weapon == WEAPON_INSTANT) {
        fireinstantshot(shooter, x, y, z, angle, horizon, sector);
        return;
    }
    playsound(weaponsounds[weapon].name, soundpitch(FIRINGPITCH, 127), weaponsounds[weapon].volume);
    throwprojectile(shooter, x, y, z, angle, horizon, sector, weapon);
}

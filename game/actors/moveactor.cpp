// The actors' move: the sliding move from the middle of the body, then the vertical range.
#include "game/actors/moveactor.h"

#include "game/actors/targets.h"
#include "geometry/cliplines.h"
#include "geometry/slidemove.h"
#include "geometry/verticalrange.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

// Slides an actor's sprite sideways, then measures the ceiling and floor at the new spot and takes
// the vertical step only inside that range. The range goes into four globals that the next
// successful call overwrites, so a caller reads them straight after its own move, as walkon does.
// A move that returns -1 leaves them at their earlier values.
int32_t actorceilingz = 0;
int32_t actorceilinghit = 0;
int32_t actorfloorz = 0;
int32_t actorfloorhit = 0;

int32_t moveactorsprite(int sprite, int32_t dx, int32_t dy, int32_t dz, int32_t ceilingclearance,
                        int32_t floorclearance, uint32_t clipmask) {
    SpriteRec &s = sprites[sprite];
    // Half the drawn height: a tile 64 high at scaley 64 gives 8192.
    const int32_t lift = (s.flags & SPRITE_CENTRED) ? 0 : 2 * tileheightof(s.tile) * s.scaley;
    const int32_t middle = s.z - lift;
    const int32_t reach = 4 * s.clipradius;
    int32_t x = s.x, y = s.y;
    int16_t sector = s.sector;
    const int32_t result =
        slidemove(x, y, middle, sector, dx, dy, reach, ceilingclearance, floorclearance, clipmask);
    if (sector < 0 || sector >= sectortotal) return -1;
    s.x = x;
    s.y = y;
    notespritemoved(sprite);
    if (sector != s.sector) movespritetosector(sprite, sector);
    const int16_t flags = s.flags;
    // With its own blocking bit set, the sprite could be found as its own floor or ceiling.
    s.flags = static_cast<int16_t>(s.flags & ~SPRITE_BLOCKING);
    verticalrange(x, y, middle - 1, sector, actorceilingz, actorceilinghit, actorfloorz, actorfloorhit,
                  reach, clipmask);
    s.flags = flags;
    if (dz == 0) return result;
    const int32_t goal = middle + dz;
    // The middle is tested, not s.z, though both shift by dz.
    if (goal > actorceilingz && goal <= actorfloorz) {
        s.z += dz;
        return result;
    }
    return result != 0 ? result : HIT_SECTOR + sector;
}

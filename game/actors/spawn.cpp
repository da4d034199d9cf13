// Making new sprites with every field set.
#include "game/actors/spawn.h"

#include "game/actors/actors.h"
#include "game/interpolation.h"
#include "world/mapseen.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

// Creates sprites with no leftovers from a slot's earlier use. addsprite links the slot first, so
// the reset must carry its sector and status over, or the record would disagree with the lists it
// is in. spawnflash builds on this and passes a failure on as -1.
int spawnsprite(int sector, int status, int32_t x, int32_t y, int32_t z, int16_t tile) {
    if (sector < 0 || sector >= sectortotal) return -1;
    const int i = addsprite(sector, status);
    if (i < 0) return -1;
    SpriteRec &s = sprites[i];
    const int16_t listsector = s.sector, liststatus = s.status;
    s = SpriteRec{};
    s.sector = listsector;
    s.status = liststatus;
    s.x = x;
    s.y = y;
    s.z = z;
    s.tile = tile;
    s.ownerid = -1;
    notespritemoved(i);
    spriteprevious[i] = {x, y, z};
    matchspriteseentosector(i, sector);
    return i;
}

int spawnflash(int sector, int32_t x, int32_t y, int32_t z) {
    const int i = spawnsprite(sector, STATUS_FLASH, x, y, z, FLASHTILE);
    if (i < 0) return -1;
    SpriteRec &s = sprites[i];
    s.shade = -4;
    s.clipradius = 32;
    s.scalex = s.scaley = 64;
    // Falling by 3 a tick, it drops below 0 on the 11th.
    s.primarytag = 31;
    return i;
}

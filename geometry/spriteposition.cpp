// Moving a sprite and relinking it into the sector that holds its new position.
#include "geometry/spriteposition.h"

#include "geometry/sectorsearch.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

int setspriteposition(int sprite, int32_t x, int32_t y, int32_t z) {
    SpriteRec &thing = sprites[sprite];
    thing.x = x;
    thing.y = y;
    thing.z = z;
    notespritemoved(sprite);
    int16_t sector = thing.sector;
    locatesector(x, y, sector);
    if (sector < 0) return -1;
    if (sector != thing.sector) movespritetosector(sprite, sector);
    return 0;
}

// Warps between the warp sectors of one group.
#include "game/effects/warps.h"

#include "game/effects/effects.h"
#include "game/interpolation.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "geometry/sectorsearch.h"
#include "sound/playsound.h"
#include "world/mapseen.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

// Sends a body from its warp sector to the next one of the same group, changing the position,
// angle and sector through references, so the body need not be a sprite. sendthroughwarp does this
// for a sprite, then reports the move and puts the sprite in the list of its new sector.
void warpobject(int32_t &x, int32_t &y, int32_t &z, int16_t &angle, int16_t &sector) {
    int from = -1;
    for (int k = 0; k < warpcount; k++)
        if (warpsectors[k] == sector) from = k;
    if (from < 0) return;
    const int16_t group = sectors[sector].secondarytag;
    int to = from;
    // The search starts one past the current entry and wraps, so its last step returns to the
    // start: a warp alone in its group leads to itself. With 4 warps and from 2 the order is 3, 0,
    // 1, 2.
    for (int step = 1; step <= warpcount; step++) {
        const int k = (from + step) % warpcount;
        if (sectors[warpsectors[k]].secondarytag == group) {
            to = k;
            break;
        }
    }
    const int16_t target = warpsectors[to];
    const SectorRec &room = sectors[target];
    // The wall count divides the sums below; without walls the body stays where it is and no sound
    // plays.
    if (room.wallcount <= 0) return;
    playsound("warp.wav", soundpitch(3008, 127), SOUNDFULLVOLUME);  // where the body leaves
    int64_t sumx = 0, sumy = 0;
    int facing = -1;
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++) {
        sumx += walls[w].x;
        sumy += walls[w].y;
        if (walls[w].othersector >= 0) facing = w;
    }
    x = static_cast<int32_t>(sumx / room.wallcount);
    y = static_cast<int32_t>(sumy / room.wallcount);
    z = room.floorheight - PLAYEREYEHEIGHT;
    int16_t found = target;
    locatesector(x, y, found);
    sector = found;
    if (facing >= 0) {
        const WallRec &wall = walls[facing];
        const WallRec &next = walls[wall.nextpoint];
        const int32_t midx = static_cast<int32_t>((static_cast<int64_t>(wall.x) + next.x) / 2);
        const int32_t midy = static_cast<int32_t>((static_cast<int64_t>(wall.y) + next.y) / 2);
        angle = static_cast<int16_t>(vectorangle(midx - x, midy - y));
    }
    playsound("warp.wav", soundpitch(4032, 127), SOUNDFULLVOLUME);  // where it arrives
}

void sendthroughwarp(int sprite) {
    SpriteRec &body = sprites[sprite];
    // A copy goes through the warp, so body.sector still holds the old sector when
    // movespritetosector is called.
    int16_t sector = body.sector;
    warpobject(body.x, body.y, body.z, body.angle, sector);
    notespritemoved(sprite);
    spriteprevious[sprite] = {body.x, body.y, body.z};
    if (sector < 0) return;
    movespritetosector(sprite, sector);
    matchspriteseentosector(sprite, sector);
}

// Revealing the part of the map reachable from a sector.
#include "game/effects/effects.h"
#include "world/mapseen.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

// Floods outward from a starting sector through wall links, marking the sectors, walls and sprites
// it meets as seen on the map and fetching their tiles. The queue is read from the front while
// neighbours are added at the back, so nearer sectors come first. Earlier marks are cleared even
// when the starting sector is out of range.
int16_t revealqueue[SECTORLIMIT];  // sectors marked, in the order they were reached

void fetchused(int tile) {
    if (tile >= 0 && tile < TILELIMIT) fetchtile(tile);
}

}  // namespace

void revealmap(int sector) {
    clearmapseen();
    if (sector < 0 || sector >= sectortotal) return;
    int count = 0;
    revealqueue[count++] = static_cast<int16_t>(sector);
    markseen(mapsectorseen, sector);
    for (int k = 0; k < count; k++) {
        const int s = revealqueue[k];
        const SectorRec &room = sectors[s];
        fetchused(room.ceilingtile);
        fetchused(room.floortile);
        for (int w = room.firstwall; w < room.firstwall + room.wallcount; w++) {
            const WallRec &wall = walls[w];
            markseen(mapwallseen, w);
            fetchused(wall.tile);
            fetchused(wall.maskedtile);
            const int other = wall.othersector;
            if (other < 0 || other >= sectortotal || isseen(mapsectorseen, other)) continue;
            // Marking on entry to the queue, not on leaving it, lets a sector in only once, so the
            // queue never holds more than sectortotal entries.
            markseen(mapsectorseen, other);
            revealqueue[count++] = static_cast<int16_t>(other);
        }
        int steps = 0;
        for (int i = sectorfirstsprite[s]; i >= 0 && i < SPRITELIMIT && steps < SPRITELIMIT;
             i = sectornextsprite[i], ++steps) {
            markseen(mapspriteseen, i);
            fetchused(sprites[i].tile);
        }
    }
}

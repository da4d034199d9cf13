// Map loader fuzz target: arbitrary bytes go through the whole-file checks, and a map that is
// accepted is walked with the geometry queries that follow its indices.
#include <cstddef>
#include <cstdint>

#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteposition.h"
#include "geometry/wallpoints.h"
#include "world/mapfile.h"
#include "world/spritelists.h"
#include "world/tables.h"

// Loads the input as a map and, if it is accepted, runs geometry queries over its sectors, then
// its walls, then its sprites. The queries index the global arrays with numbers taken from the
// map, so an index the loader wrongly let through would show up here. The moves come last, as they
// change the map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The comma expression builds the tables once per process, on the first input.
    static const bool tablesbuilt = (buildsqrttables(), true);
    (void)tablesbuilt;
    MapStart start{};
    if (loadmapbytes({data, size}, "fuzz input", start) != 0) return 0;

    for (int s = 0; s < sectortotal; s++) {
        const WallRec &first = walls[sectors[s].firstwall];
        pointinsector(first.x, first.y, s);
        int32_t ceilingz = 0, floorz = 0;
        sectorheightsat(s, first.x + 3, first.y - 5, ceilingz, floorz);
        neighbourheight(s, floorz, HEIGHT_FLOORS, HEIGHT_NEXTBELOW);
        neighbourheight(s, ceilingz, 0, 0);
    }
    for (int w = 0; w < walltotal; w++) {
        const WallRec &wall = walls[w];
        vectorangle(walls[wall.nextpoint].x - wall.x, walls[wall.nextpoint].y - wall.y);
        previouswall(w);
    }
    for (int s = 0; s <= SECTORLIMIT; s++)
        for (int i = sectorfirstsprite[s]; i >= 0;) {
            // Read before the move, which may relink the sprite into another list.
            const int next = sectornextsprite[i];
            setspriteposition(i, sprites[i].x + 16, sprites[i].y, sprites[i].z);
            i = next;
        }
    if (walltotal > 0) dragwallpoint(walltotal - 1, start.x, start.y);
    return 0;
}

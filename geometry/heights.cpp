// Plane heights with slopes, and the search for the neighbour at the next height.
#include "geometry/heights.h"

#include "geometry/squareroot.h"
#include "world/records.h"

int32_t slopedheightat(const SectorRec &room, int32_t height, int16_t slope, int32_t x, int32_t y) {
    const WallRec &first = walls[room.firstwall];
    const WallRec &second = walls[first.nextpoint];
    const int32_t dx = second.x - first.x;
    const int32_t dy = second.y - first.y;
    // The wall's length times 32 turns the 1/4096 slope and the distance scaled by 1/8 below
    // into z units; everything here wraps in 32 bits, as on every other machine.
    const int32_t length = intsqrt(static_cast<uint32_t>(dx * dx + dy * dy)) * 32;
    if (length == 0) return height;
    const int64_t across =
        static_cast<int64_t>(dx) * (y - first.y) - static_cast<int64_t>(dy) * (x - first.x);
    const auto distance = static_cast<int32_t>(across >> 3);
    return height + static_cast<int32_t>(static_cast<int64_t>(slope) * distance / length);
}

int neighbourheight(int sector, int32_t referencez, int which, int direction) {
    if (sector < 0 || sector >= sectortotal) return -1;
    const bool below = direction == HEIGHT_NEXTBELOW;
    int32_t bound = below ? INT32_MAX : INT32_MIN;
    int found = -1;
    const SectorRec &room = sectors[sector];
    const int end = room.firstwall + room.wallcount;
    for (int w = room.firstwall; w < end; w++) {
        const int16_t neighbour = walls[w].othersector;
        if (neighbour < 0) continue;
        const SectorRec &other = sectors[neighbour];
        const int32_t z = which == HEIGHT_FLOORS ? other.floorheight : other.ceilingheight;
        const bool nearer = below ? (referencez < z && z < bound) : (z < referencez && z > bound);
        if (nearer) {
            bound = z;
            found = neighbour;
        }
    }
    return found;
}

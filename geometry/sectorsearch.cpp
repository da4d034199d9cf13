// Which sector holds a point: the crossing-parity test and the neighbour-first search.
#include "geometry/sectorsearch.h"

#include "world/records.h"

int pointinsector(int32_t x, int32_t y, int sector) {
    if (sector < 0 || sector >= sectortotal) return -1;
    // The sign bit of `crossings` flips once per edge crossed by the ray towards -x; the
    // products wrap in 32 bits exactly as every machine of a network game computes them.
    int32_t crossings = 0;
    const SectorRec &room = sectors[sector];
    const int end = room.firstwall + room.wallcount;
    for (int w = room.firstwall; w < end; w++) {
        const WallRec &wall = walls[w];
        const WallRec &next = walls[wall.nextpoint];
        const int32_t y1 = wall.y - y;
        const int32_t y2 = next.y - y;
        if ((y1 ^ y2) >= 0) continue;
        const int32_t x1 = wall.x - x;
        const int32_t x2 = next.x - x;
        if ((x1 ^ x2) >= 0)
            crossings ^= x1;
        else
            crossings ^= (x1 * y2 - x2 * y1) ^ y2;
    }
    return static_cast<int>(static_cast<uint32_t>(crossings) >> 31);
}

void locatesector(int32_t x, int32_t y, int16_t &sector) {
    if (pointinsector(x, y, sector) == 1) return;
    if (sector >= 0 && sector < sectortotal) {
        const SectorRec &room = sectors[sector];
        const int end = room.firstwall + room.wallcount;
        for (int w = room.firstwall; w < end; w++) {
            const int16_t neighbour = walls[w].othersector;
            if (neighbour >= 0 && pointinsector(x, y, neighbour) == 1) {
                sector = neighbour;
                return;
            }
        }
    }
    for (int16_t candidate = static_cast<int16_t>(sectortotal - 1); candidate >= 0; candidate--) {
        if (pointinsector(x, y, candidate) == 1) {
            sector = candidate;
            return;
        }
    }
    sector = -1;
}

// Prints the cost of the geometry primitives and of map loading on a grid of 32 x 32 rooms.
#include <chrono>
#include <cstdio>
#include <vector>

#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "geometry/squareroot.h"
#include "world/mapfile.h"
#include "world/tables.h"

namespace {

// Builds a map image in memory, loads it repeatedly, and then times the geometry calls on the
// world the last load leaves in place, so the loading case has to come first. Each case runs its
// own loop and returns a sum of the results, which measure prints. The inputs come from the loop
// counter alone, so the sums can be compared between runs.
constexpr int GRIDSIDE = 32;    // rooms per side: 1024 sectors, 4096 walls
constexpr int32_t ROOM = 1024;  // room width in world units

// Every room a square whose four walls are portals to the rooms beside it, floors sloped.
std::vector<uint8_t> gridmap() {
    std::vector<SectorRec> rooms;
    std::vector<WallRec> edges;
    // Rooms are numbered row by row, in the order the loops below add them: column 1 of row 2 is 2
    // * 32 + 1 = 65.
    const auto index = [](int column, int row) { return row * GRIDSIDE + column; };
    for (int row = 0; row < GRIDSIDE; row++)
        for (int column = 0; column < GRIDSIDE; column++) {
            SectorRec room{};
            // Taken before this room's walls are added, so it equals the room number times 4;
            // otherwall below relies on that.
            room.firstwall = static_cast<int16_t>(edges.size());
            room.wallcount = 4;
            room.ceilingheight = -32768;
            room.floorflags = PLANE_SLOPED;
            room.floorslope = 300;
            rooms.push_back(room);
            const int32_t x0 = column * ROOM, y0 = row * ROOM;
            // Corners clockwise on screen, with the room beside each wall (-1 at the border).
            const int32_t corners[4][2] = {
                {x0, y0}, {x0 + ROOM, y0}, {x0 + ROOM, y0 + ROOM}, {x0, y0 + ROOM}};
            const int beside[4] = {row > 0 ? index(column, row - 1) : -1,
                                   column + 1 < GRIDSIDE ? index(column + 1, row) : -1,
                                   row + 1 < GRIDSIDE ? index(column, row + 1) : -1,
                                   column > 0 ? index(column - 1, row) : -1};
            // Neighbours walk their shared edge in opposite directions. The right wall of room 0
            // is side 1, from (1024, 0) to (1024, 1024); its partner is side 3 of room 1, wall 1 *
            // 4 + 3 = 7, which runs back the other way.
            const int opposite[4] = {2, 3, 0, 1};  // the wall of the room beside along this edge
            for (int side = 0; side < 4; side++) {
                WallRec wall{};
                wall.x = corners[side][0];
                wall.y = corners[side][1];
                // The remainder closes the loop: side 3 leads back to the room's first wall.
                wall.nextpoint = static_cast<int16_t>(room.firstwall + (side + 1) % 4);
                wall.othersector = static_cast<int16_t>(beside[side]);
                wall.otherwall =
                    static_cast<int16_t>(beside[side] < 0 ? -1 : beside[side] * 4 + opposite[side]);
                edges.push_back(wall);
            }
        }
    return encodemapfile({ROOM / 2, ROOM / 2, 0, 0, 0}, rooms, edges, {});
}

template <typename Work>
void measure(const char *what, int calls, Work &&work) {
    const auto begin = std::chrono::steady_clock::now();
    // The work holds the loop itself, and calls serves only as the divisor, so it must match the
    // loop's count. Printing the sum keeps the results in use, so the loop cannot be optimised
    // away.
    const int64_t checksum = work();
    const auto end = std::chrono::steady_clock::now();
    const double nanoseconds = std::chrono::duration<double, std::nano>(end - begin).count();
    std::printf("%-40s %10.1f ns per call  (checksum %lld)\n", what, nanoseconds / calls,
                static_cast<long long>(checksum));
}

}  // namespace

int main() {
    // Done before the first case, so that building the tables is not part of any timing.
    buildsqrttables();
    const std::vector<uint8_t> image = gridmap();
    MapStart start{};
    measure("loadmapbytes, 1024 rooms", 100, [&] {
        int64_t sum = 0;
        for (int i = 0; i < 100; i++) sum += loadmapbytes(image, "grid", start);
        return sum;
    });

    constexpr int POINTS = 1 << 20;
    measure("pointinsector, square room", POINTS, [] {
        int64_t sum = 0;
        // The masks spread the points over a square two rooms wide, so both inside and outside
        // answers occur.
        for (int i = 0; i < POINTS; i++) sum += pointinsector((i * 37) & 2047, (i * 91) & 2047, 0);
        return sum;
    });
    measure("locatesector, walking to the next room", POINTS, [] {
        int64_t sum = 0;
        // Kept from call to call, so each search starts at the last room found. A step of 131
        // units crosses a 1024-unit room in about 8 calls; only the wrap at the grid's right edge
        // jumps far.
        int16_t sector = 0;
        for (int i = 0; i < POINTS; i++) {
            const int32_t x = (i * 131) % (GRIDSIDE * ROOM), y = (i / 8) % (GRIDSIDE * ROOM);
            locatesector(x, y, sector);
            sum += sector;
        }
        return sum;
    });
    measure("locatesector, lost (whole search)", 4096, [] {
        int64_t sum = 0;
        for (int i = 0; i < 4096; i++) {
            // Reset for each point, so no search can begin from the room found before.
            int16_t sector = -1;
            locatesector((i * 977) % (GRIDSIDE * ROOM), (i * 613) % (GRIDSIDE * ROOM), sector);
            sum += sector;
        }
        return sum;
    });
    measure("floorheightat, sloped", POINTS, [] {
        int64_t sum = 0;
        for (int i = 0; i < POINTS; i++) sum += floorheightat(i & 1023, i & 4095, i >> 8);
        return sum;
    });
    measure("intsqrt", POINTS, [] {
        int64_t sum = 0;
        // The largest argument is 1048575 * 4093 = 4291817475, just below 2^32, so the values
        // cover nearly the whole range without wrapping.
        for (uint32_t i = 0; i < POINTS; i++) sum += intsqrt(i * 4093u);
        return sum;
    });
    measure("vectorangle", POINTS, [] {
        int64_t sum = 0;
        // x runs from -1024 to 1023 and y from -512 to 511, which reaches all four quadrants. Rows
        // with even y have only negative x, so the zero vector never comes up.
        for (int i = 0; i < POINTS; i++) sum += vectorangle((i & 2047) - 1024, (i >> 10) - 512);
        return sum;
    });
    return 0;
}

// Shared set-up for the movement tests.
#include "tests/support/movementworld.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/sinetable.h"
#include "world/records.h"
#include "world/tables.h"

// Prepares the world for movement tests: the math tables, and plans that are built in memory and
// then either loaded into the world or written to a map file. A plan the builder refuses ends the
// process with its message, so callers have no result to check. The wall lookup reads the world's
// global records, so a map has to be loaded before it.
void fillmovementtables() {
    fillsineandsqrttables();
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 640; i++) {
        // Angles are scaled so that pi is 65536. Entry 639 is atan(-0.5 / 160), which rounds to
        // -65.
        arctantable[i] =
            static_cast<int16_t>(std::lround(std::atan((i - 639.5) / 160) * 65536 / pi));
        // The upper half is the negated lower half, so mirrored entries cancel exactly: 640 is 65
        // where 639 is -65.
        arctantable[1279 - i] = static_cast<int16_t>(-arctantable[i]);
    }
}

void loadplan(const MapPlan& plan) {
    BuiltMap map;
    std::string error;
    if (buildmap(plan, map, error) < 0) {
        std::fprintf(stderr, "movement test map refused: %s\n", error.c_str());
        std::abort();
    }
    MapStart start = map.start;
    if (loadfixture(map, start) != 0) std::abort();
}

MapPlan steprooms(int32_t rise, int32_t ceilingz, bool skyceiling) {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    SectorPlan east = plan.sectors[0];
    east.loops.clear();
    WallSurface wall;
    wall.tile = 1;
    east.loops.push_back(rectangleloop(FIXTUREROOM, 0, 2 * FIXTUREROOM, FIXTUREROOM, wall));
    // Heights grow downwards, so the rise is subtracted; a negative rise makes a step down.
    east.floor.height = FIXTUREFLOOR - rise;
    east.ceiling.height = ceilingz;
    east.ceiling.flags = skyceiling ? PLANE_SKY : 0;
    plan.sectors.push_back(east);
    return plan;
}

int findwall(int sector, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const SectorRec& room = sectors[sector];
    for (int w = room.firstwall; w < room.firstwall + room.wallcount; ++w) {
        const WallRec& p = walls[walls[w].nextpoint];
        if (walls[w].x == x1 && walls[w].y == y1 && p.x == x2 && p.y == y2) return w;
        if (walls[w].x == x2 && walls[w].y == y2 && p.x == x1 && p.y == y1) return w;
    }
    return -1;
}

std::string writeplanfile(const MapPlan& plan, const char* name) {
    BuiltMap map;
    std::string error;
    if (buildmap(plan, map, error) < 0) {
        std::fprintf(stderr, "movement test map refused: %s\n", error.c_str());
        std::abort();
    }
    // The process id keeps test processes running at the same time out of each other's files.
    const std::string directory =
        std::string(TORVEX_TEST_OUTPUT_DIR) + "/movement-" + std::to_string(getpid());
    mkdir(TORVEX_TEST_OUTPUT_DIR, 0755);
    mkdir(directory.c_str(), 0755);
    const std::string path = directory + "/" + name;
    if (writemapfile(path.c_str(), map.start, map.sectors, map.walls, map.sprites) != 0) std::abort();
    return path;
}
